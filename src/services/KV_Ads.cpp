#include "services/KV_Ads.h"

#include <algorithm>

#include "core/GameData.h"
#include "engine/Messages.h"
#include "engine/Store.h"
#include "engine/World.h"
#include "engine/Log.h"
#include "services/GameConfig.h"
#include "services/KV_GameAnalytics.h"
#include "services/PrivacyConsent.h"
#include "services/KV_SocialServices.h"
#include "services/MyDebug.h"
#include "ui/MyUtility.h"

using engine::analytics::AdAction;
using engine::analytics::AdType;
using KV_Utility::MyDebug;

namespace {

engine::ISaveFileStore& Save() { return engine::SaveFile::Store(); }
// Null when no services object exists, so callers check it at each use.
KV_AdServices* Facade() { return KV_AdServices::instance; }
const GameConfig::AdIds& Ids() { return GameConfig::Ids(); }

// These names go into the analytics events only. The network is addressed by the placement ids
// from Ids().
constexpr const char* kHomBnrPlacement = "hom_bnr";
constexpr const char* kGamBnrPlacement = "gam_bnr";
constexpr const char* kIntPlacement = "int_default";
constexpr const char* kOpnPlacement = "opn_default";

// Looked up when an event is reported, so the report carries the placement set at that moment.
const char* RwdPlacementName() { return GameData::AdPlacementName(GameData::RwdPlacement); }

}  // namespace

// ---------------------------------------------------------------- lifecycle

KV_Ads* KV_Ads::AddTo(engine::Node& services) {
  if (auto* existing = services.GetComponent<KV_Ads>()) return existing;
  return services.AddComponent<KV_Ads>();
}

void KV_Ads::NotifyApplicationFocus(bool hasFocus) {
  if (instance) instance->OnApplicationFocus(hasFocus);
}

bool KV_Ads::FullScreenAdShowing() { return instance && instance->network && instance->network->IsShowingFullScreen(); }

void KV_Ads::Awake() {
  if (instance && instance != this) return;  // a later copy stays silent; its object goes away
  instance = this;
  // A network that was set beforehand is kept, and the factory is asked only when there is none.
  if (!network && makeNetwork) network = makeNetwork(world());
  if (!network) engine::Log::Error("KV_Ads: no ad network was chosen");
  initToken_ = engine::Messages::Register(KV_AdServices::kMsgInitSDK, [this] { MsgInitSDK(); });
  // Only a facade on the same node is told. If it awakes after this component, it finds the
  // adapter itself by searching its node.
  if (KV_AdServices* f = Facade(); f && f->node() == node()) f->RegisterAdapter(this);
}

// Runs from both OnDestroy and the destructor. The zeroed token and the cleared instance turn the
// second run into a no-op, and a copy that never became the instance leaves the facade alone.
void KV_Ads::Unregister() {
  if (initToken_) engine::Messages::Unregister(initToken_);
  initToken_ = 0;
  if (instance == this) {
    instance = nullptr;
    if (KV_AdServices* f = Facade()) f->UnregisterAdapter(this);
  }
}

void KV_Ads::OnDestroy() { Unregister(); }

KV_Ads::~KV_Ads() { Unregister(); }

engine::DateTime KV_Ads::Now() const { return world().Now(); }

void KV_Ads::Delay(float seconds, void (KV_Ads::*step)()) {
  // A negative wait becomes 0, for example when IntAdRate is smaller than kIntLoadLeadSeconds.
  KV_Utility::MyUtility::DelayToDo(this, [this, step] { (this->*step)(); }, std::max(0.f, seconds));
}

// Moves a stored date later but never earlier. With a stored date 60 seconds ahead, a push of 30
// leaves it at 60 and a push of 90 moves it to 90. A missing date becomes the new one.
void KV_Ads::PushDateTime(std::string_view key, int64_t seconds) {
  const engine::DateTime t = Now().AddSeconds(seconds);
  const engine::DateTime stored = Save().GetDateTime(key, t);
  Save().SetDateTime(key, std::max(t, stored));
}

// ---------------------------------------------------------------- start-up

void KV_Ads::MsgInitSDK() {
  // The ad SDK never starts before the player accepted the privacy terms.
  if (!PrivacyConsent::Given()) return;
  MyDebug::Log("(TopOnAds)=>MsgInitSDK()");
  GameConfig::EnsureLoaded();
  network->ShowConsentDialog([] { MyDebug::Log("(TopOnAds)=>consent dialog dismissed"); });
  network->SetChannel(GameConfig::ChannelName(GameConfig::CurChannel));
  network->SetDebugLog(GameConfig::DebugMode);
  network->Init(Ids().appId, Ids().appKey, this);
}

