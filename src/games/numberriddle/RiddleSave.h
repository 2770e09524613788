#pragma once
// The Number Riddle's stored progress: the level of each ladder and size, the best times and
// the unlocks. This is the only writer of those keys. Damaged values read as the sound
// default: a level below 1 reads 1, an absurd one reads kMaxLevel, a best time of 0 or less
// reads as no time, an unlock other than 1 reads as locked.
#include <cstdint>
#include <string>

namespace RiddleSave {

inline constexpr int32_t kPrice = 100;  // diamonds: opening a board, skipping a level
inline constexpr int32_t kMaxLevel = 99999;

// "numberRiddle" nn "Level" / "numberRiddle" nn "LevelHard" (the riddle's own keys; its best
// times and unlocks are shared keys of core/Keys.h, read back by the hub).
std::string LevelKey(int n, bool hard);
// The stored level, default 1.
int32_t Level(int n, bool hard);
// Solved or skipped: the level + 1 (counted from the sanitized level, never past kMaxLevel).
void RaiseLevel(int n, bool hard);
// Every level of both ladders back to 1, in one commit.
void ResetLevels();

// A sanitized stored best time, `fallback` when the key is absent.
int32_t StoredBestTime(int n, bool hard, int32_t fallback);
// A solve in `seconds`: the best time improves (in GameData and in the store) only when
// the new time is strictly less than both. Returns the best time to show; `improved` (if
// given) tells whether this solve set it.
int32_t RecordTime(int n, bool hard, int32_t seconds, bool* improved = nullptr);

// A sanitized stored unlock flag (0 or 1), `fallback` when the key is absent.
int32_t StoredUnlock(int n, bool hard, int32_t fallback);
bool Unlocked(int n, bool hard);  // the GameData field; 3x3 is always open
// Pays kPrice and opens the board, both written in one commit. False (nothing spent) when
// the balance is short or the size has no lock.
bool Buy(int n, bool hard);
// Pays kPrice for a skip; false (nothing spent) when the balance is short.
bool PayForSkip();

}  // namespace RiddleSave
