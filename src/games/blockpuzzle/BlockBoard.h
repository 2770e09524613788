#pragma once
// The whole block puzzle game as one plain value: what the rules read and change.
#include "games/blockpuzzle/BlockRules.h"

namespace blockpuzzle {

// Everything the rules know of one game.
struct Board {
  Grid grid;
  Tray tray;
  bool isChallengeMode = false;
  bool isBlockPuzzleGameOver = false;
  int score = 0;
  int step = 0;
};

// What one drop did: the refill, the line check and the placement score.
struct DropOutcome {
  bool placed = false;
  std::vector<Offset> cells;  // board places of the piece, in list order
  ClearPlan plan;
  int placementScore = 0;
};

// A drop of the piece in `slot` with its top-left corner at `anchor`, as the controller does
// it at the moment of the drop: the cells enter the grid, the tray refills by mode, the line
// check runs and the placement score and the step are counted. The slot is left holding the
// placed piece (it empties when the piece object goes); nothing is cleared yet.
DropOutcome Drop(Board& b, const std::vector<PieceShape>& shapes, int slot, Offset anchor,
                 engine::RandomSource& random);
// Empties what the clearing routines of `plan` empty and counts 2 points per cell; returns
// the number of cells.
int ClearAll(Board& b, const ClearPlan& plan);
// No unplaced tray piece fits anywhere.
bool NoTrayPieceFits(const Board& b, const std::vector<PieceShape>& shapes);

}  // namespace blockpuzzle
