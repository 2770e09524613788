#include "core/Wallet.h"

#include "core/GameData.h"
#include "core/Keys.h"
#include "engine/Math.h"
#include "engine/Store.h"

namespace Wallet {

int32_t Add(int32_t amount) {
  GameData::moneyCount = engine::SaturatingAdd(GameData::moneyCount, amount);
  engine::PlayerPrefs::SetInt(Keys::moneyCount, GameData::moneyCount);
  return GameData::moneyCount;
}

int32_t Times(int32_t amount, int32_t factor) {
  int32_t sum = 0;
  for (int32_t i = 0; i < factor; ++i) sum = engine::SaturatingAdd(sum, amount);
  return sum;
}

}  // namespace Wallet
