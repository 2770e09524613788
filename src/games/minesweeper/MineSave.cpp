#include "games/minesweeper/MineSave.h"

#include "core/Keys.h"
#include "engine/Store.h"

namespace MineSave {

using engine::PlayerPrefs;

bool CanLoadGame(int m) { return PlayerPrefs::GetInt(Keys::CanLoadGame(m), 0) != 0; }
void SetCanLoadGame(int m, bool on) { PlayerPrefs::SetInt(Keys::CanLoadGame(m), on ? 1 : 0); }

int32_t PassedSeconds(int m) { return PlayerPrefs::GetInt(Keys::PassedSeconds(m), 0); }
void SetPassedSeconds(int m, int32_t seconds) { PlayerPrefs::SetInt(Keys::PassedSeconds(m), seconds); }

int32_t Score(int m) { return PlayerPrefs::GetInt(Keys::Score(m), 0); }
int32_t FlagedMineNum(int m) { return PlayerPrefs::GetInt(Keys::FlagedMineNum(m), 0); }
void SetScore(int m, int32_t score) { PlayerPrefs::SetInt(Keys::Score(m), score); }
void SetFlagedMineNum(int m, int32_t flags) { PlayerPrefs::SetInt(Keys::FlagedMineNum(m), flags); }

void SetMinePos(int m, int k, mines::Cell mine) {
  PlayerPrefs::SetInt(Keys::MinePosR(m, k), mine.row);
  PlayerPrefs::SetInt(Keys::MinePosC(m, k), mine.column);
}

mines::Cell MinePos(int m, int k) {
  return {PlayerPrefs::GetInt(Keys::MinePosR(m, k), 0), PlayerPrefs::GetInt(Keys::MinePosC(m, k), 0)};
}

void SetCellState(int m, int row, int columnSize, int column, mines::MineState state) {
  PlayerPrefs::SetInt(Keys::MineCell(m, row, columnSize, column), static_cast<int32_t>(state));
}

mines::MineState CellState(int m, int row, int columnSize, int column) {
  return mines::StateFromStored(PlayerPrefs::GetInt(Keys::MineCell(m, row, columnSize, column), 0));
}

int32_t TipsNum() { return PlayerPrefs::GetInt(Keys::mineTipsNum, kFirstTipsNum); }
void SetTipsNum(int32_t tips) { PlayerPrefs::SetInt(Keys::mineTipsNum, tips); }

}  // namespace MineSave