void KV_Ads::initSuccess() {
  // The facade's flag is raised on every success, since initFail may have lowered it in between,
  // while the start-up steps run once. hasInitSDK has to be set before TryShowOpnAd, which returns
  // at once without it.
  const bool first = !hasInitSDK;
  hasInitSDK = true;
  if (KV_AdServices* f = Facade()) f->hasInitAdsSDK = true;
  MyDebug::Log("(TopOnAds)=>initSuccess()");
  // A second success (a repeated broadcast) must not schedule the first loads twice.
  if (!first) return;
  TryShowOpnAd();
  Delay(kFirstRwdLoadSeconds, &KV_Ads::LoadRwdAd);
  // The load starts kIntLoadLeadSeconds before a full IntAdRate has passed, to leave time for the
  // ad to arrive.
  Delay(static_cast<float>(GameConfig::IntAdRate - kIntLoadLeadSeconds), &KV_Ads::LoadIntAd);
}

void KV_Ads::initFail(const std::string& msg) {
  // Only the facade's flag falls. hasInitSDK keeps its value, so if no init has succeeded yet, the
  // next MsgCheckAds tries again.
  if (KV_AdServices* f = Facade()) f->hasInitAdsSDK = false;
  MyDebug::Log("(TopOnAds)=>initFail(): " + msg);
}

void KV_Ads::MsgCheckAds() {
  // Before the first success this check doubles as a retry of the init.
  if (!hasInitSDK) {
    MsgInitSDK();
    return;
  }
  if (KV_AdServices* f = Facade()) {
    // Passing true marks a new request, which ShowBanner needs in order to reload a banner the
    // user closed under ShowAfterNewRequest. Banners destroyed on focus loss are loaded again here
    // as well.
    if (f->homBnrAdCanShow) f->ShowHomBnrAd(true);
    if (f->gamBnrAdCanShow) f->ShowGamBnrAd(true);
  }
  CheckAdsTimeOut();
}

void KV_Ads::OnApplicationFocus(bool hasFocus) {
  MyDebug::Log(std::string("(TopOnAds)=>OnApplicationFocus(") + (hasFocus ? "True" : "False") + ")");
  if (!hasInitSDK) return;
  if (hasFocus) {
    TryShowOpnAd();
    MsgCheckAds();
  } else {
    // The banners are destroyed rather than hidden, but the may-show flags of the facade stay, and
    // MsgCheckAds uses them to bring the banners back when focus returns.
    RemoveHomBnrAd();
    RemoveGamBnrAd();
  }
}

// ---------------------------------------------------------------- app-open ad

void KV_Ads::AddOpnEventListeners() {
  // Without this guard every further attempt would subscribe again, and one event would then be
  // handled several times. The other formats use the same pattern.
  if (hasAddOpnEventListener) return;
  hasAddOpnEventListener = true;
  auto& ev = network->appOpen;
  ev.onLoaded.Subscribe([this](const engine::ads::AdEvent& e) {
    MyDebug::Log("(TopOnAds)=>OnSplashAdAdLoad()");
    // An ad that arrives after the fetch timeout is not shown, as the player has moved on. Its
    // expiry date is stored so that a later TryShowOpnAd can use it. One that arrives in time is
    // shown at once.
    if (e.afterTimeout)
      Save().SetDateTime(OPN_AD_TIME_OUT_DATE_TIME, Now().AddSeconds(adTimeout));
    else
      ShowOpnAd();
  });
  ev.onLoadTimeout.Subscribe([](const engine::ads::AdEvent&) { MyDebug::Log("(TopOnAds)=>OnSplashAdLoadTimeout()"); });
  ev.onLoadFailed.Subscribe(
      [](const engine::ads::AdEvent& e) { MyDebug::Log("(TopOnAds)=>OnSplashAdLoadFailed()" + e.error); });
  ev.onClosed.Subscribe([](const engine::ads::AdEvent&) { MyDebug::Log("(TopOnAds)=>OnSplashAdClose()"); });
}

void KV_Ads::TryShowOpnAd() {
  if (!hasInitSDK) return;
  AddOpnEventListeners();
  const engine::DateTime now = Now();
  // A missing date falls back to OpnAdRate seconds from now, which counts as too early.
  if (now < Save().GetDateTime(OPN_AD_CAN_SHOW_DATE_TIME, now.AddSeconds(GameConfig::OpnAdRate))) return;
  // A missing expiry date falls back to a time still ahead, so a ready ad without one counts as
  // fresh. When a load is started instead, the loaded event does the showing.
  if (network->IsAppOpenReady(Ids().opnPlacementId) &&
      now < Save().GetDateTime(OPN_AD_TIME_OUT_DATE_TIME, now.AddSeconds(adTimeout)))
    ShowOpnAd();
  else
    LoadOpnAd();
}

void KV_Ads::LoadOpnAd() { network->LoadAppOpen(Ids().opnPlacementId, {}, kOpnFetchTimeoutMs, ""); }

