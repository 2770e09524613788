#include "games/minesweeper/MineSave.h"

#include <algorithm>
#include <vector>

#include "engine/Store.h"

namespace MineSave {

using engine::PlayerPrefs;

namespace {
std::string N(int v) { return std::to_string(v); }

void SetCanLoadGame(int m, bool on) { PlayerPrefs::SetInt(CanLoadGameKey(m), on ? 1 : 0); }

// A cell stored as it is now is not written again: a new Hard board over an old one writes
// only the cells that game touched, not all 480.
void SetCell(int m, const mines::MineBoard& board, int r, int c) {
  const std::string key = CellKey(m, r, board.shape.columnSize, c);
  const auto state = static_cast<int32_t>(board(r, c).mineState);
  if (!PlayerPrefs::HasKey(key) || PlayerPrefs::GetInt(key, state) != state) PlayerPrefs::SetInt(key, state);
}
}  // namespace

std::string CanLoadGameKey(int m) { return "canLoadGame" + N(m); }
std::string PassedSecondsKey(int m) { return "passedSeconds" + N(m); }
std::string ScoreKey(int m) { return "score" + N(m); }
std::string FlagedMineNumKey(int m) { return "flagedMineNum" + N(m); }
std::string MinePosRKey(int m, int k) { return "game" + N(m) + "minePosR" + N(k); }
std::string MinePosCKey(int m, int k) { return "game" + N(m) + "minePosC" + N(k); }

std::string_view SizeWord(int m) {
  switch (m) {
    case 1: return "Easy";
    case 2: return "Medium";
    case 3: return "Hard";
    default: return "";
  }
}

std::string CellKey(int m, int row, int columnSize, int column) {
  return std::string(SizeWord(m)) + N(row * columnSize) + N(column);
}

bool CanLoadGame(int m) {
  if (PlayerPrefs::GetInt(CanLoadGameKey(m), 0) == 0) return false;
  // A game without its whole mine layout would be a board with missing mines that cannot end.
  const mines::BoardShape* s = mines::ShapeOfMode(m);
  if (!s) return false;
  std::vector<bool> taken(static_cast<size_t>(s->totalBtnNum()), false);
  for (int k = 0; k < s->totalMineNum; ++k) {
    if (!PlayerPrefs::HasKey(MinePosRKey(m, k)) || !PlayerPrefs::HasKey(MinePosCKey(m, k))) return false;
    const mines::Cell mine = MinePos(m, k);
    if (!s->Contains(mine.row, mine.column)) return false;
    const auto index = static_cast<size_t>((mine.row - 1) * s->columnSize + (mine.column - 1));
    if (taken[index]) return false;
    taken[index] = true;
  }
  return true;
}

int32_t PassedSeconds(int m) {
  // A time below zero cannot have been played: read as none.
  return std::max(PlayerPrefs::GetInt(PassedSecondsKey(m), 0), 0);
}
int32_t TipsNum() { return PlayerPrefs::GetInt(mineTipsNum, kFirstTipsNum); }

void LoadCellStates(int m, mines::MineBoard& board) {
  const mines::BoardShape& s = board.shape;
  for (int r = 1; r <= s.rowSize; ++r)
    for (int c = 1; c <= s.columnSize; ++c)
      board(r, c).mineState = mines::StateFromStored(PlayerPrefs::GetInt(CellKey(m, r, s.columnSize, c), 0));
  board.firstTouch = false;
}

void LoadFlags(int m, mines::MineBoard& board) {
  // More flags than cells (or fewer than none) cannot be; such a count is read as the default.
  // The score moves by one per flag, so it can never leave the same range either way.
  const int32_t cells = board.shape.totalBtnNum();
  const int32_t score = PlayerPrefs::GetInt(ScoreKey(m), 0), flags = PlayerPrefs::GetInt(FlagedMineNumKey(m), 0);
  board.score = score >= -cells && score <= cells ? score : 0;
  board.flagedMineNum = flags >= 0 && flags <= cells ? flags : 0;
}

mines::Cell MinePos(int m, int k) {
  return {PlayerPrefs::GetInt(MinePosRKey(m, k), 0), PlayerPrefs::GetInt(MinePosCKey(m, k), 0)};
}

void NewBoard(int m, const mines::MineBoard& board) {
  engine::PrefsBatch batch;
  for (int r = 1; r <= board.shape.rowSize; ++r)
    for (int c = 1; c <= board.shape.columnSize; ++c) SetCell(m, board, r, c);
  FlagsChanged(m, board);
}

void StartGame(int m, const mines::MineBoard& board) {
  // A crash keeps all of the layout or none of it, never half a board.
  engine::PrefsBatch batch;
  for (int k = 0; k < board.MineCount(); ++k) {
    const mines::Cell mine = board.MineAt(k);
    PlayerPrefs::SetInt(MinePosRKey(m, k), mine.row);
    PlayerPrefs::SetInt(MinePosCKey(m, k), mine.column);
  }
  SetCanLoadGame(m, true);
}

void CellChanged(int m, const mines::MineBoard& board, mines::Cell cell) { SetCell(m, board, cell.row, cell.column); }

void FlagsChanged(int m, const mines::MineBoard& board) {
  engine::PrefsBatch batch;
  PlayerPrefs::SetInt(ScoreKey(m), board.score);
  PlayerPrefs::SetInt(FlagedMineNumKey(m), board.flagedMineNum);
}

void GameEnded(int m) { SetCanLoadGame(m, false); }

void NewGameChosen(int m) {
  engine::PrefsBatch batch;
  SetCanLoadGame(m, false);
  PlayerPrefs::SetInt(PassedSecondsKey(m), 0);
}

void SecondsPlayed(int m, int32_t seconds) { PlayerPrefs::SetInt(PassedSecondsKey(m), seconds); }
void TipsChanged(int32_t tips) { PlayerPrefs::SetInt(mineTipsNum, tips); }

}  // namespace MineSave
