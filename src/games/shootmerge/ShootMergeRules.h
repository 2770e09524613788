#pragma once
// The shoot-merge grid as one plain value and the small questions the game asks of it: where a
// shot lands, which neighbours are equal, which column a finger is over, which value a draw
// gives. Nothing here knows about time, nodes or the store.
#include <array>
#include <cstdint>
#include <optional>

namespace shootmerge {

inline constexpr int kRows = 7;
inline constexpr int kColumns = 6;
inline constexpr int kCells = kRows * kColumns;
inline constexpr int kBottomRow = kRows - 1;
inline constexpr int kPictureCount = 12;  // 2 .. 4096
inline constexpr int kCellUnits = 100;    // cells are 100 board units apart

// A tile as the rules see it. id 0 marks an empty cell; ids name tiles across moves so a view
// can follow them.
struct Tile {
  int id = 0;
  int32_t value = 0;
  bool isActive = false;         // flying, moving or merging: never an equal neighbour
  bool isMovingForward = false;  // a one-row move up is running
  int shouldMoveNum = 0;         // rows still to move up
  bool showGoodFX = false;       // the last merge swallowed two or more
  bool exchangeChosed = false;
  bool merging = false;          // the centre of a running merge, until its new value has grown
  bool mergeMove = false;        // moving into (or swallowed by) a merge: it takes no other step
  explicit operator bool() const { return id != 0; }
};

struct Cell {
  int row = 0;
  int column = 0;
  bool operator==(const Cell&) const = default;
};

constexpr bool InBoard(int r, int c) { return r >= 0 && r < kRows && c >= 0 && c < kColumns; }

// 7 rows x 6 columns, row 0 at the top.
struct Grid {
  std::array<Tile, kCells> cells{};
  Tile& at(int r, int c) { return cells[static_cast<size_t>(r * kColumns + c)]; }
  const Tile& at(int r, int c) const { return cells[static_cast<size_t>(r * kColumns + c)]; }
  // The cell holding tile id, if any.
  std::optional<Cell> Find(int id) const;
  int CountBtnNum() const;
  int CountNum24() const;
  bool RowFull(int r) const;
  bool AnyActive() const;
  // Every column is a stack from row 0 with no gaps.
  bool Stacked() const;
};

// A value from a draw 0..39: 64 (2), 32 (2), 16 (6), 8 (8), 4 (10), 2 (12).
int32_t ValueForDraw(int r);
// Picture index: 2 -> 0 ... 4096 -> 11; any other value -> 0.
int SpriteID(int32_t value);
// A power of two from 2 up (what a tile may hold).
constexpr bool IsTileValue(int64_t v) { return v >= 2 && v <= (int64_t{1} << 30) && (v & (v - 1)) == 0; }

// Board-local x, 0 on the centre line: the aiming column (nothing on a boundary) and the
// shooting column (nothing on a boundary or outside -300..300).
std::optional<int> AimColumn(float x);
std::optional<int> ShootColumn(float x);

// Board units of a cell's centre in the board container: x = c*100+55, y = -(r*100)-55.
constexpr float CellX(int c) { return static_cast<float>(c * kCellUnits + 55); }
constexpr float CellY(int r) { return static_cast<float>(-(r * kCellUnits) - 55); }

// Empty cells above the bottom cell of column c (rows 5 up to 0): how far a shot flies.
int FreeAbove(const Grid& g, int c);

enum class Side { Left, Right, Up, Down };
inline constexpr std::array<Side, 4> kSides{Side::Left, Side::Right, Side::Up, Side::Down};
constexpr Cell Step(Cell at, Side s) {
  switch (s) {
    case Side::Left: return {at.row, at.column - 1};
    case Side::Right: return {at.row, at.column + 1};
    case Side::Up: return {at.row - 1, at.column};
    case Side::Down: return {at.row + 1, at.column};
  }
  return at;
}

// The neighbour on side s holds a tile of the same value that is not active.
bool CanDel(const Grid& g, Cell at, Side s);

struct Around {
  bool left = false, right = false, up = false, down = false;
  int count() const { return left + right + up + down; }
  bool onlyUp() const { return up && !left && !right && !down; }
  bool any() const { return count() > 0; }
  bool operator==(const Around&) const = default;
};
Around CheckAround(const Grid& g, Cell at);

}  // namespace shootmerge