void KV_Ads::ShowOpnAd() {
  if (!network->IsAppOpenReady(Ids().opnPlacementId)) return;
  network->ShowAppOpen(Ids().opnPlacementId, {});
  // The ad's own next showing waits OpnAdRate seconds, and the interstitial is held back for
  // kCrossPushSeconds so that two full-screen ads do not follow closely. PushDateTime keeps a
  // longer wait that is already stored.
  PushDateTime(OPN_AD_CAN_SHOW_DATE_TIME, GameConfig::OpnAdRate);
  PushDateTime(INT_AD_CAN_SHOW_DATE_TIME, kCrossPushSeconds);
  KV_GameAnalytics::NewAdEvent(AdAction::Show, AdType::AppOpen, kOpnPlacement);
}

// ---------------------------------------------------------------- rewarded video

void KV_Ads::AddRwdEventListeners() {
  if (hasAddRwdEventListener) return;
  hasAddRwdEventListener = true;
  auto& ev = network->rewarded;
  ev.onLoaded.Subscribe([this](const engine::ads::AdEvent&) {
    MyDebug::Log("(TopOnAds)=>OnRwdAdLoad()");
    if (KV_AdServices* f = Facade()) f->rwdAdLoaded = true;
    rwdAdIsLoading = false;
    // The freshness period runs from the load, and both LoadRwdAd and CheckAdsTimeOut compare
    // against this date.
    Save().SetDateTime(RWD_AD_TIME_OUT_DATE_TIME, Now().AddSeconds(adTimeout));
    requestRwdAdTimes = 0;
  });
  ev.onLoadFailed.Subscribe([this](const engine::ads::AdEvent& e) {
    MyDebug::Log("(TopOnAds)=>OnRwdAdLoadFail()" + e.error);
    if (KV_AdServices* f = Facade()) f->rwdAdLoaded = false;
    // The counter already includes the attempt that failed. After the first failure it is 1 and a
    // retry is scheduled; after the second it is 2 and the round ends. If it is not reset, a later
    // MsgLoadRwdAd raises it to 3 and so gets a single attempt.
    if (requestRwdAdTimes < 2)
      Delay(kRetrySeconds, &KV_Ads::LoadRwdAd);  // still counts as in flight
    else
      rwdAdIsLoading = false;
  });
  ev.onVideoStart.Subscribe([](const engine::ads::AdEvent&) {
    MyDebug::Log("(TopOnAds)=>OnRwdAdVideoStartEvent()");
    KV_GameAnalytics::NewAdEvent(AdAction::Show, AdType::RewardedVideo, RwdPlacementName());
  });
  ev.onVideoEnd.Subscribe([this](const engine::ads::AdEvent&) {
    MyDebug::Log("(TopOnAds)=>OnRwdAdVideoEndEvent()");
    // Pushed at the end of the video, so the wait is measured from when the player has finished
    // watching.
    PushDateTime(INT_AD_CAN_SHOW_DATE_TIME, kCrossPushSeconds);
    PushDateTime(OPN_AD_CAN_SHOW_DATE_TIME, kCrossPushSeconds);
  });
  ev.onClicked.Subscribe([](const engine::ads::AdEvent&) {
    MyDebug::Log("(TopOnAds)=>OnRwdAdClickEvent()");
    KV_GameAnalytics::NewAdEvent(AdAction::Clicked, AdType::RewardedVideo, RwdPlacementName());
  });
  ev.onReward.Subscribe([](const engine::ads::AdEvent&) {
    MyDebug::Log("(TopOnAds)=>OnRwdCompletedEvent()");
    KV_AdServices::rwdAdCompletedEvent.Invoke();
    KV_GameAnalytics::NewAdEvent(AdAction::RewardReceived, AdType::RewardedVideo, RwdPlacementName());
  });
  ev.onClosed.Subscribe([this](const engine::ads::AdEvent&) {
    MyDebug::Log("(TopOnAds)=>OnRwdAdVideoClosedEvent()");
    KV_AdServices::rwdAdClosedEvent.Invoke();
    if (KV_AdServices* f = Facade()) f->rwdAdLoaded = false;
    // The reset gives the replacement video a full round of two attempts.
    requestRwdAdTimes = 0;
    LoadRwdAd();
  });
}

void KV_Ads::LoadRwdAd() {
  AddRwdEventListeners();
  const engine::DateTime now = Now();
  if (network->IsRewardedReady(Ids().rwdPlacementId) &&
      now < Save().GetDateTime(RWD_AD_TIME_OUT_DATE_TIME, now.AddSeconds(adTimeout)))
    return;  // the loaded video is still fresh
  MyDebug::Log("(TopOnAds)=>LoadRwdAd()");
  // The flag and the counter are set before the call, so that a failure reported during it already
  // finds this attempt counted.
  rwdAdIsLoading = true;
  ++requestRwdAdTimes;
  network->LoadRewarded(Ids().rwdPlacementId, {});
}

