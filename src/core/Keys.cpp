/*
 * Builds the numbered keys; changing any piece of their text would orphan values already stored.
 */
#include "core/Keys.h"

namespace Keys {

namespace {
std::string N(int v) { return std::to_string(v); }
// "33" for a 3x3 board.
std::string Side(int n) { return N(n) + N(n); }
}  // namespace

// Row 3 and column 5 give "ShootMergeBtnValue35"; single digits keep the pairs distinct.
std::string ShootMergeBtnValue(int row, int column) { return "ShootMergeBtnValue" + N(row) + N(column); }

std::string NumberRiddleBestTime(int n, bool hard) {
  return "numberRiddle" + Side(n) + (hard ? "HardBestTime" : "BestTime");
}

std::string NumberRiddleUnlock(int n, bool hard) {
  return "hasUnlockNumberRiddle" + Side(n) + (hard ? "Hard" : "Easy");
}


}  // namespace Keys
