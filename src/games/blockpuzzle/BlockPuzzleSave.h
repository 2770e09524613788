#pragma once
// The block puzzle's stored values: the best score of each mode. Nothing of a game in
// progress is kept. This module is the only writer of these keys.
#include <cstdint>
#include <string_view>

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

}  // namespace BlockPuzzleSave