void KV_Ads::MsgLoadRwdAd() {
  MyDebug::Log("(TopOnAds)=>MsgLoadRwdAd()");
  // The flag stays up during the wait before a retry, so repeated HasRwdAd calls do not start
  // parallel loads.
  if (!rwdAdIsLoading) LoadRwdAd();
}

void KV_Ads::MsgShowRwdAd() {
  MyDebug::Log("(TopOnAds)=>MsgShowRwdAd()");
  // No readiness test is made here. The facade calls this only while rwdAdLoaded is true.
  network->ShowRewarded(Ids().rwdPlacementId);
}

// ---------------------------------------------------------------- interstitial

void KV_Ads::AddIntEventListeners() {
  if (hasAddIntEventListener) return;
  hasAddIntEventListener = true;
  auto& ev = network->interstitial;
  ev.onLoaded.Subscribe([this](const engine::ads::AdEvent&) {
    MyDebug::Log("(TopOnAds)=>OnIntAdLoad()");
    Save().SetDateTime(INT_AD_TIME_OUT_DATE_TIME, Now().AddSeconds(adTimeout));
    requestIntAdTimes = 0;
    intAdIsLoading = false;
  });
  ev.onLoadFailed.Subscribe([this](const engine::ads::AdEvent& e) {
    MyDebug::Log("(TopOnAds)=>OnIntAdLoadFail()" + e.error);
    // The same two-attempt limit as for the rewarded video, with the loading flag kept up while a
    // retry is waiting.
    if (requestIntAdTimes < 2)
      Delay(kRetrySeconds, &KV_Ads::LoadIntAd);
    else
      intAdIsLoading = false;
  });
  ev.onShown.Subscribe([](const engine::ads::AdEvent&) {
    MyDebug::Log("(TopOnAds)=>OnIntAdShow()");
    KV_GameAnalytics::NewAdEvent(AdAction::Show, AdType::Interstitial, kIntPlacement);
  });
  ev.onClicked.Subscribe([](const engine::ads::AdEvent&) {
    MyDebug::Log("(TopOnAds)=>OnIntAdClick()");
    KV_GameAnalytics::NewAdEvent(AdAction::Clicked, AdType::Interstitial, kIntPlacement);
  });
  ev.onShowFailed.Subscribe([](const engine::ads::AdEvent&) { MyDebug::Log("(TopOnAds)=>OnIntAdShowFail()"); });
  ev.onVideoEnd.Subscribe(
      [](const engine::ads::AdEvent&) { MyDebug::Log("(TopOnAds)=>EndFullScreenAdVideoPlayback()"); });
  ev.onClosed.Subscribe([this](const engine::ads::AdEvent&) {
    requestIntAdTimes = 0;
    // The next load is timed from the close to arrive shortly before the wait set below ends,
    // again kIntLoadLeadSeconds ahead.
    Delay(static_cast<float>(GameConfig::IntAdRate - kIntLoadLeadSeconds), &KV_Ads::LoadIntAd);
    MyDebug::Log("(TopOnAds)=>OnIntAdClose()");
    PushDateTime(INT_AD_CAN_SHOW_DATE_TIME, GameConfig::IntAdRate);
    PushDateTime(OPN_AD_CAN_SHOW_DATE_TIME, kCrossPushSeconds);
  });
}

void KV_Ads::LoadIntAd() {
  AddIntEventListeners();
  const engine::DateTime now = Now();
  // A ready ad is replaced only once its stored date has passed. This also lets a delayed load do
  // nothing when a fresh ad is already there.
  if (network->IsInterstitialReady(Ids().intPlacementId) &&
      now < Save().GetDateTime(INT_AD_TIME_OUT_DATE_TIME, now.AddSeconds(adTimeout)))
    return;
  MyDebug::Log("(TopOnAds)=>LoadIntAd()");
  ++requestIntAdTimes;
  intAdIsLoading = true;
  network->LoadInterstitial(Ids().intPlacementId, {});
}

void KV_Ads::MsgShowIntAd() {
  // The request is dropped, not postponed, while the review prompt is on screen.
  if (KV_SocialServices::instance && KV_SocialServices::instance->isShowingReviewUi) return;
  MyDebug::Log("(TopOnAds)=>MsgShowIntAd()");
  if (IfCanShowIntAd()) ShowIntAd();
}

bool KV_Ads::IfCanShowIntAd() {
  const engine::DateTime now = Now();
  // Both conditions must hold: an ad is ready and the stored wait is strictly over. A missing date
  // falls back to IntAdRate seconds from now, which makes the answer false.
  return network->IsInterstitialReady(Ids().intPlacementId) &&
         now > Save().GetDateTime(INT_AD_CAN_SHOW_DATE_TIME, now.AddSeconds(GameConfig::IntAdRate));
}

void KV_Ads::ShowIntAd() {
  if (!network->IsInterstitialReady(Ids().intPlacementId)) return;
  MyDebug::Log("(TopOnAds)=>ShowIntAd()");
  network->ShowInterstitial(Ids().intPlacementId, {});
}

