#!/usr/bin/env bash
# Builds the game as a web page (Release, -Os, WebAssembly) in build-web-app/, writes the site a
# visitor fetches (page, manifest, icons, worker, script, wasm, assets) to build-web-app/site/
# and serves that folder on 127.0.0.1 with Python's http.server. Open the printed address in a
# browser (a phone's browser on the same machine, or the desktop's with its device toolbar).
# Usage: scripts/web.sh [--build-only] [PORT]   (PORT defaults to 8080; PP_JOBS sets build jobs)
set -euo pipefail
cd "$(dirname "$0")/.."
build_only=0
port=8080
for a in "$@"; do
  case "$a" in
    --build-only) build_only=1 ;;
    -h|--help) sed -n '2,7p' "$0"; exit 0 ;;
    *[!0-9]*|'') echo "web.sh: unknown argument '$a'" >&2; exit 2 ;;
    *) port=$a ;;
  esac
done
scripts/install-deps.sh web
export NODE_PATH=/usr/share/nodejs  # emcc needs it at -O1 and above
emcmake cmake -S . -B build-web-app -DCMAKE_BUILD_TYPE=MinSizeRel > /dev/null
cmake --build build-web-app -j"${PP_JOBS:-$(nproc)}"
if [ "$build_only" = 1 ]; then
  echo "web: the site is in build-web-app/site/"
  exit 0
fi
echo "Pocket Puzzles: http://127.0.0.1:$port/  (Ctrl-C stops the server)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web-app/site
