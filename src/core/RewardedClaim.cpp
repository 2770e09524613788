/*
 * Starts a rewarded video for a placement and manages one subscription to its completion.
 */
#include "core/RewardedClaim.h"
#include "core/RewardedVideo.h"

#include "core/MyGame.h"
#include "core/SoundManager.h"

namespace RewardedClaim {

bool Offer(GameData::AdPlacement placement, bool warnWhenNotReady) {
  // Set before the readiness test, so the placement changes even when false is returned.
  GameData::RwdPlacement = placement;
  if (!RewardedVideo::Has()) {
    if (warnWhenNotReady) SoundManager::PlayWarningSound();
    MyGame::ShowRewardVideoNotReady();
    return false;
  }
  RewardedVideo::Show();
  return true;
}

void Listener::Subscribe(std::function<void()> onCompleted) {
  // Subscribing again replaces the earlier callback; two would grant twice.
  Unsubscribe();
  token_ = RewardedVideo::completedEvent.Subscribe(std::move(onCompleted));
}

void Listener::Unsubscribe() {
  if (token_) RewardedVideo::completedEvent.Unsubscribe(token_);
  token_ = 0;
}

}  // namespace RewardedClaim
