#pragma once
#include <functional>
#include <map>
#include <string>

#include "engine/Event.h"

namespace engine::ads {

// Extra request settings: text keys to text values, empty unless a call says otherwise.
using Extras = std::map<std::string, std::string>;

// Extras keys of a banner request.
inline constexpr const char* kBannerWidth = "banner_width";    // pixels, decimal text
inline constexpr const char* kBannerHeight = "banner_height";  // pixels, decimal text
inline constexpr const char* kInlineAdaptiveWidth = "inline_adaptive_width";
inline constexpr const char* kInlineAdaptiveOrientation = "inline_adaptive_orientation";
inline constexpr const char* kOrientationPortrait = "portrait";
inline constexpr const char* kOrientationLandscape = "landscape";

// A rectangle in screen pixels, origin at the top-left corner, y growing downward (the way
// ad networks place their views).
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PixelRect&) const = default;
};

// What every ad event carries: the placement it concerns, the network's error text on
// failures, and for app-open loads whether the fill came after the fetch time-out.
struct AdEvent {
  std::string placementId;
  std::string error;
  bool afterTimeout = false;
};
using AdSignal = Event<const AdEvent&>;

struct AppOpenEvents {
  AdSignal onLoaded, onLoadTimeout, onLoadFailed, onShown, onClicked, onClosed;
};
struct RewardedEvents {
  AdSignal onLoaded, onLoadFailed, onVideoStart, onVideoEnd, onClicked, onReward, onClosed;
};
struct InterstitialEvents {
  AdSignal onLoaded, onLoadFailed, onShown, onShowFailed, onClicked, onVideoEnd, onClosed;
};
struct BannerEvents {
  AdSignal onLoaded, onLoadFailed, onImpression, onRefresh, onRefreshFailed, onClicked, onCloseButtonTapped,
      onClosed;
};

// The start-up listener.
class IInitListener {
 public:
  virtual ~IInitListener() = default;
  virtual void initSuccess() = 0;
  virtual void initFail(const std::string& message) = 0;
};

// The ad-mediation SDK as the app sees it: units addressed by placement id. Every event is
// raised on the main thread during a frame, never inside the call that caused it.
class IAdNetwork {
 public:
  virtual ~IAdNetwork() = default;

  // The network's own consent dialog; onDismissed runs once it is gone (at once where the
  // network needs no consent).
  virtual void ShowConsentDialog(std::function<void()> onDismissed) = 0;
  virtual void SetChannel(const std::string& channel) = 0;
  virtual void SetDebugLog(bool on) = 0;
  // The listener must outlive the network.
  virtual void Init(const std::string& appId, const std::string& appKey, IInitListener* listener) = 0;

  virtual bool IsAppOpenReady(const std::string& placementId) = 0;
  virtual void LoadAppOpen(const std::string& placementId, const Extras& extras, int fetchTimeoutMs,
                           const std::string& defaultSource) = 0;
  virtual void ShowAppOpen(const std::string& placementId, const Extras& extras) = 0;

  virtual bool IsRewardedReady(const std::string& placementId) = 0;
  virtual void LoadRewarded(const std::string& placementId, const Extras& extras) = 0;
  virtual void ShowRewarded(const std::string& placementId) = 0;

  virtual bool IsInterstitialReady(const std::string& placementId) = 0;
  virtual void LoadInterstitial(const std::string& placementId, const Extras& extras) = 0;
  virtual void ShowInterstitial(const std::string& placementId, const Extras& extras) = 0;

  virtual void LoadBanner(const std::string& placementId, const Extras& extras) = 0;
  virtual void ShowBanner(const std::string& placementId, const PixelRect& rect) = 0;
  virtual void ShowBanner(const std::string& placementId) = 0;  // again, where it was
  virtual void HideBanner(const std::string& placementId) = 0;
  virtual void DestroyBanner(const std::string& placementId) = 0;

  // A full-screen ad is on screen (the app's own touch reading should rest meanwhile).
  virtual bool IsShowingFullScreen() const { return false; }

  AppOpenEvents appOpen;
  RewardedEvents rewarded;
  InterstitialEvents interstitial;
  BannerEvents banner;
};

}  // namespace engine::ads
