#pragma once
#include "ui/MyPoolUtility.h"
#include "ui/OneShotPlayer.h"

namespace KV_Utility {

// The long-lived player of one-shot sounds, its players from MyPoolUtility; the template of
// the players is made on first use.
class MySoundUtility : public OneShotPlayer<MySoundUtility, MyPoolUtility> {
 public:
  static inline MySoundUtility* instance = nullptr;
  static inline float SoundVolume = 1;  // volume of the short forms
  static inline bool SoundOff = false;
  static constexpr Spatial kPositioned{1, 2, 10};

  static MySoundUtility* Live() { return instance; }
  static bool Muted() { return SoundOff; }

  ~MySoundUtility() override;

 protected:
  void Awake() override;
};

}  // namespace KV_Utility
