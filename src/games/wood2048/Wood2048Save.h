#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "games/wood2048/Rules2048.h"

// The only writer of Wood 2048's stored keys: the best score and the game kept when the player
// leaves it unfinished.
namespace Wood2048Save {

inline constexpr std::string_view kBestScoreKey = "wood2048BestScore";
// One text, so that a game is written whole or not at all.
inline constexpr std::string_view kSavedGameKey = "wood2048SavedGame";

// The stored best, default 0. A negative value or one above any reachable score (a damaged
// or edited store) reads as 0, so the screen and the comparison with the running score hold.
int32_t BestScore();
// The running score passed the best: it is the new best, written at once.
void BestScorePassed(int32_t best);

// A game in progress as the player left it.
struct SavedGame {
  w2048::Board board;
  int32_t score = 0;
  int32_t step = 0;
  int32_t timeSeconds = 0;
  bool hasContinue = false;
  bool operator==(const SavedGame&) const = default;
};

// "1 score step seconds continue n1 ... n16", the numbers by slot, 0 for an empty cell.
std::string Encode(const SavedGame& g);
// Nothing for a text that is not a game one can go on with: damaged, a tile that no swipe
// makes, an empty board, or a full one with no move left.
std::optional<SavedGame> Decode(std::string_view text);
void Save(const SavedGame& g);
// The kept game; a damaged one is refused with a log line and removed.
std::optional<SavedGame> Read();
// Nothing to go on with: a new game, a replay, or the end of the game.
void Clear();

}  // namespace Wood2048Save
