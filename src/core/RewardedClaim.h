#pragma once
#include <functional>

#include "core/GameData.h"
#include "engine/Event.h"

// The rewarded-video claim pattern every screen repeats.
//  1. The video button (after its button sound): RewardedClaim::Offer(placement) sets
//     GameData::RwdPlacement, asks the facade and shows either the video or the not-ready
//     notice. It returns true when the video was asked to show.
//  2. While the screen is active it holds a RewardedClaim::Listener (Subscribe in OnEnable,
//     Unsubscribe in OnDisable) that calls its OnRewardVideoCompleted().
//  3. OnRewardVideoCompleted starts the grant routine: co_await engine::Wait(kGrantDelay),
//     then grant only when RewardedClaim::Is(its placement).
namespace RewardedClaim {

inline constexpr float kGrantDelay = 1.0f;

// warnWhenNotReady: also play the warning sound with the notice (the shop does).
bool Offer(GameData::AdPlacement placement, bool warnWhenNotReady = false);

inline bool Is(GameData::AdPlacement placement) { return GameData::RwdPlacement == placement; }

// A subscription to the facade's completion event that ends with its owner.
class Listener {
 public:
  Listener() = default;
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;
  ~Listener() { Unsubscribe(); }
  void Subscribe(std::function<void()> onCompleted);
  void Unsubscribe();
  bool subscribed() const { return token_ != 0; }

 private:
  int token_ = 0;
};

}  // namespace RewardedClaim
