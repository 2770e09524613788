#include "core/Keys.h"

namespace Keys {

namespace {
std::string N(int v) { return std::to_string(v); }
// "33" for a 3x3 board.
std::string Side(int n) { return N(n) + N(n); }
}  // namespace

std::string CanLoadGame(int m) { return "canLoadGame" + N(m); }
std::string PassedSeconds(int m) { return "passedSeconds" + N(m); }
std::string Score(int m) { return "score" + N(m); }
std::string FlagedMineNum(int m) { return "flagedMineNum" + N(m); }
std::string MinePosR(int m, int k) { return "game" + N(m) + "minePosR" + N(k); }
std::string MinePosC(int m, int k) { return "game" + N(m) + "minePosC" + N(k); }

std::string_view SizeWord(int m) {
  switch (m) {
    case 1: return "Easy";
    case 2: return "Medium";
    case 3: return "Hard";
    default: return "";
  }
}

std::string MineCell(int m, int row, int columnSize, int column) {
  return std::string(SizeWord(m)) + N(row * columnSize) + N(column);
}


std::string NumberRiddleBestTime(int n, bool hard) {
  return "numberRiddle" + Side(n) + (hard ? "HardBestTime" : "BestTime");
}

std::string NumberRiddleUnlock(int n, bool hard) {
  return "hasUnlockNumberRiddle" + Side(n) + (hard ? "Hard" : "Easy");
}

std::string NumberRiddleLevel(int n, bool hard) {
  return "numberRiddle" + Side(n) + (hard ? "LevelHard" : "Level");
}

}  // namespace Keys
