#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

#include "core/RewardedVideo.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/World.h"

// What the facade forwards to the ad-network adapter (KV_Ads). The adapter is a component on
// the services object that implements this interface and registers itself with
// KV_AdServices::RegisterAdapter (typically in its Awake; the facade also picks up an adapter
// already on its node when it awakes). "MsgInitSDK" does not go through here: the adapter
// answers it by registering a handler with engine::Messages under KV_AdServices::kMsgInitSDK.
class IAdAdapter {
 public:
  virtual ~IAdAdapter() = default;
  virtual void MsgShowHomBnrAd(bool isNewRequest) = 0;
  virtual void MsgHideHomBnrAd() = 0;
  virtual void MsgShowGamBnrAd(bool isNewRequest) = 0;
  virtual void MsgHideGamBnrAd() = 0;
  virtual void MsgShowIntAd() = 0;
  virtual void MsgLoadRwdAd() = 0;
  virtual void MsgShowRwdAd() = 0;
  virtual void MsgCheckAds() = 0;
};

// The single advertising entry point of the screens. Lives on the long-lived services object;
// the first instance registers itself in `instance`, later copies destroy their object.
class KV_AdServices : public engine::Component, public IRewardedVideoSource {
 public:
  enum class AdPlacement : int32_t { TopLeft = 0, TopMiddle = 1, BottomLeft = 2, BottomMiddle = 3 };
  enum class BnrAdType : int32_t { NotShowAfterClosed = 0, ShowAfterCodeTime = 1, ShowAfterNewRequest = 2 };

  static constexpr std::string_view kMsgInitSDK = "MsgInitSDK";

  static inline KV_AdServices* instance = nullptr;

  // ---- fields, in declaration order
  BnrAdType curBnrAdType = BnrAdType::NotShowAfterClosed;
  AdPlacement curHomBnrAdPlacement = AdPlacement::BottomMiddle;
  AdPlacement curGamBnrAdPlacement = AdPlacement::TopLeft;
  bool homBnrAdCanShow = false;
  bool gamBnrAdCanShow = false;
  bool rwdAdLoaded = false;     // written by the adapter only
  bool rwdAdCompleted = false;  // set on each earned reward; nothing reads it
  bool hasInitAdsSDK = false;   // written by the adapter only
  // Raised by the adapter once per rewarded video whose reward was earned. Static so that
  // screens can subscribe whether or not the services object exists yet.
  static inline engine::Event<>& rwdAdCompletedEvent = RewardedVideo::completedEvent;
  // Raised by the adapter when a rewarded video closes, earned or not.
  static inline engine::Event<> rwdAdClosedEvent;
  IAdAdapter* ads = nullptr;  // the adapter on the same object; null until it registers

  // ---- operations (main thread, on the registered instance)
  void InitSDK();
  void ShowHomBnrAd(bool isNewRequest) override;
  void HideHomBnrAd() override;
  void ShowGamBnrAd(bool isNewRequest);
  void HideGamBnrAd();
  void ShowIntAd();
  bool HasRwdAd() override;
  void ShowRwdAd() override;
  void MsgCheckRequestAds();

  // ---- adapter boundary
  void RegisterAdapter(IAdAdapter* adapter);
  void UnregisterAdapter(IAdAdapter* adapter);

  // Null-safe entry points for callers that may run without a services object (unit tests,
  // early frames): they act on `instance` and do nothing (HasRwdAd: false) without one.
  static bool HasRwdAdSafe();
  static void ShowRwdAdSafe();

  ~KV_AdServices() override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  int completedToken_ = 0;
};

// Makes the long-lived services object "Services" (kept across scenes) carrying KV_AdServices
// and KV_SocialServices; `addMore` runs inside the same build, so components it adds (KV_Ads,
// analytics, privacy, update, connectivity, house ads ...) awake together with these. Returns
// the existing object when one was made already.
engine::Node* CreateServicesObject(engine::World& world, const std::function<void(engine::Node&)>& addMore = {});
