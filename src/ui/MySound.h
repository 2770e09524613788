#pragma once
#include "ui/MyPool.h"
#include "ui/OneShotPlayer.h"

namespace TolvSDK {

// The older one-shot player (the loading screen's button sound): the kit player's behaviour
// with its own pool (TolvSDK::MyPool), its template made when it is created, and a wider 3D
// range.
class MySound : public KV_Utility::OneShotPlayer<MySound, MyPool> {
 public:
  static inline MySound* Instance = nullptr;
  static inline float SoundVolume = 1;
  static inline bool isMute = false;
  static constexpr KV_Utility::Spatial kPositioned{1, 5, 15};

  static MySound* Live() { return Instance; }
  static bool Muted() { return isMute; }

  ~MySound() override;

 protected:
  void Awake() override;
};

}  // namespace TolvSDK
