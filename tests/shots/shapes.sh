#!/usr/bin/env bash
# The screenshot set for phone shapes: every screen at six shapes (two with a notch inset), and
# the hub, the settings and a game in six languages. Not a test: people look at them.
# Usage: tests/shots/shapes.sh [BUILD_DIR] [OUT_DIR]
set -uo pipefail
build=${1:-build-test}
out=${2:-$build/shots/shapes}
mkdir -p "$out"
rm -f "$out"/*.png
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
failed=0

run() {  # NAME SCRIPT_TEXT
  local script
  script=$(mktemp)
  printf '%s\n' "$2" > "$script"
  if ! "$build/pocket-puzzles" --headless --script "$script" > "$out/$1.log" 2>&1; then
    echo "$1: script stopped early (see $out/$1.log)"
    failed=1
  fi
  rm -f "$script"
}

# NAME WIDTH HEIGHT TOP_INSET
for shape in 1080x1920:0 1080x2340:120 1080x2400:0 1170x2532:141 1536x2048:0 1920x1080:0; do
  size=${shape%%:*} top=${shape##*:} w=${size%%x*} h=${size##*x}
  p="$out/${size}"
  run "$size-hub" "screen $w $h
safe-area $top 0 0 0
launch
frames 2
screenshot ${p}_01_loading.png
wait 1
screenshot ${p}_02_consent.png
tap acceptBtn
wait 4
screenshot ${p}_03_hub.png
tap settingBtn
wait 1
screenshot ${p}_04_settings.png
tap closeSettingBtn
wait 1
tap addMoneyBtn
wait 1
screenshot ${p}_05_shop.png
key back
wait 1
tap rateBtn
wait 1
screenshot ${p}_06_review.png
key back
wait 1
key back
wait 1
screenshot ${p}_07_quit.png
tap noQuitBtn
wait 1
tap minesweeperBtn
wait 1
screenshot ${p}_08_sizes.png
tap mediumBtn
wait 2
screenshot ${p}_09_minesweeper.png
tap tipsBtn
wait 1
screenshot ${p}_10_mines_hint.png
tap backBtn
wait 1.5
tap blockPuzleBtn
wait 2
screenshot ${p}_11_block_modes.png
tap classicModeBtn
wait 1
screenshot ${p}_12_block.png"

  run "$size-ads" "screen $w $h
safe-area $top 0 0 0
pref-int PassPrivacy 1
pref-int mineTipsNum 0
ads fill
launch
wait 6
tap minesweeperBtn
wait 1
tap easyBtn
wait 2
screenshot ${p}_20_mines_banner.png
tap tipsBtn
wait 1
screenshot ${p}_21_video_offer.png
tap videoAddTipsBtn
wait 1
screenshot ${p}_22_ad_fullscreen.png
wait 5
tap AdFullScreen/adCloseBtn
wait 1.5
key back
wait 1.5
online false
tap minesweeperBtn
wait 0.5
tap easyBtn
wait 1
tap backBtn
wait 1
tap minesweeperBtn
wait 0.5
tap easyBtn
wait 1
screenshot ${p}_23_offline.png"
done

for pair in English:englishBtn Arabic:arabicBtn Japanese:japaneseBtn Thai:thailandBtn Russian:russianBtn German:germanBtn; do
  lang=${pair%%:*} btn=${pair##*:}
  p="$out/lang_${lang}"
  run "lang-$lang" "screen 1080 2340
safe-area 120 0 0 0
pref-int PassPrivacy 1
launch
wait 4
tap settingBtn
wait 0.5
tap $btn
wait 0.5
screenshot ${p}_settings.png
tap closeSettingBtn
wait 1
screenshot ${p}_hub.png
tap minesweeperBtn
wait 0.5
tap mediumBtn
wait 1.5
screenshot ${p}_minesweeper.png"
done
echo "screenshots in $out"
exit $failed
