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
. "$(dirname "$0")/steps.sh"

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

# Every shape as WIDTHxHEIGHT:TOP_INSET.
shapes="1080x1920:0 1080x2340:120 1080x2400:0 1170x2532:141 1536x2048:0 1920x1080:0"
# at_shape SHAPE: its size, the PNG prefix p and the driver lines that set its screen.
at_shape() {
  size=${1%%:*} top=${1##*:} w=${size%%x*} h=${size##*x}
  p="$out/${size}"
  screen="screen $w $h
safe-area $top 0 0 0"
}

for shape in $shapes; do
  at_shape "$shape"
  run "$size-hub" "$screen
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

  run "$size-ads" "$screen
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
$offline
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
$(language_shots "$btn" "$p")"
done
# ---- the loading bar alone, every dialog of Minesweeper, shoot merge and the Number Riddle
# (each flow its own run, so that a fixed seed gives the same boards on every shape).
# A saved Easy board: ten mines, on rows 1 and 9 at the odd columns.
mines_saved_loss='pref-int canLoadGame1 1'
for i in 0 1 2 3 4 5 6 7 8 9; do
  mines_saved_loss+=$'\n'"pref-int game1minePosR$i $(( i < 5 ? 1 : 9 ))"
  mines_saved_loss+=$'\n'"pref-int game1minePosC$i $(( 2 * (i % 5) + 1 ))"
done
mines_saved_loss+=$'\n''pref-int flagedMineNum1 0'
# A column that chains 4 + 4 up to 128 when the launcher's 4 (seed 5) goes into column 0.
shoot_chain='pref-int canContinue 1
pref-int ShootMergeBtnValue00 4
pref-int ShootMergeBtnValue01 8
pref-int ShootMergeBtnValue11 16
pref-int ShootMergeBtnValue21 32
pref-int ShootMergeBtnValue31 64
pref-int ShootMergeScore 10'
# A board one cell short of full with a 2 in it: the next shot ends the game.
shoot_full="pref-int canContinue 1
pref-int ShootMergeScore 900"
for r in 0 1 2 3 4 5 6; do
  for c in 0 1 2 3 4 5; do
    [ "$r$c" = 65 ] && continue
    v=$(( (r + c) % 2 == 0 ? 512 : 1024 ))
    [ "$r$c" = 00 ] && v=2
    shoot_full+=$'\n'"pref-int ShootMergeBtnValue$r$c $v"
  done
done

# The taps that solve seed 7's Easy 3x3 board.
riddle_taps=$(for n in 7 4 1 6 5 3 6 5 2 4 8; do printf 'tap 3_3/%s\nwait 0.3\n' "$n"; done)

for shape in $shapes; do
  at_shape "$shape"
  run "$size-loading" "$screen
pref-int PassPrivacy 1
launch
wait 0.5
screenshot ${p}_30_loading_bar.png"

  run "$size-mines-dialogs" "$screen
pref-int PassPrivacy 1
$mines_saved_loss
launch
wait 4
$easy
expect-active ContinueUI true
screenshot ${p}_31_mines_continue.png
tap continueBtn
tap MineBlockBtn_1_1
wait 2
expect-active gameOverUI true
screenshot ${p}_32_mines_result.png"

  run "$size-shoot-dialogs" "seed 5
$screen
pref-int PassPrivacy 1
$shoot_chain
launch
wait 4
tap shootMergeBtn
wait 1
expect-active continueLastTimeUI true
screenshot ${p}_33_shoot_continue_last.png
tap continueLastTimeBtn
wait 0.5
screenshot ${p}_34_shoot.png
shoot 0
wait 3
expect-active unlockNewNumUI true
screenshot ${p}_35_shoot_unlock.png"

  run "$size-shoot-end" "seed 5
$screen
pref-int PassPrivacy 1
$shoot_full
ads fill
launch
wait 6
tap shootMergeBtn
wait 1
tap continueLastTimeBtn
wait 0.5
shoot 5
wait 1
expect-active continueUI true
screenshot ${p}_36_shoot_continue_offer.png
wait 7
expect-active notContinueUI true
screenshot ${p}_37_shoot_game_over.png"

  run "$size-riddle" "seed 7
$screen
pref-int PassPrivacy 1
launch
wait 4
tap numberRiddleBtn
wait 0.5
screenshot ${p}_38_riddle_chooser.png
tap Easy33Btn
wait 8
screenshot ${p}_39_riddle_board.png
$riddle_taps
wait 1.5
expect-active numberRiddlePassLevelUI true
screenshot ${p}_40_riddle_win.png"

  run "$size-riddle-hard" "$screen
pref-int PassPrivacy 1
pref-int moneyCount 500
launch
wait 4
tap numberRiddleBtn
wait 0.5
tap Hard88Btn
wait 0.5
tap Hard88Btn
wait 0.8
screenshot ${p}_41_riddle_hard88.png"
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
for shape in $shapes; do
  at_shape "$shape"
  over=$(scenario blockpuzzle_challenge_game_over.txt \
    "expect-active_blockPuzzleGameOverUI_true=>${p}_50_block_over.png" \
    "expect-active_btnsRootObj_true=>${p}_51_block_over_buttons.png")
  run "$size-block" "$screen
${over}"
  run "$size-block-turn" "$screen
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
screenshot ${p}_52_block_turned.png
tap addMoneyBtn
wait 1
screenshot ${p}_53_block_turned_shop.png
screen $w $h
frames 1
screenshot ${p}_54_block_turned_back_shop.png"
  game=$(scenario wood2048_end_continue_help.txt \
    "expect-scene_Wood2048=>${p}_60_wood.png" \
    "expect-text_continueTimeCounterText_5=>${p}_61_wood_help.png" \
    "expect-text_getMoneyCountText_50=>${p}_62_wood_unlock.png" \
    "expect-text_continueTimeCounterText_10=>${p}_63_wood_continue.png" \
    "expect-active_notContinueUI_true=>${p}_64_wood_final.png")
  run "$size-wood" "$screen
${game}"
  run "$size-wood-turn" "$screen
pref-int PassPrivacy 1
launch
wait 3
tap wood2048Btn
wait 1
swipe left
wait 1
screen $h $w
frames 1
screenshot ${p}_65_wood_turned.png
screen $w $h
frames 1
screenshot ${p}_66_wood_turned_back.png"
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
