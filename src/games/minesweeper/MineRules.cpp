/*
 * Computes mine layouts, flag scores and tap results from the facts passed in; randomness comes
 * from the caller's source. PlaceMines draws from PlacementCandidates and reports each mine
 * through its callback before drawing the next, while NeighbourCounts works from a finished list.
 * FlagModeTapOn only describes a transition: its canAddScore is the argument meant for Flag or
 * Unflag, which change the score.
 */
#include "games/minesweeper/MineRules.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/Math.h"
#include "engine/Random.h"


namespace mines {

MineState StateFromStored(int32_t stored) {
  if (stored < 0 || stored > static_cast<int32_t>(MineState::Exploded)) return MineState::Covered;
  return static_cast<MineState>(stored);
}

const BoardShape* ShapeOfMode(int m) {
  switch (m) {
    case 1: return &kEasy;
    case 2: return &kMedium;
    case 3: return &kHard;
    default: return nullptr;
  }
}

std::vector<int> PlacementCandidates(const BoardShape& s, int fr, int fc) {
  std::vector<int> out;
  out.reserve(static_cast<size_t>(s.totalBtnNum()));
  // Board edges clip the excluded block: on a 9x9 board a first touch in the middle leaves 72
  // candidates, one in a corner 77.
  for (int i = 1; i <= s.rowSize; ++i)
    for (int j = 1; j <= s.columnSize; ++j)
      if (std::abs(i - fr) > 1 || std::abs(j - fc) > 1) out.push_back((i - 1) * s.columnSize + (j - 1));
  return out;
}

std::vector<Cell> PlaceMines(const BoardShape& s, int fr, int fc, engine::RandomSource& random,
                             const std::function<void(int, Cell)>& onMine) {
  std::vector<int> cand = PlacementCandidates(s, fr, fc);
  const int n = static_cast<int>(cand.size());
  // A board with too many mines for its size gets as many as fit rather than drawing twice.
  const int count = std::min(s.totalMineNum, n);
  std::vector<Cell> mines;
  mines.reserve(static_cast<size_t>(std::max(count, 0)));
  for (int k = 0; k < count; ++k) {
    // Slots before k hold the mines already drawn, so drawing from k onwards cannot pick a cell
    // twice.
    const int a = random.Range(k, n);
    std::swap(cand[static_cast<size_t>(k)], cand[static_cast<size_t>(a)]);
    const int index = cand[static_cast<size_t>(k)];
    // Undoes the linear index: with 9 columns, 22 becomes row 3, column 5.
    Cell mine{index / s.columnSize + 1, index % s.columnSize + 1};
    mines.push_back(mine);
    if (onMine) onMine(k, mine);
  }
  return mines;
}

std::vector<int> NeighbourCounts(const BoardShape& s, const std::vector<Cell>& mines) {
  const int stride = s.columnSize + 1;
  std::vector<int> counts(static_cast<size_t>((s.rowSize + 1) * stride), 0);
  for (const Cell& m : mines)
    ForEachNeighbour(s, m.row, m.column, [&](int r, int c) { ++counts[static_cast<size_t>(r * stride + c)]; });
  return counts;
}

bool FlagScore::Flag(bool canAddScore, int totalMineNum) {
  flagedMineNum = engine::SaturatingAdd(flagedMineNum, 1);
  score = engine::SaturatingAdd(score, canAddScore ? 1 : -1);
  // With 10 mines, ten right flags and a wrong one score 9, so flagging everything does not win.
  return score == totalMineNum;
}

void FlagScore::Unflag(bool canAddScore) {
  flagedMineNum = engine::SaturatingAdd(flagedMineNum, -1);
  score = engine::SaturatingAdd(score, canAddScore ? 1 : -1);
}

std::optional<FlagModeTap> FlagModeTapOn(MineState s, bool hasMine) {
  using E = FlagModeTap::Effect;
  using S = FlagModeTap::Sound;
  switch (s) {
    case MineState::Covered: return FlagModeTap{MineState::Flagged, E::PlaceFlag, hasMine, S::Tag};
    // The negated fact makes Unflag reverse what Flag did: a flag on a mine added 1, and its
    // removal subtracts 1.
    case MineState::Flagged: return FlagModeTap{MineState::Question, E::RemoveFlag, !hasMine, S::Ask};
    case MineState::Question: return FlagModeTap{MineState::Covered, E::None, false, S::Ask};
    default: return std::nullopt;
  }
}

TapRecord RecordNumberTap(CellData& cell, float now) {
  if (cell.OneToOne) {
    cell.time1 = now;
    cell.OneToOne = false;
  } else {
    cell.time2 = now;
    cell.OneToOne = true;
  }
  // The sign depends on which slot was written last. Taps at 10.0 and 10.2 give 0.2; a third at
  // 10.3 replaces time1 and gives -0.1, so both signs are tested.
  const float d = cell.time2 - cell.time1;
  return {d, d > -kDoubleTapSeconds && d < kDoubleTapSeconds};
}

// The upper bound is exclusive; adding 1 keeps the last cell reachable.
int HintStart(const BoardShape& s, engine::RandomSource& random) { return random.Range(1, s.totalBtnNum() + 1); }

std::string FloatText(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

}  // namespace mines
