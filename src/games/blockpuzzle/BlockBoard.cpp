#include "games/blockpuzzle/BlockBoard.h"

namespace blockpuzzle {

DropOutcome Drop(Board& b, const std::vector<PieceShape>& shapes, int slot, Offset anchor,
                 engine::RandomSource& random) {
  DropOutcome out;
  if (slot < 0 || slot >= kSlots) return out;
  Slot& s = b.tray[static_cast<size_t>(slot)];
  if (s.empty() || s.isDroped || s.shape >= static_cast<int>(shapes.size())) return out;
  const PieceShape& shape = shapes[static_cast<size_t>(s.shape)];
  if (!FitsAt(b.grid, shape.cells, anchor.row, anchor.column)) return out;
  out.placed = true;
  for (const Offset& o : shape.cells) {
    const Offset at{anchor.row + o.row, anchor.column + o.column};
    if (!b.isBlockPuzzleGameOver) b.grid.Set(at.row, at.column, true);
    out.cells.push_back(at);
  }
  s.isDroped = true;
  const int count = static_cast<int>(shapes.size());
  if (!b.isChallengeMode)
    Produce1(b.tray, count, random);
  else if (ChallengeNeedsSet(b.tray))
    Produce3(b.tray, count, random);
  out.plan = Check(b.grid, out.cells);
  out.placementScore = PlacementScore(static_cast<int>(shape.cells.size()));
  b.score += out.placementScore;
  b.step += 1;
  return out;
}

int ClearAll(Board& b, const ClearPlan& plan) {
  int n = 0;
  for (Offset o : ClearedPlaces(plan))
    if (b.grid.At(o.row, o.column)) {
      b.grid.Set(o.row, o.column, false);
      b.score += kScorePerClearedCell;
      ++n;
    }
  return n;
}

bool NoTrayPieceFits(const Board& b, const std::vector<PieceShape>& shapes) {
  for (const Slot& s : b.tray) {
    if (s.empty() || s.isDroped || s.shape >= static_cast<int>(shapes.size())) continue;
    if (FitsAnywhere(b.grid, shapes[static_cast<size_t>(s.shape)].cells)) return false;
  }
  return true;
}

}  // namespace blockpuzzle