// ---------------------------------------------------------------- stale ads

void KV_Ads::CheckAdsTimeOut() {
  const engine::DateTime now = Now();
  const bool rwdReady = network->IsRewardedReady(Ids().rwdPlacementId);
  // A rewarded video is asked for again when none is ready and none is in flight, or when the
  // ready one has passed its date. Resetting the counter allows two new attempts.
  if ((!rwdAdIsLoading && !rwdReady) ||
      (rwdReady && now > Save().GetDateTime(RWD_AD_TIME_OUT_DATE_TIME, now.AddSeconds(adTimeout)))) {
    requestRwdAdTimes = 0;
    LoadRwdAd();
  }
  const bool intReady = network->IsInterstitialReady(Ids().intPlacementId);
  // Being not ready is no reason to load by itself, because a load may still be waiting on its
  // timer.
  const bool intStale = intReady && now > Save().GetDateTime(INT_AD_TIME_OUT_DATE_TIME, now.AddSeconds(adTimeout));
  // An interstitial whose attempts all failed would otherwise never be asked for again in
  // this run (only a close schedules the next load).
  const bool intGaveUp = !intReady && !intAdIsLoading && requestIntAdTimes >= 2;
  if (intStale || intGaveUp) {
    requestIntAdTimes = 0;
    LoadIntAd();
  }
}

// ---------------------------------------------------------------- banners

KV_Ads::BannerSize KV_Ads::HomBannerSize(int32_t w, int32_t h) {
  // Portrait and square screens use the full width and a quarter of it as height: 1080 wide gives
  // 1080 x 270. Landscape takes a fifth of the height and a width 6.4 times that: 1920 x 1080
  // gives 1382 x 216, fractions being cut off.
  if (h >= w) return {w, w * 75 / 300};
  const int32_t height = h / 5;
  return {height * 640 / 100, height};
}

KV_Ads::BannerSize KV_Ads::GamBannerSize(int32_t w, int32_t h) {
  // Flatter than the other banner. A portrait width of 1080 gives 1080 x 168, and a landscape
  // screen of 1920 x 1080 gives 1152 x 180.
  if (h >= w) return {w, w * 100 / 640};
  const int32_t height = h / 6;
  return {height * 640 / 100, height};
}

engine::ads::PixelRect KV_Ads::BannerRect(KV_AdServices::AdPlacement placement, int32_t W, int32_t H, int32_t w,
                                          int32_t h) {
  using P = KV_AdServices::AdPlacement;
  // Half of the space left over: a 1382 wide banner on a 1920 wide screen starts at 269. Vertical
  // positions count down from the top edge, so the bottom placements start at H - h. The default
  // branch serves BottomMiddle.
  const int32_t middle = static_cast<int32_t>((W - w) * 0.5);
  switch (placement) {
    case P::TopLeft: return {0, 0, w, h};
    case P::TopMiddle: return {middle, 0, w, h};
    case P::BottomLeft: return {0, H - h, w, h};
    default: return {middle, H - h, w, h};
  }
}

// Both banners share one set of network events, and the placement id is what tells them apart.
// Events for another id give None, which the handlers ignore.
KV_Ads::Bnr KV_Ads::BannerOf(const std::string& id) const {
  if (id == Ids().homBnrPlacementId) return Bnr::Hom;
  if (id == Ids().gamBnrPlacementId) return Bnr::Gam;
  return Bnr::None;
}

void KV_Ads::AddBnrEventListeners() {
  if (hasAddBnrEventListener) return;
  hasAddBnrEventListener = true;
  auto& ev = network->banner;
  using E = const engine::ads::AdEvent&;
  ev.onLoaded.Subscribe([this](E e) { OnBnrLoad(BannerOf(e.placementId)); });
  ev.onLoadFailed.Subscribe([this](E e) { OnBnrLoadFail(BannerOf(e.placementId), e.error); });
  ev.onImpression.Subscribe([this](E e) { OnBnrImpress(BannerOf(e.placementId)); });
  ev.onRefresh.Subscribe([this](E e) { OnBnrAutoRefresh(BannerOf(e.placementId)); });
  ev.onRefreshFailed.Subscribe([this](E e) { OnBnrAutoRefreshFail(BannerOf(e.placementId)); });
  ev.onClicked.Subscribe([this](E e) { OnBnrClick(BannerOf(e.placementId)); });
  ev.onCloseButtonTapped.Subscribe([this](E e) { OnBnrClosedByUser(BannerOf(e.placementId), true); });
  ev.onClosed.Subscribe([this](E e) { OnBnrClosedByUser(BannerOf(e.placementId), false); });
}

