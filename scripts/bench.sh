#!/usr/bin/env bash
# Builds the benchmarks optimised and runs them. Extra arguments go to Google Benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
if [ ! -f build-bench/CMakeCache.txt ]; then
  cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DPP_TESTS=OFF > /dev/null
fi
cmake --build build-bench -j"$(nproc)" --target pp_bench
SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy build-bench/pp_bench "$@"
