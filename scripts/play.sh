#!/usr/bin/env bash
# Builds the game (once, then only what changed) and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh play
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DPP_TESTS=OFF -DPP_BENCH=OFF > /dev/null
fi
cmake --build build -j"$(nproc)" --target pocket-puzzles
exec build/pocket-puzzles "$@"