void KV_Ads::LoadHomBnrAd() {
  MyDebug::Log("(TopOnAds)=>LoadHomBnrAd()");
  // Clearing both flags sends the next showing through FirstShowHomBnrAd, which passes a
  // rectangle.
  homBnrAdLoaded = false;
  homBnrAdFirstShowed = false;
  AddBnrEventListeners();
  const engine::Vec2 screen = world().screenSize();
  const BannerSize size = HomBannerSize(static_cast<int32_t>(screen.x), static_cast<int32_t>(screen.y));
  // Kept so that the rectangle of the first showing has the size that was requested here.
  homBnrWidth = size.width;
  homBnrHeight = size.height;
  engine::ads::Extras extras{
      {engine::ads::kBannerWidth, std::to_string(homBnrWidth)},
      {engine::ads::kBannerHeight, std::to_string(homBnrHeight)},
      {engine::ads::kInlineAdaptiveWidth, std::to_string(homBnrWidth)},
      {engine::ads::kInlineAdaptiveOrientation,
       world().landscape() ? engine::ads::kOrientationLandscape : engine::ads::kOrientationPortrait}};
  network->LoadBanner(Ids().homBnrPlacementId, extras);
}

void KV_Ads::LoadGamBnrAd() {
  MyDebug::Log("(TopOnAds)=>LoadGamBnrAd()");
  gamBnrAdLoaded = false;
  gamBnrAdFirstShowed = false;
  AddBnrEventListeners();
  const engine::Vec2 screen = world().screenSize();
  const BannerSize size = GamBannerSize(static_cast<int32_t>(screen.x), static_cast<int32_t>(screen.y));
  gamBnrWidth = size.width;
  gamBnrHeight = size.height;
  network->LoadBanner(Ids().gamBnrPlacementId, {{engine::ads::kBannerWidth, std::to_string(gamBnrWidth)},
                                                {engine::ads::kBannerHeight, std::to_string(gamBnrHeight)}});
}

void KV_Ads::FirstShowHomBnrAd() {
  MyDebug::Log("(TopOnAds)=>FirstShowHomBnrAd");
  const engine::Vec2 screen = world().screenSize();
  KV_AdServices* f = Facade();
  // Without a facade the placement is the same one its field starts with.
  auto placement = f ? f->curHomBnrAdPlacement : KV_AdServices::AdPlacement::BottomMiddle;
  network->ShowBanner(Ids().homBnrPlacementId, BannerRect(placement, static_cast<int32_t>(screen.x),
                                                          static_cast<int32_t>(screen.y), homBnrWidth, homBnrHeight));
  homBnrAdFirstShowed = true;
  homBnrShown_ = true;
  // Remembers the screen size this position was computed for. Update compares against it to notice
  // a rotation or resize.
  bannerScreen_ = screen;
}

void KV_Ads::FirstShowGamBnrAd() {
  MyDebug::Log("(TopOnAds)=>FirstShowGamBnrAd()");
  const engine::Vec2 screen = world().screenSize();
  KV_AdServices* f = Facade();
  auto placement = f ? f->curGamBnrAdPlacement : KV_AdServices::AdPlacement::TopLeft;
  network->ShowBanner(Ids().gamBnrPlacementId, BannerRect(placement, static_cast<int32_t>(screen.x),
                                                          static_cast<int32_t>(screen.y), gamBnrWidth, gamBnrHeight));
  gamBnrAdFirstShowed = true;
  gamBnrShown_ = true;
  bannerScreen_ = screen;
}

void KV_Ads::ReshowHomBnrAd() {
  MyDebug::Log("(TopOnAds)=>ReshowHomBnrAd");
  homBnrShown_ = true;
  // After a screen change the old rectangle no longer fits, so the banner is placed anew.
  // Otherwise the network shows it where it was.
  if (homBnrMoved_) return PlaceBanner(true);
  network->ShowBanner(Ids().homBnrPlacementId);
}

void KV_Ads::ReshowGamBnrAd() {
  MyDebug::Log("(TopOnAds)=>ReshowGamBnrAd()");
  gamBnrShown_ = true;
  if (gamBnrMoved_) return PlaceBanner(false);
  network->ShowBanner(Ids().gamBnrPlacementId);
}

// Computes size and rectangle for the current screen and shows the banner there, without a new
// load. Clearing the moved mark lets later showings take the short path again.
void KV_Ads::PlaceBanner(bool hom) {
  const engine::Vec2 screen = world().screenSize();
  const auto w = static_cast<int32_t>(screen.x), h = static_cast<int32_t>(screen.y);
  const BannerSize size = hom ? HomBannerSize(w, h) : GamBannerSize(w, h);
  (hom ? homBnrWidth : gamBnrWidth) = size.width;
  (hom ? homBnrHeight : gamBnrHeight) = size.height;
  (hom ? homBnrMoved_ : gamBnrMoved_) = false;
  KV_AdServices* f = Facade();
  using P = KV_AdServices::AdPlacement;
  const P placement = hom ? (f ? f->curHomBnrAdPlacement : P::BottomMiddle) : (f ? f->curGamBnrAdPlacement : P::TopLeft);
  network->ShowBanner(hom ? Ids().homBnrPlacementId : Ids().gamBnrPlacementId,
                      BannerRect(placement, w, h, size.width, size.height));
}

