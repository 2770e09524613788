#include "games/numberriddle/RiddleRules.h"

#include <cstdlib>

namespace riddle {

// Scans the cells in reading order; asking for kBlank finds the blank's cell.
std::optional<Cell> Board::Find(int t) const {
  for (int p = 1; p <= n * n; ++p)
    if (tiles[static_cast<size_t>(p - 1)] == t) return OneToTwoPosition(p, n);
  return std::nullopt;
}

Board Solved(int n) {
  Board b;
  b.n = n;
  for (int p = 1; p < n * n; ++p) b.tiles[static_cast<size_t>(p - 1)] = static_cast<int8_t>(p);
  b.tiles[static_cast<size_t>(n * n - 1)] = kBlank;
  b.empty = {n, n};
  return b;
}

std::optional<Board> FromStartTable(int n, const std::array<int, kMaxCells + 1>& table) {
  if (!ValidSize(n)) return std::nullopt;
  Board b;
  b.n = n;
  std::array<bool, kMaxCells> seen{};
  for (int p = 1; p < n * n; ++p) {
    const int t = table[static_cast<size_t>(p)];
    // The range test comes first because t indexes seen. With duplicates refused too, n²-1
    // accepted entries must be each number from 1 to n²-1 once.
    if (t < 1 || t >= n * n || seen[static_cast<size_t>(t)]) return std::nullopt;
    seen[static_cast<size_t>(t)] = true;
    b.tiles[static_cast<size_t>(p - 1)] = static_cast<int8_t>(t);
  }
  b.tiles[static_cast<size_t>(n * n - 1)] = kBlank;
  b.empty = {n, n};
  // Half of all arrangements cannot be reached by sliding, so a valid permutation is not enough.
  if (!IsSolvable(b)) return std::nullopt;
  return b;
}

// The blank's own cell matches none of the strict comparisons and gives None, as does a cell
// sharing neither its row nor its column.
Dir CanMove(const Board& b, Cell c) {
  const Cell e = b.empty;
  if (c.row == e.row && c.column < e.column) return Dir::Right;
  if (c.row == e.row && c.column > e.column) return Dir::Left;
  if (c.column == e.column && c.row < e.row) return Dir::Down;
  if (c.column == e.column && c.row > e.row) return Dir::Up;
  return Dir::None;
}

std::optional<Move> PlanPress(const Board& b, Cell c) {
  if (!b.Contains(c)) return std::nullopt;
  const Dir d = CanMove(b, c);
  if (d == Dir::None) return std::nullopt;
  const Cell e = b.empty;
  const int count = d == Dir::Down || d == Dir::Up ? std::abs(e.row - c.row) : std::abs(e.column - c.column);
  return Move{c, d, count};
}

// Must be asked before Apply, since afterwards the blank has moved and CanMove answers for the new
// board.
bool InMove(const Board& b, const Move& m, Cell tile) {
  if (CanMove(b, tile) != m.dir) return false;
  switch (m.dir) {
    case Dir::Down: return tile.row >= m.pressed.row;
    case Dir::Up: return tile.row <= m.pressed.row;
    case Dir::Left: return tile.column <= m.pressed.column;
    case Dir::Right: return tile.column >= m.pressed.column;
    case Dir::None: return false;
  }
  return false;
}

Cell Step(Cell c, Dir d) {
  switch (d) {
    case Dir::Down: return {c.row + 1, c.column};
    case Dir::Up: return {c.row - 1, c.column};
    case Dir::Left: return {c.row, c.column - 1};
    case Dir::Right: return {c.row, c.column + 1};
    case Dir::None: return c;
  }
  return c;
}

void Apply(Board& b, const Move& m) {
  // Walk from the blank back to the pressed tile, pulling each tile into the hole.
  Dir back = Dir::None;
  switch (m.dir) {
    case Dir::Down: back = Dir::Up; break;
    case Dir::Up: back = Dir::Down; break;
    case Dir::Left: back = Dir::Right; break;
    case Dir::Right: back = Dir::Left; break;
    case Dir::None: return;
  }
  // For the row 7 8 blank with a press on 7, the count is 2 and back is Left: 8 moves into the
  // hole, then 7, giving blank 7 8. Starting at the blank means no tile is overwritten before it
  // has moved.
  Cell hole = b.empty;
  for (int i = 0; i < m.count; ++i) {
    const Cell from = Step(hole, back);
    b.At(hole) = b.At(from);
    b.At(from) = kBlank;
    hole = from;
  }
  b.empty = hole;
}

bool IsSolved(const Board& b) {
  // The last cell needs no test: with the other tiles in place only the blank is left for it.
  for (int p = 1; p < b.n * b.n; ++p)
    if (b.tiles[static_cast<size_t>(p - 1)] != p) return false;
  return true;
}

bool IsSolvable(const Board& b) {
  const int cells = b.n * b.n;
  int inversions = 0;
  for (int i = 0; i < cells; ++i) {
    const int a = b.tiles[static_cast<size_t>(i)];
    if (a == kBlank) continue;
    for (int j = i + 1; j < cells; ++j) {
      const int c = b.tiles[static_cast<size_t>(j)];
      if (c != kBlank && c < a) ++inversions;
    }
  }
  // For odd n a vertical move passes a tile over n-1 others, an even number, and a sideways move
  // changes no order, so the parity of inversions stays fixed.
  if (b.n % 2 == 1) return inversions % 2 == 0;
  // A vertical move shifts a tile by n-1 places (odd for even n) and the blank by one row.
  return (inversions + (b.n - b.empty.row)) % 2 == 0;
}

std::optional<Geometry> GeometryFor(int n) {
  static constexpr std::array<Geometry, 6> kTable{{
      {200, 105, -105}, {150, 80, -80}, {120, 65, -65}, {100, 55, -55}, {86, 48, -48}, {75, 43, -43}}};
  if (!ValidSize(n)) return std::nullopt;
  return kTable[static_cast<size_t>(n - kMinSize)];
}

// Row numbers grow downward while y grows upward, hence the subtraction. On 3x3, row 2 column 3
// gives x = 105 + 400 = 505 and y = -105 - 200 = -305.
Point TilePosition(const Geometry& g, Cell c) {
  return {static_cast<float>(g.leftTopX + g.oneBtnSize * (c.column - 1)),
          static_cast<float>(g.leftTopY - g.oneBtnSize * (c.row - 1))};
}

int RandomMoveStepNum(int n, engine::RandomSource& random) {
  int steps = random.Range(8, 20);
  // Gives 8, 12 or 16 moves.
  if (n == 4) steps = 4 * random.Range(2, 5);
  if (n == 5) steps = random.Range(9, 14);
  return steps;
}

Orientation FirstOrientation(engine::RandomSource& random) {
  return random.Range(0, 2) == 0 ? Orientation::Row : Orientation::Column;
}

Cell ScrambleCell(const Board& b, Orientation o, int k) {
  if (o == Orientation::Row) {
    // Skips the blank's own line: with the blank in column 2 of 3, k = 1 stays 1 and k = 2 becomes
    // 3. The chosen cell therefore always makes a legal press.
    if (k >= b.empty.column) ++k;
    return {b.empty.row, k};
  }
  if (k >= b.empty.row) ++k;
  return {k, b.empty.column};
}

bool ScrambleGoesOn(const Board& b, int played, int steps) { return played < steps || IsSolved(b); }

Board ScrambleNow(int n, int steps, engine::RandomSource& random, int* extra) {
  Board b = Solved(n);
  Orientation o = FirstOrientation(random);
  int played = 0;
  for (; ScrambleGoesOn(b, played, steps); ++played) {
    const int k = DrawScrambleLine(n, random);
    if (auto m = PlanPress(b, ScrambleCell(b, o, k))) Apply(b, *m);
    o = Other(o);
  }
  if (extra) *extra = played - steps;
  return b;
}

std::string DumpText(const Board& b, int steps) {
  std::string out;
  for (int r = 1; r <= b.n; ++r) {
    for (int c = 1; c <= b.n; ++c) {
      if (c > 1) out += ' ';
      const int t = b.At(Cell{r, c});
      out += t == kBlank ? std::string(".") : std::to_string(t);
    }
    out += '\n';
  }
  out += "steps " + std::to_string(steps) + "\n";
  return out;
}

}  // namespace riddle
