#pragma once
// The block puzzle's stored values: the best score of each mode, and the game kept when the
// player leaves it unfinished. This module is the only writer of these keys.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "games/blockpuzzle/BlockRules.h"

namespace BlockPuzzleSave {

inline constexpr std::string_view kClassicBestKey = "blockPuzzleClassicBestScore";
inline constexpr std::string_view kChallengeBestKey = "blockPuzzleChallengeBestScore";

// Above this a stored best cannot come from play (a game would need millions of drops).
inline constexpr int32_t kMaxPlausibleBest = 100'000'000;

constexpr std::string_view BestKey(bool challenge) { return challenge ? kChallengeBestKey : kClassicBestKey; }

// The stored best of the mode as it stands (default 0), shown as it is.
int32_t StoredBest(bool challenge);
// The value a running score must pass to be a new best: a stored value that play cannot
// have made (negative or absurdly high) counts as no best, so it neither blocks a real best
// nor lets a lower score count as one.
constexpr int32_t ComparableBest(int32_t stored) { return stored < 0 || stored > kMaxPlausibleBest ? 0 : stored; }
// A running score passed the best of its mode.
void NewBest(bool challenge, int32_t best);

// One text, so that a game is written whole or not at all.
inline constexpr std::string_view kSavedGameKey = "blockPuzzleSavedGame";

constexpr std::array<int, blockpuzzle::kSize * blockpuzzle::kSize> NoCells() {
  std::array<int, blockpuzzle::kSize * blockpuzzle::kSize> a{};
  for (int& v : a) v = -1;
  return a;
}

// A game in progress as the player left it, its clears done.
struct SavedGame {
  bool challenge = false;
  int32_t score = 0;
  int32_t step = 0;
  int32_t timeSeconds = 0;
  std::array<int, blockpuzzle::kSize * blockpuzzle::kSize> cells = NoCells();  // row-major: colour, -1 empty
  std::array<std::string, blockpuzzle::kSlots> tray;  // the pieces' template names, "" for an empty slot
  bool operator==(const SavedGame&) const = default;
};

// "1 mode score step seconds", the 81 cells ("." or the colour), the 3 slots ("-" or a name).
std::string Encode(const SavedGame& g);
// Nothing for a text that is not such a game, or one with no piece left in the tray.
std::optional<SavedGame> Decode(std::string_view text);
void Save(const SavedGame& g);
// The kept game; a damaged one is refused with a log line and removed.
std::optional<SavedGame> Read();
// Nothing to go on with: a new game, a replay, or the end of the game.
void Clear();

}  // namespace BlockPuzzleSave
