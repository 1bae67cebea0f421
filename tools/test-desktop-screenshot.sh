#!/usr/bin/env bash
# Opens the desktop window on the engine test scene under a virtual X server, writes frame 30 to a
# PNG and checks that the picture has the window's size and is not blank.
# Usage: tools/test-desktop-screenshot.sh path/to/tumblerden out.png
set -euo pipefail
exe="$1"
out="$2"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$(dirname "$out")"
rm -f "$out"
# A data folder of its own, so the picture does not depend on what a player stored.
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
# Mesa's software rasteriser keeps allocations until exit that the leak checker would report.
ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}" \
  xvfb-run -a -s "-screen 0 1080x1920x24" "$exe" --scene EngineTest --data-dir "$data" \
  --screenshot "$out" --frames 30
read -r width height colours < <(python3 "$here/png-colours.py" "$out")
if [ "$width" -ne 540 ] || [ "$height" -ne 960 ]; then
  echo "desktop screenshot: expected 540x960, got ${width}x${height}"
  exit 1
fi
if [ "$colours" -lt 100 ]; then
  echo "desktop screenshot: only $colours colours, the window looks blank"
  exit 1
fi
echo "desktop screenshot: ${width}x${height}, $colours colours: 1 passed, 0 failed"
