#!/usr/bin/env bash
# Installs the npm modules the web build and its browser test need into tools/node, a folder of
# this checkout: acorn (Emscripten's JS optimizer needs it; Debian's package does not bring it)
# and playwright-core (drives the machine's Chromium; it never downloads a browser). Quiet and
# instant when they are already there.
set -euo pipefail
dir="$(cd "$(dirname "$0")" && pwd)/node"
need=()
[ -f "$dir/node_modules/acorn/package.json" ] || need+=("acorn@8")
[ -f "$dir/node_modules/playwright-core/package.json" ] || need+=("playwright-core@1")
if [ ${#need[@]} -gt 0 ]; then
  echo "install-web-deps: installing ${need[*]} into tools/node"
  mkdir -p "$dir"
  npm install --prefix "$dir" --no-audit --no-fund --loglevel=error "${need[@]}" >/dev/null
fi
