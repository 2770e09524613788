#!/usr/bin/env bash
# Runs the desktop player side by side with sgt-mines and gnome-mines (both without their GL
# driver) under one Xvfb, the order turning round by round, and prints medians and ratios:
# exec to map and to first frame; at 540x960 and 1080x1920 click -> first frame of each
# Minesweeper board, the frame gaps of the first tap's flood, the wakeups and CPU of a still
# Hard board with a sound device present (per thread, and the X server's CPU), the timer
# screen and the peak memory. The load average is printed with each round: the figures are
# only as quiet as the machine. By hand only (about 3 minutes a round). Extra arguments go to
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
  --xwatch build-measure/xwatch --xserver-pid "$xvfb" "$@"
