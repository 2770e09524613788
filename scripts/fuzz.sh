#!/usr/bin/env bash
# Fuzzes the readers of outside input (automation script, localization CSV, settings JSON, the
# house-ad feed and version numbers, the store's saved texts) with libFuzzer, each for SECONDS
# (default 30), starting from the seed corpus in tests/fuzz/<target>/. New inputs go to
# build-fuzz/corpus/, a crash leaves its input in build-fuzz/crashes/ and ends the run with
# status 1. Figures go to build-fuzz/figures.txt.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(script csv config feed store_values)
jobs=${PP_JOBS:-$(nproc)}

# -O1 with line tables: quick to build on a small machine, fast enough to fuzz, readable traces.
cmake -S . -B build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Fuzz \
  -DCMAKE_C_FLAGS_FUZZ="-O1 -gline-tables-only" -DCMAKE_CXX_FLAGS_FUZZ="-O1 -gline-tables-only" \
  -DPP_FUZZ=ON -DPP_TESTS=OFF -DPP_BENCH=OFF -DPP_WERROR=ON > /dev/null
cmake --build build-fuzz -j"$jobs" --target "${targets[@]/#/fuzz_}"

mkdir -p build-fuzz/crashes
: > build-fuzz/figures.txt
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy PP_ASSETS="$PWD/assets"
status=0
for t in "${targets[@]}"; do
  work=build-fuzz/corpus/$t
  mkdir -p "$work"
  log=build-fuzz/$t.log
  # The scratch corpus comes first: libFuzzer adds what it finds to the first folder only.
  if ! build-fuzz/fuzz_"$t" -max_total_time="$seconds" -print_final_stats=1 -rss_limit_mb=2048 -timeout=10 \
      -artifact_prefix="build-fuzz/crashes/$t-" "$work" "tests/fuzz/$t" > "$log" 2>&1; then
    echo "fuzz $t: FAILED, see $log and build-fuzz/crashes/" | tee -a build-fuzz/figures.txt
    tail -30 "$log" >&2
    status=1
    continue
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  echo "fuzz $t: ${runs:-0} runs in ${seconds} s, no crash" | tee -a build-fuzz/figures.txt
done
exit $status
