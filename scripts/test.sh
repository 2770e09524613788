#!/usr/bin/env bash
# Checks that no game folder's files include each other both ways, then builds and runs every
# test and scenario twice (with AddressSanitizer and UndefinedBehaviorSanitizer,
# then as a plain Debug build; the kill trial is one of them), builds Release so its warnings show,
# checks that an installed copy starts, checks that the portable libraries still compile for the
# web, builds the web page and plays it in Debian's chromium (tests/web), then fuzzes the readers
# of outside input (PP_FUZZ_SECONDS each, default 30) and soaks the game in random play under the
# sanitizers (PP_SOAK_MINUTES, default 2), and prints the trials' figures. The project's own code
# builds with warnings as errors here. PP_JOBS sets the build and test parallelism.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
# No two files of a game folder include each other, even through a third.
if ! python3 scripts/include-cycles.py; then
  echo "include cycles: files of a game folder include each other both ways (listed above)" >&2
  exit 1
fi
jobs=${PP_JOBS:-$(nproc)}
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy

configure() {  # folder, then CMake options
  local dir=$1
  shift
  cmake -S . -B "$dir" -DPP_WERROR=ON "$@" > /dev/null
}

configure build-test -DCMAKE_BUILD_TYPE=Debug -DPP_SANITIZE=ON
cmake --build build-test -j"$jobs"
(
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  cd build-test && ctest --output-on-failure -j"$jobs"
)

configure build-debug -DCMAKE_BUILD_TYPE=Debug -DPP_SANITIZE=OFF -DPP_BENCH=OFF
cmake --build build-debug -j"$jobs"
(cd build-debug && ctest --output-on-failure -j"$jobs")

configure build-release -DCMAKE_BUILD_TYPE=Release -DPP_TESTS=OFF
cmake --build build-release -j"$jobs"

# An installed copy finds its assets in the prefix and starts.
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install build-release --prefix "$prefix" > /dev/null
for f in bin/pocket-puzzles share/pocket-puzzles/assets/Localization.csv share/pocket-puzzles/assets/config.json \
         share/applications/pocket-puzzles.desktop share/metainfo/io.github.pocketpuzzles.PocketPuzzles.metainfo.xml \
         share/icons/hicolor/{48x48,64x64,128x128,256x256,512x512}/apps/pocket-puzzles.png; do
  [ -f "$prefix/$f" ] || { echo "install: $f is missing" >&2; exit 1; }
done
desktop-file-validate "$prefix/share/applications/pocket-puzzles.desktop"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/io.github.pocketpuzzles.PocketPuzzles.metainfo.xml" > /dev/null
echo "install: the menu entry, its icons and the metainfo are in place and validate"
"$prefix/bin/pocket-puzzles" --headless --script tests/install/installed_start.txt
echo "install: an installed copy starts headless"

# Web guard: nothing unportable in the engine, the art and the game code.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=MinSizeRel -DPP_WEB_GUARD=ON -DPP_WERROR=ON > /dev/null
cmake --build build-web -j"$jobs"
echo "web guard: the engine, art and game libraries compile with emcc"

# The web page, built as scripts/web.sh builds it, played in a phone-sized chromium.
emcmake cmake -S . -B build-web-app -DCMAKE_BUILD_TYPE=MinSizeRel -DPP_WERROR=ON > /dev/null
cmake --build build-web-app -j"$jobs"
if [ ! -f tests/web/node_modules/playwright-core/package.json ] || [ ! -f tests/web/node_modules/lighthouse/package.json ] ||
   [ ! -f tests/web/node_modules/@axe-core/playwright/package.json ] ||
   [ tests/web/package-lock.json -nt tests/web/node_modules/.package-lock.json ]; then
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
fi
timeout 900 node tests/web/run.mjs build-web-app
echo "web: the page passes its browser tests (screenshots in build-web-app/shots)"
# Lighthouse on the served site (mobile emulation, default throttling): scores printed against
# their marks; the browser's installability check must pass.
timeout 300 node tests/web/lighthouse.mjs build-web-app
echo "web: Lighthouse ran (report in build-web-app/lighthouse.json)"
# Figures only, no pass or fail: the page on a phone-like CPU (4x slower).
timeout 600 node tests/web/measure.mjs build-web-app 3 phone

# Trials: the readers of outside input under libFuzzer, then random play across the screens.
PP_JOBS=$jobs scripts/fuzz.sh "${PP_FUZZ_SECONDS:-30}"
PP_SOAK_BUILT=1 scripts/soak.sh "${PP_SOAK_MINUTES:-2}"

echo "---- trials"
sed 's/^/sanitizers: /' build-test/trials/kill.txt
sed 's/^/plain debug: /' build-debug/trials/kill.txt
cat build-test/trials/kill-claim.txt build-debug/trials/kill-claim.txt 2>/dev/null || true
cat build-fuzz/figures.txt build-test/trials/soak.txt
