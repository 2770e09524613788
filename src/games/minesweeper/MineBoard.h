#pragma once
// One Minesweeper game as a value: the facts of every cell, the mines in placement order, the
// flags and the flag score, and whether the first touch is still to come. The board
// controller owns the one copy; the cells on screen are views of it; the save module writes
// and reads it; the rules read and change it.
#include <vector>

#include "games/minesweeper/MineRules.h"

namespace mines {

struct MineBoard : FlagScore {
  BoardShape shape;
  std::vector<int> minePosR;  // row of the k-th mine (1-based), placement order
  std::vector<int> minePosC;  // its column
  bool firstTouch = true;     // no mine has been placed yet in this game

  MineBoard() = default;
  explicit MineBoard(BoardShape s) { Reset(s); }

  // Every cell covered, no mines, no flags, the first touch to come.
  void Reset(BoardShape s);

  bool Contains(int r, int c) const { return shape.Contains(r, c); }
  // The cell at (r, c), 1-based. Outside the board: a scratch cell, so a stray index cannot
  // corrupt the board.
  CellData& operator()(int r, int c);
  const CellData& operator()(int r, int c) const;

  // The k-th mine: marks it and raises the counts of its neighbours (mines included).
  void PutMine(int k, Cell mine);
  Cell MineAt(int k) const { return {minePosR[static_cast<size_t>(k)], minePosC[static_cast<size_t>(k)]}; }
  int MineCount() const { return static_cast<int>(minePosR.size()); }

  // The view the rules' templates take: a callable (r, c) -> CellData&.
  auto Cells() {
    return [this](int r, int c) -> CellData& { return (*this)(r, c); };
  }

 private:
  std::vector<CellData> cells_;  // r * (columnSize + 1) + c; row 0 and column 0 unused
  CellData outside_;
};

}  // namespace mines
