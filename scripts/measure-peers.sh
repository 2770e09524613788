#!/usr/bin/env bash
# Runs the desktop player side by side with sgt-mines under one Xvfb (round-robin, medians)
# and prints the ratios: exec to map and to first frame, peak memory in Minesweeper Hard at
# 540x960 and 1080x1920, wakeups and CPU of a still screen and of the timer screen per thread.
# By hand only (several minutes; figures depend on the machine's load). Extra arguments go to
# bench/peers/measure.py, e.g. --rounds 6.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh peers
if [ ! -f build-measure/CMakeCache.txt ]; then
  cmake -S . -B build-measure -DCMAKE_BUILD_TYPE=Release -DPP_TESTS=OFF -DPP_BENCH=OFF > /dev/null
fi
cmake --build build-measure -j"${PP_JOBS:-$(nproc)}" --target pocket-puzzles
cc -O2 -Wall -o build-measure/xwatch bench/peers/xwatch.c -lX11 -lXtst -lXdamage -lXfixes

# A screen of our own, taller than the largest window, on a display number nobody uses.
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 4 -screen 0 1200x2100x24 -nolisten tcp 4>"$fifo" 2>/dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -f "$fifo"' EXIT
read -r display < "$fifo"
DISPLAY=":$display" python3 bench/peers/measure.py --player build-measure/pocket-puzzles \
  --xwatch build-measure/xwatch "$@"
