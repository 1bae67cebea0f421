#!/usr/bin/env bash
# Installs every Debian package that building, testing and playing need: the compilers and test
# libraries, the desktop host's window, GPU and sound libraries, the virtual X server for
# screenshots, Emscripten for the web build, Chromium for its browser test and clang with libFuzzer
# for the fuzz targets. Quiet and quick when everything is present: the package lists are
# refreshed only when something is missing.
# The npm modules of the web build come from tools/install-web-deps.sh.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config python3
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev libbullet-dev
  libcurl4-openssl-dev
  nlohmann-json3-dev libstb-dev
  libglfw3-dev libgl-dev libgles-dev libegl-dev libopenal-dev
  xvfb xauth
  emscripten python3-fonttools
  chromium fonts-dejavu-core fonts-noto-cjk
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Node.js and npm may come from Debian or from another Node.js distribution; either will do.
command -v node >/dev/null 2>&1 || missing+=(nodejs)
command -v npm >/dev/null 2>&1 || missing+=(npm)

if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
