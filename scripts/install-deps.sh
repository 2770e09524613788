#!/usr/bin/env bash
# Installs the Debian packages the build needs, only when some are missing.
# Usage: scripts/install-deps.sh play|test|web|peers
set -euo pipefail
kind=${1:-play}
# The game opens libcurl and FFmpeg at run time (dlopen): their dev packages bring the runtime
# libraries it looks for (libcurl4's libcurl.so.4, libavformat59's libavformat.so.59, ...).
pkgs=(build-essential cmake pkg-config libsdl2-dev libsdl2-ttf-dev libstb-dev
      libsqlite3-dev libfribidi-dev libthai-dev nlohmann-json3-dev fonts-noto-core fonts-noto-cjk
      libcurl4-openssl-dev libavformat-dev libavcodec-dev libswscale-dev libavutil-dev libdbus-1-dev)
if [ "$kind" = test ]; then
  # chromium: the browser tests drive Debian's browser (no browser download); clang and its
  # runtime give libFuzzer for scripts/fuzz.sh; python3 runs the include-cycle check.
  pkgs+=(python3 libgtest-dev libgmock-dev libbenchmark-dev emscripten nodejs libcpp-httplib-dev chromium
         clang libclang-rt-14-dev appstream desktop-file-utils)
elif [ "$kind" = web ]; then
  pkgs=(cmake python3 emscripten nodejs nlohmann-json3-dev)
fi
# Debian's nodejs comes without npm (other builds of nodejs carry their own).
if [ "$kind" = test ] && ! command -v npm > /dev/null; then
  pkgs+=(npm)
fi
if [ "$kind" = peers ]; then
  pkgs+=(xvfb sgt-puzzles gnome-mines python3 libx11-dev libxtst-dev libxdamage-dev libxfixes-dev)
fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo=sudo
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
