#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/Keys.h"
#include "engine/Component.h"
#include "engine/DateTime.h"
#include "engine/ads/AdNetwork.h"
#include "services/KV_AdServices.h"

// The only component that talks to the ad-mediation SDK: starts it, loads and shows the five
// ad units, keeps their state and paces the full-screen ads with date-times in the save-file
// store, so the pauses survive restarts. Screens reach it only through KV_AdServices.
class KV_Ads : public engine::Component, public IAdAdapter, public engine::ads::IInitListener {
 public:
  // The adapter the app's focus events reach (the first copy).
  static inline KV_Ads* instance = nullptr;

  // Makes the SDK of each new adapter; the app chooses it (the services never pick a backend).
  using NetworkFactory = std::function<std::unique_ptr<engine::ads::IAdNetwork>(engine::World&)>;
  static inline NetworkFactory makeNetwork;

  // Adds the adapter to the services object (inside its build, before it awakes). A network
  // set on the returned component before it awakes is used instead of makeNetwork's.
  static KV_Ads* AddTo(engine::Node& services);
  // The desktop window's (or page's) focus; does nothing without an adapter.
  static void NotifyApplicationFocus(bool hasFocus);
  // A full-screen ad covers the screen: games that read raw touches ignore them meanwhile.
  static bool FullScreenAdShowing();

  // ---- fields, in declaration order
  engine::DateTime opnAdTimeOutDateTime{};  // never read: the stored values are read afresh
  engine::DateTime opnAdCanShowDateTime{};
  static constexpr std::string_view OPN_AD_TIME_OUT_DATE_TIME = Keys::OPN_AD_TIME_OUT_DATE_TIME;
  static constexpr std::string_view OPN_AD_CAN_SHOW_DATE_TIME = Keys::OPN_AD_CAN_SHOW_DATE_TIME;
  bool hasAddOpnEventListener = false;
  engine::DateTime homBnrAdCodeExpireDateTime{};
  engine::DateTime gamBnrAdCodeExpireDateTime{};
  int32_t homBnrWidth = 0, homBnrHeight = 0;
  bool homBnrAdLoaded = false, homBnrAdFirstShowed = false, homBnrAdRemoved = false,
       homBnrAdRemovedByClosedBtn = false;
  int32_t gamBnrWidth = 0, gamBnrHeight = 0;
  bool gamBnrAdLoaded = false, gamBnrAdFirstShowed = false, gamBnrAdRemoved = false,
       gamBnrAdRemovedByClosedBtn = false;
  bool hasAddBnrEventListener = false;
  bool hasAddIntEventListener = false;
  int32_t requestIntAdTimes = 0;
  static constexpr std::string_view INT_AD_TIME_OUT_DATE_TIME = Keys::INT_AD_TIME_OUT_DATE_TIME;
  static constexpr std::string_view INT_AD_CAN_SHOW_DATE_TIME = Keys::INT_AD_CAN_SHOW_DATE_TIME;
  bool rwdAdIsLoading = false;
  static constexpr std::string_view RWD_AD_TIME_OUT_DATE_TIME = Keys::RWD_AD_TIME_OUT_DATE_TIME;
  int32_t requestRwdAdTimes = 0;
  bool hasAddRwdEventListener = false;
  int64_t adTimeout = 3600;  // seconds a loaded full-screen ad stays fresh
  bool hasInitSDK = false;
  // An interstitial request (with its retry) is in flight; lets the stale check reload one
  // whose two attempts both failed.
  bool intAdIsLoading = false;

  // The SDK: makeNetwork's unless one was set before Awake.
  std::unique_ptr<engine::ads::IAdNetwork> network;

  // Rewarded and interstitial retry once, 5 s after a failure; the first interstitial load
  // waits IntAdRate minus this lead.
  static constexpr float kRetrySeconds = 5;
  static constexpr float kFirstRwdLoadSeconds = 3;
  static constexpr int kIntLoadLeadSeconds = 5;
  static constexpr int kCrossPushSeconds = 60;
  static constexpr int kOpnFetchTimeoutMs = 5000;

  // ---- called by the facade (IAdAdapter) and the broadcast
  void MsgInitSDK();
  void MsgShowHomBnrAd(bool isNewRequest) override;
  void MsgHideHomBnrAd() override;
  void MsgShowGamBnrAd(bool isNewRequest) override;
  void MsgHideGamBnrAd() override;
  void MsgShowIntAd() override;
  void MsgLoadRwdAd() override;
  void MsgShowRwdAd() override;
  void MsgCheckAds() override;

  // ---- called by the SDK
  void initSuccess() override;
  void initFail(const std::string& msg) override;

  // ---- called by the engine (the app) on focus changes
  void OnApplicationFocus(bool hasFocus);

  // ---- steps (public for tests and tools)
  void TryShowOpnAd();
  void LoadOpnAd();
  void ShowOpnAd();
  void LoadRwdAd();
  void LoadIntAd();
  bool IfCanShowIntAd();
  void ShowIntAd();
  void CheckAdsTimeOut();
  void LoadHomBnrAd();
  void LoadGamBnrAd();
  void FirstShowHomBnrAd();
  void FirstShowGamBnrAd();
  void ReshowHomBnrAd();
  void ReshowGamBnrAd();
  void RemoveHomBnrAd();
  void RemoveGamBnrAd();

  // The push rule: the key becomes the later of its stored value and now + seconds.
  void PushDateTime(std::string_view key, int64_t seconds);

  // Banner geometry for a screen of w x h pixels.
  struct BannerSize {
    int32_t width = 0, height = 0;
  };
  static BannerSize HomBannerSize(int32_t screenW, int32_t screenH);
  static BannerSize GamBannerSize(int32_t screenW, int32_t screenH);
  static engine::ads::PixelRect BannerRect(KV_AdServices::AdPlacement placement, int32_t screenW, int32_t screenH,
                                           int32_t w, int32_t h);

  ~KV_Ads() override;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // A turned screen: a shown banner moves to its place on the new screen now, a hidden one
  // when it is shown again.
  void PlaceBanner(bool hom);
  engine::Vec2 bannerScreen_{};
  bool homBnrShown_ = false, gamBnrShown_ = false;
  bool homBnrMoved_ = false, gamBnrMoved_ = false;  // placed for an earlier screen size
  // Which banner an event concerns.
  enum class Bnr { Hom, Gam, None };
  Bnr BannerOf(const std::string& placementId) const;
  void AddOpnEventListeners();
  void AddRwdEventListeners();
  void AddIntEventListeners();
  void AddBnrEventListeners();
  void ShowBanner(Bnr which, bool isNewRequest);
  void OnBnrLoad(Bnr which);
  void OnBnrLoadFail(Bnr which, const std::string& error);
  void OnBnrAutoRefresh(Bnr which);
  void OnBnrAutoRefreshFail(Bnr which);
  void OnBnrImpress(Bnr which);
  void OnBnrClick(Bnr which);
  void OnBnrClosedByUser(Bnr which, bool byButton);
  void Delay(float seconds, void (KV_Ads::*step)());
  engine::DateTime Now() const;
  void Unregister();

  int initToken_ = 0;
};
