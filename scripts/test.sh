#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer, runs every test and
# scenario, then checks that the portable libraries still compile for the web.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
jobs=$(nproc)
if [ ! -f build-test/CMakeCache.txt ]; then
  cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DPP_SANITIZE=ON > /dev/null
fi
cmake --build build-test -j"$jobs"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build-test && ctest --output-on-failure -j"$jobs")

# Web guard: nothing unportable in the engine, the art and the game code.
export NODE_PATH=/usr/share/nodejs
if [ ! -f build-web/CMakeCache.txt ]; then
  emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=MinSizeRel -DPP_WEB_GUARD=ON > /dev/null
fi
cmake --build build-web -j"$jobs"
echo "web guard: the engine, art and game libraries compile with emcc"
