#pragma once
#include <cstdint>
#include <string_view>

// The only writer of Wood 2048's stored key: the best score.
namespace Wood2048Save {

inline constexpr std::string_view kBestScoreKey = "wood2048BestScore";

// The stored best, default 0. A negative value or one above any reachable score (a damaged
// or edited store) reads as 0, so the screen and the comparison with the running score hold.
int32_t BestScore();
// The running score passed the best: it is the new best, written at once.
void BestScorePassed(int32_t best);

}  // namespace Wood2048Save
