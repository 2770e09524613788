#pragma once
// The Minesweeper rules as plain functions over cell facts, so they run without a scene. The
// board controller sequences them in time (the flood one queued cell per frame, the hint after
// its flight); tests call them directly.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class RandomSource;
}

namespace mines {

// What a cell shows. The values are what the cell keys store.
enum class MineState : int32_t { Covered = 0, Number = 1, Flagged = 2, Question = 3, Empty = 4, Exploded = 5 };

// A state read back from the store; anything unknown shows as covered.
MineState StateFromStored(int32_t stored);

struct Cell {
  int row = 0;
  int column = 0;
  bool operator==(const Cell&) const = default;
};

struct BoardShape {
  int rowSize = 0;
  int columnSize = 0;
  int totalMineNum = 0;
  constexpr int totalBtnNum() const { return rowSize * columnSize; }
  constexpr bool Contains(int r, int c) const { return r >= 1 && r <= rowSize && c >= 1 && c <= columnSize; }
  // Enough cells outside any first touch's 3x3 block to hold every mine.
  constexpr bool Valid() const {
    return rowSize >= 1 && columnSize >= 1 && totalMineNum >= 0 && totalMineNum <= rowSize * columnSize - 9;
  }
};

inline constexpr BoardShape kEasy{9, 9, 10};
inline constexpr BoardShape kMedium{16, 16, 40};
inline constexpr BoardShape kHard{30, 16, 99};

// The board of GameData::minesweeperGameMode m (1 Easy, 2 Medium, 3 Hard); null otherwise.
const BoardShape* ShapeOfMode(int m);

// Every walk over the neighbours of (r, c) goes in this order.
inline constexpr std::array<std::pair<int, int>, 8> kNeighbourOrder{
    {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}}};

// Calls f(row, column) for each in-board neighbour, in neighbour order.
template <class F>
void ForEachNeighbour(const BoardShape& s, int r, int c, F&& f) {
  for (auto [dr, dc] : kNeighbourOrder)
    if (s.Contains(r + dr, c + dc)) f(r + dr, c + dc);
}

// ---- mine placement

// The cells outside the 3x3 block centred on the first touch, as 0-based linear indices
// (row - 1) * columnSize + (column - 1), in row-major order.
std::vector<int> PlacementCandidates(const BoardShape& s, int fr, int fc);

// Draws totalMineNum mines by a partial Fisher-Yates shuffle of the candidates (each draw
// random.Range(k, n)), calling onMine(k, cell) at the moment the k-th is drawn.
// Returns the mines in placement order. An invalid shape places what fits.
std::vector<Cell> PlaceMines(const BoardShape& s, int fr, int fc, engine::RandomSource& random,
                             const std::function<void(int, Cell)>& onMine = {});

// Mines around each cell, mines themselves included: index r * (columnSize + 1) + c.
std::vector<int> NeighbourCounts(const BoardShape& s, const std::vector<Cell>& mines);

// ---- the facts of one cell

struct CellData {
  bool hasMine = false;
  int aroundMineNum = 0;
  bool hasChecked = false;  // visited by the flood (or the first touch); never saved
  MineState mineState = MineState::Covered;
  // The last two tap times on this cell while it showed a number. They start far in the
  // past so a first tap right after start-up never reads as a double tap.
  float time1 = -1e6f;
  float time2 = -1e6f;
  bool OneToOne = true;  // the next tap time goes to time1
};

// ---- flags, score and the win

// The flag count and the flag score (+1 per flag on a mine, -1 per flag on a safe cell).
// The board wins the moment a placed flag brings the score to the mine count.
struct FlagScore {
  int flagedMineNum = 0;
  int score = 0;
  // A flag placed; canAddScore is the cell's hasMine. True when this flag wins.
  bool Flag(bool canAddScore, int totalMineNum);
  // A flag taken away: by a question mark (canAddScore = !hasMine) or by opening a flagged
  // safe cell (true). Never wins.
  void Unflag(bool canAddScore);
};

// Every safe cell is open (a number or empty): the board is cleared, whatever stands on its
// mines.
template <class At>
bool AllSafeOpened(const BoardShape& s, At&& at) {
  for (int r = 1; r <= s.rowSize; ++r)
    for (int c = 1; c <= s.columnSize; ++c) {
      const CellData& d = at(r, c);
      if (!d.hasMine && d.mineState != MineState::Number && d.mineState != MineState::Empty) return false;
    }
  return true;
}

