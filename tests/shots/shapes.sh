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
# The block puzzle and Wood 2048 with their dialogs at every shape, turned once each way, and
# in three languages held sideways. The moves come from the scenarios that reach those dialogs.
# scenario FILE LINE=>PNG...: the scenario with a screenshot after each LINE (spaces as "_").
scenario() {
  local file=$1
  shift
  awk -v specs="$*" 'BEGIN { n = split(specs, s, " ") }
    { print; for (i = 1; i <= n; i++) { split(s[i], kv, "=>"); gsub(/_/, " ", kv[1]); if ($0 == kv[1]) print "screenshot " kv[2] } }' \
    "tests/scenarios/$file"
}
for shape in 1080x1920:0 1080x2340:120 1080x2400:0 1170x2532:141 1536x2048:0 1920x1080:0; do
  size=${shape%%:*} top=${shape##*:} w=${size%%x*} h=${size##*x}
  p="$out/${size}"
  over=$(scenario blockpuzzle_challenge_game_over.txt \
    "expect-active_blockPuzzleGameOverUI_true=>${p}_30_block_over.png" \
    "expect-active_btnsRootObj_true=>${p}_31_block_over_buttons.png")
  run "$size-block" "screen $w $h
safe-area $top 0 0 0
${over}"
  run "$size-block-turn" "screen $w $h
safe-area $top 0 0 0
pref-int PassPrivacy 1
launch
wait 3
tap blockPuzleBtn
wait 1
tap classicModeBtn
wait 0.5
place 2 4 4
wait 1
screen $h $w
frames 1
screenshot ${p}_32_block_turned.png
tap addMoneyBtn
wait 1
screenshot ${p}_33_block_turned_shop.png
screen $w $h
frames 1
screenshot ${p}_34_block_turned_back_shop.png"
  game=$(scenario wood2048_end_continue_help.txt \
    "expect-scene_Wood2048=>${p}_40_wood.png" \
    "expect-text_continueTimeCounterText_5=>${p}_41_wood_help.png" \
    "expect-text_getMoneyCountText_50=>${p}_42_wood_unlock.png" \
    "expect-text_continueTimeCounterText_10=>${p}_43_wood_continue.png" \
    "expect-active_notContinueUI_true=>${p}_44_wood_final.png")
  run "$size-wood" "screen $w $h
safe-area $top 0 0 0
${game}"
  run "$size-wood-turn" "screen $w $h
safe-area $top 0 0 0
pref-int PassPrivacy 1
launch
wait 3
tap wood2048Btn
wait 1
swipe left
wait 1
screen $h $w
frames 1
screenshot ${p}_45_wood_turned.png
screen $w $h
frames 1
screenshot ${p}_46_wood_turned_back.png"
done

for pair in English:englishBtn Arabic:arabicBtn Japanese:japaneseBtn; do
  lang=${pair%%:*} btn=${pair##*:}
  p="$out/lang_${lang}"
  run "lang-$lang-games" "screen 1920 1080
pref-int PassPrivacy 1
launch
wait 4
tap settingBtn
wait 0.5
tap $btn
wait 0.5
tap closeSettingBtn
wait 1
tap blockPuzleBtn
wait 1
screenshot ${p}_block_modes.png
tap classicModeBtn
wait 0.5
screenshot ${p}_block.png
tap backHomeBtn
wait 1.5
tap wood2048Btn
wait 1
screenshot ${p}_wood.png"
done
echo "screenshots in $out"
exit $failed
