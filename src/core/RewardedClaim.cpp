#include "core/RewardedClaim.h"

#include "core/MyGame.h"
#include "core/SoundManager.h"
#include "services/KV_AdServices.h"

namespace RewardedClaim {

bool Offer(GameData::AdPlacement placement, bool warnWhenNotReady) {
  GameData::RwdPlacement = placement;
  if (!KV_AdServices::HasRwdAdSafe()) {
    if (warnWhenNotReady) SoundManager::PlayWarningSound();
    MyGame::ShowRewardVideoNotReady();
    return false;
  }
  KV_AdServices::ShowRwdAdSafe();
  return true;
}

void Listener::Subscribe(std::function<void()> onCompleted) {
  Unsubscribe();
  token_ = KV_AdServices::rwdAdCompletedEvent.Subscribe(std::move(onCompleted));
}

void Listener::Unsubscribe() {
  if (token_) KV_AdServices::rwdAdCompletedEvent.Unsubscribe(token_);
  token_ = 0;
}

}  // namespace RewardedClaim