// A tap in flag mode on a cell in state s: the next state and what it does to the flags.
struct FlagModeTap {
  enum class Effect { None, PlaceFlag, RemoveFlag };
  enum class Sound { Tag, Ask };
  MineState next;
  Effect effect;
  bool canAddScore;
  Sound sound;
};
// Nothing for opened cells (number, empty, mine).
std::optional<FlagModeTap> FlagModeTapOn(MineState s, bool hasMine);

// ---- the double tap and the chord

inline constexpr float kDoubleTapSeconds = 0.3f;

struct TapRecord {
  float difference;  // time2 - time1 after this tap
  bool isDouble;     // strictly inside (-0.3, 0.3)
};
// Stores the tap time in time1 or time2, alternating.
TapRecord RecordNumberTap(CellData& cell, float now);

// The chord opens the neighbours only when its flagged neighbours match its count.
template <class At>
bool ChordReady(const BoardShape& s, int r, int c, At&& at) {
  int flagged = 0;
  ForEachNeighbour(s, r, c, [&](int nr, int nc) { flagged += at(nr, nc).mineState == MineState::Flagged; });
  return flagged == at(r, c).aroundMineNum;
}

// ---- the flood

// One flood step on one neighbour (the board's CheckAround). Hooks: unflag(cell) takes a flag
// away as an open tap does, open(cell) shows the cell's number at once.
template <class At, class Open, class Unflag>
void CheckAround(const BoardShape& s, std::deque<Cell>& queue, int r, int c, At&& at, Open&& open, Unflag&& unflag) {
  if (!s.Contains(r, c)) return;
  CellData& d = at(r, c);
  if (!d.hasChecked) {
    if (d.mineState == MineState::Flagged) unflag(Cell{r, c});
    if (d.aroundMineNum != 0)
      open(Cell{r, c});
    else
      queue.push_back(Cell{r, c});
  }
  d.hasChecked = true;
}

// One turn of the flood: the oldest queued cell opens, then each neighbour gets its step.
template <class At, class Open, class Unflag>
Cell FloodTurn(const BoardShape& s, std::deque<Cell>& queue, At&& at, Open&& open, Unflag&& unflag) {
  Cell cur = queue.front();
  queue.pop_front();
  open(cur);
  ForEachNeighbour(s, cur.row, cur.column, [&](int r, int c) { CheckAround(s, queue, r, c, at, open, unflag); });
  return cur;
}

// The flood from (r, c) run to its end on plain cells with no other flood running: the cells
// in the order they open (a cell may open more than once). Flags met are counted in unflagged.
template <class At>
std::vector<Cell> FloodOrder(const BoardShape& s, Cell start, At&& at, int* unflagged = nullptr) {
  std::vector<Cell> order;
  std::deque<Cell> queue{start};
  auto open = [&](Cell c) {
    CellData& d = at(c.row, c.column);
    d.mineState = d.aroundMineNum > 0 ? MineState::Number : MineState::Empty;
    order.push_back(c);
  };
  auto unflag = [&](Cell) {
    if (unflagged) ++*unflagged;
  };
  while (!queue.empty()) FloodTurn(s, queue, at, open, unflag);
  return order;
}

// ---- the hint

// Where the hint's walk starts: a linear position drawn uniformly from 1..totalBtnNum.
int HintStart(const BoardShape& s, engine::RandomSource& random);

// The hint's walk over linear positions p..totalBtnNum, then 1..p-1 (position q is row
// (q-1)/columnSize + 1, column (q-1) % columnSize + 1); stops at the first cell try accepts.
template <class F>
bool WalkFrom(const BoardShape& s, int p, F&& tryCell) {
  const int total = s.totalBtnNum();
  for (int i = 0; i < total; ++i) {
    const int q = (p - 1 + i) % total + 1;
    if (tryCell((q - 1) / s.columnSize + 1, (q - 1) % s.columnSize + 1)) return true;
  }
  return false;
}

// The cell a hint from the opened number at (r, c) would reveal: its first neighbour that has
// no mine, is covered and touches a mine. Nothing when (r, c) shows no number.
template <class At>
std::optional<Cell> HintTarget(const BoardShape& s, int r, int c, At&& at) {
  if (at(r, c).mineState != MineState::Number) return std::nullopt;
  std::optional<Cell> found;
  ForEachNeighbour(s, r, c, [&](int nr, int nc) {
    if (found) return;
    const CellData& d = at(nr, nc);
    if (!d.hasMine && d.mineState == MineState::Covered && d.aroundMineNum >= 1) found = Cell{nr, nc};
  });
  return found;
}

// A short decimal text of a float (six significant digits), for the log lines.
std::string FloatText(float v);

}  // namespace mines
