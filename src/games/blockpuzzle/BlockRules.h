#pragma once
// The block puzzle's rules as plain functions over one board value, so they run without a
// scene. The board controller sequences them in time (one cleared cell per routine every
// 0.1 s, the game-over check after a drop); tests and benchmarks call them directly.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Random.h"

namespace blockpuzzle {

inline constexpr int kSize = 9;
inline constexpr int kSlots = 3;
// Distinct rows, columns and squares one piece may touch; the candidate arrays hold this many.
inline constexpr int kMaxTouched = 5;

// A board place, or a cell's offset from its piece's top-left corner.
struct Offset {
  int row = 0;
  int column = 0;
  bool operator==(const Offset&) const = default;
};

// One piece template: its cells in reading order (list order), each as rowSelf / columnSelf.
struct PieceShape {
  std::string name;
  int color = 0;  // index into the skin's piece colours
  std::vector<Offset> cells;
  int height() const;
  int width() const;
};

// The piece templates, read from a table: one row per template, `name,color,shape`, the shape
// as rows of `X` (cell) and `.` (gap) joined by `/`. Rows that are not templates are skipped
// with a reason in `problems`.
struct PieceTable {
  std::vector<PieceShape> shapes;
  std::vector<std::string> problems;
  static PieceTable Parse(std::string_view csv);
  // The table the game uses when the data file is missing or holds no template: one cell.
  static PieceTable Fallback();
};

// Why a shape cannot be a template: empty, a cell with a negative offset, no cell in the top
// row or left column, a repeated cell, or more than kMaxTouched rows, columns or squares
// touched at some place on the board. Empty when it can.
std::string ShapeProblem(const PieceShape& s);

// Occupancy of the 81 board places, [row][column], rows top to bottom.
struct Grid {
  std::array<bool, kSize * kSize> filled{};
  static constexpr bool Contains(int r, int c) { return r >= 0 && r < kSize && c >= 0 && c < kSize; }
  bool At(int r, int c) const { return filled[static_cast<size_t>(r * kSize + c)]; }
  void Set(int r, int c, bool on) { filled[static_cast<size_t>(r * kSize + c)] = on; }
  int Count() const;
};

// Every cell lands inside the board on an empty place when the top-left corner is at (i, j).
bool FitsAt(const Grid& g, const std::vector<Offset>& cells, int i, int j);
// The fit test: the first anchor that fits, rows 0..8 outer, columns 0..8 inner.
std::optional<Offset> FirstFit(const Grid& g, const std::vector<Offset>& cells);
inline bool FitsAnywhere(const Grid& g, const std::vector<Offset>& cells) { return FirstFit(g, cells).has_value(); }

// The placement score of a piece of n cells.
constexpr int PlacementScore(int cellCount) { return cellCount - 1; }
inline constexpr int kScorePerClearedCell = 2;

// The candidates of one drop: distinct rows, columns and 3x3 squares touched by the placed
// cells in order of first appearance; an entry of -1 marks a candidate that is not full or a
// spare entry.
struct ClearPlan {
  std::array<int, kMaxTouched> rowToDel{-1, -1, -1, -1, -1};
  std::array<int, kMaxTouched> columnToDel{-1, -1, -1, -1, -1};
  std::array<int, kMaxTouched> blockToDelR{-1, -1, -1, -1, -1};
  std::array<int, kMaxTouched> blockToDelC{-1, -1, -1, -1, -1};
  int rowDelNum = 0;
  int columnDelNum = 0;
  int blockDelNum = 0;
  // Full candidates of each kind.
  int FullRows() const;
  int FullColumns() const;
  int FullBlocks() const;
  bool Any() const { return FullRows() + FullColumns() + FullBlocks() > 0; }
};

// Lists the touched candidates of the placed cells (board places) and marks the ones with an
// empty place as -1, judged on `g` as it is (the new cells in, nothing cleared).
ClearPlan Check(const Grid& g, const std::vector<Offset>& placed);

// The three walks of the clearing routines, in their walking order.
enum class ClearKind { Row, Column, Block };
std::array<Offset, kSize> WalkOf(ClearKind kind, int index, int blockColumn = 0);
// The full candidates of one kind as walks, in list order.
std::vector<std::array<Offset, kSize>> FullWalks(const ClearPlan& plan, ClearKind kind);
// The distinct places every full candidate covers (what the three routines together empty).
std::vector<Offset> ClearedPlaces(const ClearPlan& plan);

// ---- the tray

// One slot: empty, or a piece made from template `shape`, placed or not yet.
struct Slot {
  int shape = -1;
  bool isDroped = false;
  bool empty() const { return shape < 0; }
};
using Tray = std::array<Slot, kSlots>;

// New pieces draw their template uniformly from the source; a seed repeats a game.
void Produce3(Tray& tray, int templateCount, engine::RandomSource& random);
// Refills the first slot whose piece has been placed; returns it, or -1 when none was.
int Produce1(Tray& tray, int templateCount, engine::RandomSource& random);
// Challenge mode refills the whole tray when two slots are empty.
bool ChallengeNeedsSet(const Tray& tray);
// The placed pieces leave their slots (their objects are gone 0.1 s after the drop).
void RemovePlacedPieces(Tray& tray);

}  // namespace blockpuzzle
