#pragma once
// The 2048 rules on one board value, without a scene: the swipe judgement, the plan of a
// swipe (how far each tile travels and which tile it merges into), the board after the plan,
// the spawn, the end test and the help. The board controller plays these out in time.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/Random.h"

namespace w2048 {

inline constexpr int kSide = 4;
inline constexpr int kSlots = kSide * kSide;
// More than any 4x4 game can score: every tile at most 2^17, each worth at most 16 times its
// number in merges.
inline constexpr int32_t kMaxScore = 1 << 25;

enum class Dir { Left, Right, Up, Down };
const char* DirName(Dir d);

// Slot s = (row - 1) * 4 + column for rows and columns 1..4, row 1 at the top; slot 0 unused.
constexpr int Slot(int row, int column) { return (row - 1) * kSide + column; }
constexpr int RowOf(int slot) { return (slot + kSide - 1) / kSide; }
constexpr int ColumnOf(int slot) { return slot - kSide * (RowOf(slot) - 1); }

// The number in each slot, 0 when empty (the board's numMap).
struct Board {
  std::array<int, kSlots + 1> num{};
  int& at(int row, int column) { return num[static_cast<size_t>(Slot(row, column))]; }
  int at(int row, int column) const { return num[static_cast<size_t>(Slot(row, column))]; }
  bool operator==(const Board&) const = default;
};

int EmptyCount(const Board& b);

// What one tile does on a swipe: cells to travel, and the slot of the tile it merges into
// (0: none). A merging tile slides half a cell further, into its partner's final cell.
struct TileMove {
  int travel = 0;
  int partner = 0;
};

struct Plan {
  Dir dir = Dir::Left;
  std::array<TileMove, kSlots + 1> tiles{};  // by the tile's slot before the swipe
  bool moves = false;  // some tile travels or merges
  int score = 0;       // sum of the merged numbers
};

// The usual sliding rule per line, taken from the wall outward: the first equal consecutive
// pair merges (the farther tile into the nearer), and in a full line a second pair behind
// it; every tile farther out travels one more cell per merge in front of it.
Plan PlanMove(const Board& b, Dir d);
// The board once the planned tiles have come to rest.
Board Apply(const Board& b, const Plan& p);
// The slot a tile of `slot` lands in under its travel.
int Destination(int slot, Dir d, int travel);
bool CanMove(const Board& b, Dir d);
bool CanMoveAnyDirection(const Board& b);
// Two orthogonal neighbours hold the same number (empty cells never count).
bool HasEqualNeighbours(const Board& b);

// The judged direction of a swipe from dx, dy (screen pixels, y up) with threshold t.
std::optional<Dir> JudgeSwipe(float dx, float dy, float t);
inline constexpr float kTouchThreshold = 5;
inline constexpr float kPointerThreshold = 10;

// The empty slots in slot order; a spawn picks one uniformly (index r), then its number
// (pickFour: 4, else 2). Nothing on a full board.
struct Spawn {
  int slot = 0;
  int number = 0;
};
std::optional<Spawn> SpawnAt(const Board& b, int emptyIndex, bool pickFour);
// The draw itself: an empty slot uniformly, then 0 or 1 with even odds (1 makes the 4).
std::optional<Spawn> PickSpawn(const Board& b, engine::RandomSource& random);

// The help: every 2 and 4 removed. Returns how many went.
int RemoveSmallTiles(Board& b);

// Four lines of four tokens, top row first: the number or ".".
std::string BoardText(const Board& b);

}  // namespace w2048