void KV_Ads::Update() {
  const engine::Vec2 screen = world().screenSize();
  // A zero bannerScreen_ means that no banner has been shown yet, so there is nothing to move.
  if (bannerScreen_ == engine::Vec2{} || screen == bannerScreen_ || !network) return;
  bannerScreen_ = screen;
  // Marks the banners that already have a position. Visible ones move now and hidden ones at their
  // next reshow. If the screen turns while hom is visible and gam is hidden, hom is placed at once
  // and gam keeps its mark until ReshowGamBnrAd.
  homBnrMoved_ = homBnrAdFirstShowed;
  gamBnrMoved_ = gamBnrAdFirstShowed;
  if (homBnrMoved_ && homBnrShown_) PlaceBanner(true);
  if (gamBnrMoved_ && gamBnrShown_) PlaceBanner(false);
}

void KV_Ads::RemoveHomBnrAd() {
  MyDebug::Log("(TopOnAds)=>RemoveHomBnrAd");
  // Unlike hiding, this gives the banner up: the removed mark makes ShowBanner load a new one. It
  // does not touch the closed-by-button mark, since focus loss comes through here too.
  network->DestroyBanner(Ids().homBnrPlacementId);
  homBnrShown_ = false;
  homBnrAdLoaded = false;
  homBnrAdFirstShowed = false;
  homBnrAdRemoved = true;
}

void KV_Ads::RemoveGamBnrAd() {
  MyDebug::Log("(TopOnAds)=>RemoveGamBnrAd");
  network->DestroyBanner(Ids().gamBnrPlacementId);
  gamBnrShown_ = false;
  gamBnrAdLoaded = false;
  gamBnrAdFirstShowed = false;
  gamBnrAdRemoved = true;
}

void KV_Ads::ShowBanner(Bnr which, bool isNewRequest) {
  const bool hom = which == Bnr::Hom;
  const bool removedByClose = hom ? homBnrAdRemovedByClosedBtn : gamBnrAdRemovedByClosedBtn;
  // The rules of curBnrAdType apply only after the user closed this banner. A missing facade
  // counts as NotShowAfterClosed, and ShowAfterCodeTime refuses until the expiry date is reached.
  if (removedByClose) {
    KV_AdServices* f = Facade();
    using T = KV_AdServices::BnrAdType;
    switch (f ? f->curBnrAdType : T::NotShowAfterClosed) {
      case T::NotShowAfterClosed: return;
      case T::ShowAfterNewRequest:
        if (!isNewRequest) return;
        break;
      case T::ShowAfterCodeTime:
        if (Now() < (hom ? homBnrAdCodeExpireDateTime : gamBnrAdCodeExpireDateTime)) return;
        break;
      default: break;
    }
  }
  MyDebug::Log(std::string(hom ? "(TopOnAds)=>MsgShowHomBnrAd(" : "(TopOnAds)=>MsgShowGamBnrAd(") +
               (isNewRequest ? "true" : "false") + ")");
  auto load = [this, hom] { hom ? LoadHomBnrAd() : LoadGamBnrAd(); };
  // Only a load is started here, and OnBnrLoad shows the result if the banner is still wanted. One
  // the user closed needs a new request even after its waiting time has passed.
  if (hom ? homBnrAdRemoved : gamBnrAdRemoved) {
    if (isNewRequest || !removedByClose) load();
    return;
  }
  if (!(hom ? homBnrAdLoaded : gamBnrAdLoaded)) {
    load();
    return;
  }
  // The first showing after a load has to supply a rectangle, and later ones can rely on it.
  if (hom ? homBnrAdFirstShowed : gamBnrAdFirstShowed)
    hom ? ReshowHomBnrAd() : ReshowGamBnrAd();
  else
    hom ? FirstShowHomBnrAd() : FirstShowGamBnrAd();
}

void KV_Ads::MsgShowHomBnrAd(bool isNewRequest) { ShowBanner(Bnr::Hom, isNewRequest); }
void KV_Ads::MsgShowGamBnrAd(bool isNewRequest) { ShowBanner(Bnr::Gam, isNewRequest); }

void KV_Ads::MsgHideHomBnrAd() {
  MyDebug::Log("(TopOnAds)=>MsgHideHomBnrAd()");
  // The loaded and first-shown flags stay as they are, so the next request can show the same
  // banner without loading.
  homBnrShown_ = false;
  network->HideBanner(Ids().homBnrPlacementId);
}

void KV_Ads::MsgHideGamBnrAd() {
  MyDebug::Log("(TopOnAds)=>MsgHideGamBnrAd()");
  gamBnrShown_ = false;
  network->HideBanner(Ids().gamBnrPlacementId);
}

