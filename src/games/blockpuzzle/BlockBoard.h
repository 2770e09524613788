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

}  // namespace blockpuzzle
