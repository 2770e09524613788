#pragma once
// The sliding number board as plain grid logic: coordinates, geometry, which presses are
// legal, what a move does, the scramble's draws and the solved test. No scene, no clock, no
// global random source: callers pass the draws in.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/Random.h"

namespace riddle {

inline constexpr int kMinSize = 3;
inline constexpr int kMaxSize = 8;
inline constexpr int kMaxCells = kMaxSize * kMaxSize;
inline constexpr int kBlank = 0;

constexpr bool ValidSize(int n) { return n >= kMinSize && n <= kMaxSize; }

// Rows and columns count from 1, row 1 at the top.
struct Cell {
  int row = 1;
  int column = 1;
  bool operator==(const Cell&) const = default;
};

// A cell's number in reading order, 1 .. n².
constexpr int CellNumber(Cell c, int n) { return (c.row - 1) * n + c.column; }

// The conversion back: column = p mod n (n where that is 0), row = ⌈p / n⌉.
constexpr Cell OneToTwoPosition(int p, int n) {
  const int column = p % n == 0 ? n : p % n;
  return {(p + n - 1) / n, column};
}

// The way a tile may slide: toward the blank, and only from the blank's row or column.
enum class Dir : uint8_t { None, Up, Down, Left, Right };

// One board: which tile stands in each cell (kBlank for the blank), and the blank's cell.
struct Board {
  int n = kMinSize;
  std::array<int8_t, kMaxCells> tiles{};  // index CellNumber - 1
  Cell empty{kMinSize, kMinSize};

  int At(Cell c) const { return tiles[static_cast<size_t>(CellNumber(c, n) - 1)]; }
  int8_t& At(Cell c) { return tiles[static_cast<size_t>(CellNumber(c, n) - 1)]; }
  bool Contains(Cell c) const { return c.row >= 1 && c.row <= n && c.column >= 1 && c.column <= n; }
  // The cell of tile t, or nullopt when it is not on the board.
  std::optional<Cell> Find(int t) const;
  bool operator==(const Board& o) const { return n == o.n && tiles == o.tiles && empty == o.empty; }
};

// Tiles in reading order, the blank in the bottom-right corner. n must be ValidSize.
Board Solved(int n);

// The board laid out from a start table: entry p (1 .. n²-1) holds the tile that starts in
// cell p. Refuses (nullopt) a table that is not a permutation of 1 .. n²-1 with the blank
// in cell n², so a damaged table can never produce an unsolvable board.
std::optional<Board> FromStartTable(int n, const std::array<int, kMaxCells + 1>& table);

// The can-move flag of the tile at c: at most one way, toward the blank.
Dir CanMove(const Board& b, Cell c);

// A legal press: the pressed tile, its way, and how many tiles slide (its distance to the blank).
struct Move {
  Cell pressed;
  Dir dir = Dir::None;
  int count = 0;
};

// The move a press on cell c makes, or nullopt when the press is not legal (not in the
// blank's row or column, the blank itself, outside the board).
std::optional<Move> PlanPress(const Board& b, Cell c);

// Whether the tile at `tile` takes part in move m (between the pressed tile and the blank,
// the pressed tile included).
bool InMove(const Board& b, const Move& m, Cell tile);

// Slides the tiles of m one cell toward the blank; the blank ends in the pressed tile's cell.
void Apply(Board& b, const Move& m);

// The cell a tile reaches after one step in direction d.
Cell Step(Cell c, Dir d);

bool IsSolved(const Board& b);

// Solvable from the solved order by legal moves: for odd n, the permutation of the tiles is
// even; for even n, its parity plus the blank's row distance from the bottom is even.
bool IsSolvable(const Board& b);

// ---- geometry, in UI units of the board's frame (y grows upward)

struct Geometry {
  int oneBtnSize = 200;
  int leftTopX = 105;
  int leftTopY = -105;
};
std::optional<Geometry> GeometryFor(int n);

struct Point {
  float x = 0;
  float y = 0;
};
Point TilePosition(const Geometry& g, Cell c);

// ---- the scramble (every draw is a whole number from a range with both ends included)

// Scramble moves of a game: [8, 19]; on 4x4 4·k with k in [2, 4]; on 5x5 [9, 13]. The first
// draw is made on every size, as the count is chosen then replaced.
int RandomMoveStepNum(int n, engine::RandomSource& random);

enum class Orientation : uint8_t { Row, Column };

// The first orientation of a scramble: row or column, one half each.
Orientation FirstOrientation(engine::RandomSource& random);

// The next scramble move's draw: k in [1, n-1], made before the pause that precedes the move.
inline int DrawScrambleLine(int n, engine::RandomSource& random) { return random.Range(1, n); }
// The cell that move presses, from the board as it stands when the pause ends: line k among
// the n-1 other than the blank's, in the blank's row (Row) or column (Column).
Cell ScrambleCell(const Board& b, Orientation o, int k);

constexpr Orientation Other(Orientation o) { return o == Orientation::Row ? Orientation::Column : Orientation::Row; }

// Whether a scramble that has played `played` of its `steps` moves makes another: always
// before its count, and after it for as long as its last move left the board solved (alternate
// rows and columns can undo themselves), so a new board never starts solved.
bool ScrambleGoesOn(const Board& b, int played, int steps);

// Seconds of game time a scramble of `steps` moves takes: 0.2 + 0.3·(steps + 1).
constexpr double ScrambleSeconds(int steps) { return 0.2 + 0.3 * (steps + 1); }

// The whole scramble without the clock: the moves the scramble routine makes, in order, the
// moves past the count included (their number in *extra when given).
// Useful where only the outcome matters (benchmarks, solvability checks).
Board ScrambleNow(int n, int steps, engine::RandomSource& random, int* extra = nullptr);

// ---- movement

inline constexpr float kScrambleSpeed = 90000;
inline constexpr float kPlaySpeed = 2000;
// A moving tile arrives once it has covered more than its pitch less this margin.
inline constexpr float kArrivalMargin = 3;

// ---- the board as text: n lines of n tokens (the number, "." for the blank), then "steps N".
std::string DumpText(const Board& b, int steps);

}  // namespace riddle
