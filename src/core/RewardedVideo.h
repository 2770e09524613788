#pragma once
#include "engine/Event.h"

// What the screens below the services layer need of the ad facade: rewarded videos and the
// hub's banner. The facade registers itself as the source; with none (unit tests, early
// frames) no video is ready and the banner calls do nothing.
class IRewardedVideoSource {
 public:
  virtual ~IRewardedVideoSource() = default;
  virtual bool HasRwdAd() = 0;
  virtual void ShowRwdAd() = 0;
  virtual void ShowHomBnrAd(bool isNewRequest) = 0;
  virtual void HideHomBnrAd() = 0;
};

namespace RewardedVideo {

inline IRewardedVideoSource* source = nullptr;
// Raised once per rewarded video whose reward was earned. A plain static so that screens can
// subscribe whether or not the facade exists yet.
inline engine::Event<> completedEvent;

inline bool Has() { return source && source->HasRwdAd(); }
inline void Show() {
  if (source) source->ShowRwdAd();
}
inline void ShowHomBnr(bool isNewRequest) {
  if (source) source->ShowHomBnrAd(isNewRequest);
}
inline void HideHomBnr() {
  if (source) source->HideHomBnrAd();
}

}  // namespace RewardedVideo
