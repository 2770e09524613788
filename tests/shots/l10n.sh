#!/usr/bin/env bash
# Screenshots for a reader of each language: consent, hub, settings, a game and the offline
# notice. Usage: tests/shots/l10n.sh [BUILD_DIR] [OUT_DIR]  (not a test: people look at them)
set -euo pipefail
build=${1:-build-test}
out=${2:-$build/shots/l10n}
mkdir -p "$out"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
. "$(dirname "$0")/steps.sh"
for pair in Russian:russianBtn Ukrainian:ukrainianBtn Thai:thailandBtn Persian:persianBtn \
            Vietnamese:vietnameseBtn Korean:koreanBtn; do
  lang=${pair%%:*} btn=${pair##*:}
  script=$(mktemp)
  cat > "$script" <<SCRIPT
device-language $lang
launch
wait 1
screenshot $out/${lang}_consent.png
tap acceptBtn
wait 4
tap settingBtn
wait 1
$(language_shots "$btn" "$out/${lang}")
tap backBtn
wait 1
$offline
screenshot $out/${lang}_offline.png
SCRIPT
  "$build/pocket-puzzles" --headless --script "$script" > /dev/null
  rm -f "$script"
done
echo "screenshots in $out"
