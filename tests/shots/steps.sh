# Driver lines that more than one screenshot script plays (sourced, not run).

# Minesweeper Easy from the hub.
easy='tap minesweeperBtn
wait 0.5
tap easyBtn
wait 1'

# From the hub, the steps that bring up the offline notice.
offline="online false
$easy
tap backBtn
wait 1
$easy"

# language_shots BUTTON PNG_PREFIX: with the settings open, picks a language and shoots the
# settings, the hub and Minesweeper Medium in it.
language_shots() {
  printf '%s\n' "tap $1
wait 0.5
screenshot ${2}_settings.png
tap closeSettingBtn
wait 1
screenshot ${2}_hub.png
tap minesweeperBtn
wait 0.5
tap mediumBtn
wait 1.5
screenshot ${2}_minesweeper.png"
}
