/*
 * Answers questions about a Grid by scanning its cells; the grid is taken as const and no state is
 * kept, so the order of calls is free. CheckAround asks CanDel once per side, and CanDel finds the
 * neighbour through Step.
 */
#include "games/shootmerge/ShootMergeRules.h"

namespace shootmerge {

// Id 0 is turned away first, since it would otherwise match the first empty cell. An index splits
// back into row and column: 15 gives row 2, column 3.
std::optional<Cell> Grid::Find(int id) const {
  if (id == 0) return std::nullopt;
  for (int i = 0; i < kCells; ++i)
    if (cells[static_cast<size_t>(i)].id == id) return Cell{i / kColumns, i % kColumns};
  return std::nullopt;
}

int Grid::CountBtnNum() const {
  int n = 0;
  for (const Tile& t : cells) n += t.id != 0;
  return n;
}

int Grid::CountNum24() const {
  int n = 0;
  for (const Tile& t : cells) n += t.id != 0 && (t.value == 2 || t.value == 4);
  return n;
}

bool Grid::RowFull(int r) const {
  for (int c = 0; c < kColumns; ++c)
    if (!at(r, c)) return false;
  return true;
}

bool Grid::AnyActive() const {
  for (const Tile& t : cells)
    if (t.id != 0 && t.isActive) return true;
  return false;
}

// A tile met after an empty cell in the same column fails the grid; an empty column passes.
bool Grid::Stacked() const {
  for (int c = 0; c < kColumns; ++c) {
    bool gap = false;
    for (int r = 0; r < kRows; ++r) {
      if (!at(r, c))
        gap = true;
      else if (gap)
        return false;
    }
  }
  return true;
}

// Each bound is inclusive: 9 gives 16 and 10 gives 8. Draws outside 0..39 are not refused: a
// negative one gives 64, a large one 2.
int32_t ValueForDraw(int r) {
  if (r <= 1) return 64;
  if (r <= 3) return 32;
  if (r <= 9) return 16;
  if (r <= 17) return 8;
  if (r <= 27) return 4;
  return 2;
}

int SpriteID(int32_t value) {
  int index = 0;
  for (int32_t v = 2; v <= 4096; v *= 2, ++index)
    if (v == value) return index;
  return 0;
}

std::optional<int> AimColumn(float x) {
  if (x < -200) return 0;
  if (x > -200 && x < -100) return 1;
  if (x > -100 && x < 0) return 2;
  if (x > 0 && x < 100) return 3;
  if (x > 100 && x < 200) return 4;
  if (x > 200) return 5;
  return std::nullopt;
}

// The range test comes first because AimColumn gives an outer column however far out x lies: 350
// would be column 5.
std::optional<int> ShootColumn(float x) {
  if (x <= -300 || x >= 300) return std::nullopt;
  if (x < -200) return 0;
  if (x > 200) return 5;
  return AimColumn(x);
}

// Counts empty cells without stopping at a tile, so it equals the free flight only in a stacked
// column: tiles in rows 0 to 2 give 3.
int FreeAbove(const Grid& g, int c) {
  int n = 0;
  for (int r = kBottomRow - 1; r >= 0; --r) n += !g.at(r, c);
  return n;
}

bool CanDel(const Grid& g, Cell at, Side s) {
  const Cell n = Step(at, s);
  // Bounds are tested before at(), which does not check its indexes.
  if (!InBoard(n.row, n.column) || !InBoard(at.row, at.column)) return false;
  const Tile& me = g.at(at.row, at.column);
  const Tile& other = g.at(n.row, n.column);
  return me && other && other.value == me.value && !other.isActive;
}

Around CheckAround(const Grid& g, Cell at) {
  return {CanDel(g, at, Side::Left), CanDel(g, at, Side::Right), CanDel(g, at, Side::Up), CanDel(g, at, Side::Down)};
}

}  // namespace shootmerge
