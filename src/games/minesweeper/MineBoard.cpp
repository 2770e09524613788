/*
 * Resizes the board and marks mines on it, routing cell access through one bounds-checked
 * operator.
 */
#include "games/minesweeper/MineBoard.h"

#include <algorithm>

namespace mines {

void MineBoard::Reset(BoardShape s) {
  shape = s;
  const int rows = std::max(s.rowSize, 0), columns = std::max(s.columnSize, 0);
  // One spare row and column let 1-based positions index directly: a 9x9 board gets 100 cells, and
  // (9, 9) lands on 9 * 10 + 9 = 99.
  cells_.assign(static_cast<size_t>((rows + 1) * (columns + 1)), CellData{});
  const size_t mines = static_cast<size_t>(std::max(s.totalMineNum, 0));
  minePosR.assign(mines, 0);
  minePosC.assign(mines, 0);
  flagedMineNum = 0;
  score = 0;
  firstTouch = true;
}

CellData& MineBoard::operator()(int r, int c) {
  if (!Contains(r, c)) {
    // Cleared on each stray access, so a value written through an earlier one never shows.
    outside_ = {};
    return outside_;
  }
  return cells_[static_cast<size_t>(r * (shape.columnSize + 1) + c)];
}

const CellData& MineBoard::operator()(int r, int c) const { return const_cast<MineBoard&>(*this)(r, c); }

void MineBoard::PutMine(int k, Cell mine) {
  if (k >= 0 && k < MineCount()) {
    minePosR[static_cast<size_t>(k)] = mine.row;
    minePosC[static_cast<size_t>(k)] = mine.column;
  }
  if (!Contains(mine.row, mine.column)) return;
  (*this)(mine.row, mine.column).hasMine = true;
  ForEachNeighbour(shape, mine.row, mine.column, [&](int r, int c) { ++(*this)(r, c).aroundMineNum; });
}

}  // namespace mines
