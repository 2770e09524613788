#pragma once
// The saved shoot-merge game in the preferences store, and its only writer: the 42 cell values,
// "canContinue", the running score and the step count, plus the best score. One moment's keys
// go in one commit, so a kill never leaves half a board behind.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "games/shootmerge/ShootMergeRules.h"

namespace ShootMergeSave {

inline constexpr std::string_view kShootMergeScore = "ShootMergeScore";
inline constexpr std::string_view kShootMergeStep = "ShootMergeStep";
inline constexpr std::string_view kCanContinue = "canContinue";
inline constexpr std::string_view kShootMergeBestScore = "shootMergeBestScore";
// More shots than any game can take; a larger stored count is damage.
inline constexpr int32_t kMaxStep = 10'000'000;

// "ShootMergeBtnValue" + row + column, row 0..6 and column 0..5.
std::string BtnValueKey(int row, int column);

struct SavedGame {
  std::array<int32_t, shootmerge::kCells> values{};  // row-major, 0 for an empty cell
  int32_t score = 0;
  int32_t step = 0;
  bool operator==(const SavedGame&) const = default;
};

// Why a stored game cannot be rebuilt, or nothing when it can.
std::optional<std::string> Damage(const SavedGame& g);

bool CanContinue();
// A still board with its bottom row full takes no shot: that game is over.
bool NoMoveLeft(const SavedGame& g);

// ---- moments of play
// The whole game in one commit (a shot has settled, the player leaves): "canContinue" is 1
// when a tile is on the board.
void Save(const SavedGame& g);
// A new game chosen, or a game that has ended: an empty board, score and steps 0, nothing to
// continue, in one commit.
void NewGameChosen();
void GameEnded();
// Replay: nothing to continue (the new board is saved by the new game).
void ReplayChosen();
// The running score passed the best.
void BestScoreReached(int32_t best);
// The stored game as it stands, unchecked.
SavedGame ReadRaw();
// The stored game, or nothing when it is damaged: then it is refused as a whole with one log
// line and the store is cleared (empty board, score and steps 0, "canContinue" 0).
std::optional<SavedGame> Read();
int32_t BestScore();

}  // namespace ShootMergeSave