void KV_Ads::OnBnrLoad(Bnr which) {
  if (which == Bnr::None) return;
  const bool hom = which == Bnr::Hom;
  // A finished load clears both removal marks, which also ends the restrictions that followed a
  // close by the user.
  MyDebug::Log(hom ? "(TopOnAds)=>OnHomBnrAdLoad()" : "(TopOnAds)=>OnGamBnrAdLoad()");
  (hom ? homBnrAdRemoved : gamBnrAdRemoved) = false;
  (hom ? homBnrAdRemovedByClosedBtn : gamBnrAdRemovedByClosedBtn) = false;
  (hom ? homBnrAdLoaded : gamBnrAdLoaded) = true;
  KV_AdServices* f = Facade();
  // The screen may have hidden the banner while it was loading. It then stays loaded and waits for
  // the next request.
  if (!f || !(hom ? f->homBnrAdCanShow : f->gamBnrAdCanShow)) return;
  if (hom ? homBnrAdFirstShowed : gamBnrAdFirstShowed)
    hom ? ReshowHomBnrAd() : ReshowGamBnrAd();
  else
    hom ? FirstShowHomBnrAd() : FirstShowGamBnrAd();
}

void KV_Ads::OnBnrLoadFail(Bnr which, const std::string& error) {
  if (which == Bnr::None) return;
  const bool hom = which == Bnr::Hom;
  // No retry is scheduled. The next ShowBanner finds the banner not loaded and asks for it again.
  MyDebug::Log((hom ? "(TopOnAds)=>OnHomBnrAdLoadFail()" : "(TopOnAds)=>OnGamBnrAdLoadFail()") + error);
  (hom ? homBnrAdLoaded : gamBnrAdLoaded) = false;
}

void KV_Ads::OnBnrAutoRefresh(Bnr which) {
  if (which == Bnr::None) return;
  const bool hom = which == Bnr::Hom;
  MyDebug::Log(hom ? "(TopOnAds)=>OnHomBnrAdAutoRefresh" : "(TopOnAds)=>OnGamBnrAdAutoRefresh");
  (hom ? homBnrAdFirstShowed : gamBnrAdFirstShowed) = true;
}

void KV_Ads::OnBnrAutoRefreshFail(Bnr which) {
  if (which == Bnr::None) return;
  const bool hom = which == Bnr::Hom;
  // The lowered flag below makes the next request load a new banner instead of reshowing this one.
  MyDebug::Log(hom ? "(TopOnAds)=>OnHomBnrAdAutoRefreshFail" : "(TopOnAds)=>OnGamBnrAdAutoRefreshFail");
  (hom ? homBnrAdLoaded : gamBnrAdLoaded) = false;
}

void KV_Ads::OnBnrImpress(Bnr which) {
  if (which == Bnr::None) return;
  const bool hom = which == Bnr::Hom;
  MyDebug::Log(hom ? "(TopOnAds)=>OnHomBnrAdImpress()" : "(TopOnAds)=>OnGamBnrAdImpress()");
  KV_GameAnalytics::NewAdEvent(AdAction::Show, AdType::Banner, hom ? kHomBnrPlacement : kGamBnrPlacement);
}

void KV_Ads::OnBnrClick(Bnr which) {
  if (which == Bnr::None) return;
  const bool hom = which == Bnr::Hom;
  // A clicked banner counts as used up: it is marked as not loaded, so the next request fetches
  // another.
  MyDebug::Log(hom ? "(TopOnAds)=>OnHomBnrAdClick()" : "(TopOnAds)=>OnGamBnrAdClick()");
  (hom ? homBnrAdLoaded : gamBnrAdLoaded) = false;
  KV_GameAnalytics::NewAdEvent(AdAction::Clicked, AdType::Banner, hom ? kHomBnrPlacement : kGamBnrPlacement);
}

void KV_Ads::OnBnrClosedByUser(Bnr which, bool byButton) {
  if (which == Bnr::None) return;
  const bool hom = which == Bnr::Hom;
  if (hom)
    MyDebug::Log(byButton ? "(TopOnAds)=>OnHomBnrAdCloseButtonTapped()" : "(TopOnAds)=>OnHomBnrAdClosed()");
  else
    MyDebug::Log(byButton ? "(TopOnAds)=>OnGamBnrAdCloseButtonTapped()" : "(TopOnAds)=>OnGamBnrAdClosed()");
  // Removal comes first, then the mark that sets a user's close apart from a removal on focus
  // loss. The expiry date starts BnrAdRate seconds from now and matters only under
  // ShowAfterCodeTime. If both close events arrive for one banner, the second repeats these steps
  // and restarts the wait.
  hom ? RemoveHomBnrAd() : RemoveGamBnrAd();
  (hom ? homBnrAdRemovedByClosedBtn : gamBnrAdRemovedByClosedBtn) = true;
  (hom ? homBnrAdCodeExpireDateTime : gamBnrAdCodeExpireDateTime) = Now().AddSeconds(GameConfig::BnrAdRate);
}
