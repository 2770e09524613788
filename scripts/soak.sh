#!/usr/bin/env bash
# Random taps on whatever buttons are up, across every screen they lead to, in the sanitizer
# build, for MINUTES (default 2): each round is a fresh launch on the same data folder (a
# relaunch) that plays a few hundred random steps. Stops at the first sanitizer report or crash
# and leaves build-test/trials/soak-failure.txt: the script that led there (replay it with
# build-test/pocket-puzzles --headless --data-dir COPY --script FILE, COPY a copy of
# build-test/trials/soak-failure-data) and the report. Figures go to
# build-test/trials/soak.txt. Usage: scripts/soak.sh [MINUTES]  (PP_SOAK_BUILT=1: build-test is
# already built, as scripts/test.sh leaves it)
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-2}
jobs=${PP_JOBS:-$(nproc)}
if [ "${PP_SOAK_BUILT:-0}" != 1 ]; then
  cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DPP_SANITIZE=ON > /dev/null
  cmake --build build-test -j"$jobs" --target pocket-puzzles
fi
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
game=build-test/pocket-puzzles
out=build-test/trials
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data=$work/data
case $minutes in ''|*[!0-9.]*|*.*.*) echo "usage: scripts/soak.sh [MINUTES]" >&2; exit 2;; esac
end=$((SECONDS + $(awk "BEGIN { print int($minutes * 60) }")))
rounds=0 steps=0 scenes=""
while [ $SECONDS -lt $end ]; do
  rounds=$((rounds + 1))
  seed=$((rounds * 7919))
  script=$work/round.txt
  # The data folder as this round found it, so a failing round can be replayed from there.
  rm -rf "$work/before"
  [ -d "$data" ] && cp -a "$data" "$work/before"
  {
    echo "seed $seed"
    echo "data-dir \"$data\""
    [ $((rounds % 5)) -eq 1 ] && echo "ads nofill" || echo "ads fill"
    echo "launch"
    echo "wait 3"
    echo "soak 300 $seed"
  } > "$script"
  set +e
  "$game" --headless --script "$script" > "$work/out.txt" 2> "$work/err.txt"
  rc=$?
  set -e
  taps=$(grep -c '^tap \|^key back' "$work/out.txt" || true)
  steps=$((steps + taps))
  grep '^# scene ' "$work/out.txt" | cut -d' ' -f3 >> "$work/scenes.txt" || true
  # A sanitizer report, a crash (a signal or an abort), or a command the soak itself got wrong.
  if [ $rc -gt 1 ] || grep -q 'runtime error:\|AddressSanitizer\|LeakSanitizer' "$work/err.txt"; then
    rm -rf "$out/soak-failure-data"
    [ -d "$work/before" ] && cp -a "$work/before" "$out/soak-failure-data"
    {
      echo "# soak round $rounds ended with status $rc; the lines below replay it on a copy of"
      echo "# $out/soak-failure-data (the data folder as the round found it; absent: a fresh one)"
      grep -v '^soak \|^data-dir ' "$script"
      grep '^tap \|^key back\|^frames \|^# scene ' "$work/out.txt"
      echo "# ---- what the game reported"
      sed 's/^/# /' "$work/err.txt"
    } > "$out/soak-failure.txt"
    echo "soak: FAILED in round $rounds after $steps steps; replay script and report in $out/soak-failure.txt" | tee "$out/soak.txt"
    tail -40 "$work/err.txt" >&2
    exit 1
  fi
done
seen=$(sort -u "$work/scenes.txt" 2>/dev/null | tr '\n' ' ')
echo "soak: $steps random steps in $rounds launches over $minutes min, no sanitizer report; scenes: ${seen% }" | tee "$out/soak.txt"
