#include "games/numberriddle/RiddleSave.h"

#include <algorithm>

#include "core/GameData.h"
#include "core/Keys.h"
#include "core/Wallet.h"
#include "engine/Store.h"
#include "games/numberriddle/RiddleRules.h"

namespace RiddleSave {

using engine::PlayerPrefs;

namespace {
int32_t SaneLevel(int32_t v) { return std::clamp<int32_t>(v, 1, kMaxLevel); }
int32_t SaneBestTime(int32_t v) { return v <= 0 ? GameData::kNoBestTime : v; }

bool Spend(int32_t amount) {
  if (GameData::moneyCount < amount) return false;
  Wallet::Add(-amount);
  return true;
}
}  // namespace

// The size is written twice, so n = 3 on the hard ladder gives "numberRiddle33LevelHard".
std::string LevelKey(int n, bool hard) {
  const std::string side = std::to_string(n) + std::to_string(n);
  return "numberRiddle" + side + (hard ? "LevelHard" : "Level");
}

int32_t Level(int n, bool hard) { return SaneLevel(PlayerPrefs::GetInt(LevelKey(n, hard), 1)); }

void RaiseLevel(int n, bool hard) {
  if (!riddle::ValidSize(n)) return;
  PlayerPrefs::SetInt(LevelKey(n, hard), std::min(Level(n, hard) + 1, kMaxLevel));
}

void ResetLevels() {
  engine::PrefsBatch batch;
  for (bool hard : {true, false})
    for (int n = riddle::kMinSize; n <= riddle::kMaxSize; ++n) PlayerPrefs::SetInt(LevelKey(n, hard), 1);
}

int32_t StoredBestTime(int n, bool hard, int32_t fallback) {
  return SaneBestTime(PlayerPrefs::GetInt(Keys::NumberRiddleBestTime(n, hard), fallback));
}

int32_t RecordTime(int n, bool hard, int32_t seconds, bool* improved) {
  if (improved) *improved = false;
  int32_t* field = GameData::BestTimeField(n, hard);
  if (!field) return GameData::kNoBestTime;
  // Either copy may be the lower one. With 50 in the field, 42 in the store and a solve of 45,
  // nothing improves, 42 is returned and the field drops to 42.
  const int32_t best = std::min(SaneBestTime(*field), StoredBestTime(n, hard, GameData::kNoBestTime));
  if (seconds >= 0 && seconds < best) {
    *field = seconds;
    PlayerPrefs::SetInt(Keys::NumberRiddleBestTime(n, hard), seconds);
    if (improved) *improved = true;
    return seconds;
  }
  *field = best;
  return best;
}

int32_t StoredUnlock(int n, bool hard, int32_t fallback) {
  return PlayerPrefs::GetInt(Keys::NumberRiddleUnlock(n, hard), fallback) == 1 ? 1 : 0;
}

bool Unlocked(int n, bool hard) {
  if (n == riddle::kMinSize) return true;
  const int32_t* field = GameData::UnlockField(n, hard);
  return field && *field == 1;
}

bool Buy(int n, bool hard) {
  int32_t* field = GameData::UnlockField(n, hard);
  if (!field) return false;
  // Opened before Spend so that the payment and the unlock fall into the same batch.
  engine::PrefsBatch batch;
  if (!Spend(kPrice)) return false;
  *field = 1;
  PlayerPrefs::SetInt(Keys::NumberRiddleUnlock(n, hard), 1);
  return true;
}

bool PayForSkip() { return Spend(kPrice); }

}  // namespace RiddleSave
