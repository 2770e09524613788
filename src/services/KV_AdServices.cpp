/*
 * Forwards the screens' ad requests to the one registered adapter and drops them when there is
 * none. Banner calls also wait for hasInitAdsSDK, which the adapter raises, but the wish to show
 * is noted first so the adapter can act on it later. One instance serves at a time, and it is also
 * the source behind RewardedVideo.
 */
#include "services/KV_AdServices.h"

#include "engine/Messages.h"
#include "services/KV_SocialServices.h"

void KV_AdServices::Awake() {
  if (!instance) {
    instance = this;
    RewardedVideo::source = this;
    node()->DontDestroyOnLoad();
  } else if (instance != this) {
    // A second services object (a scene that carries one again): the first one serves.
    node()->Destroy();
  }
  world().SetTargetFrameRate(60);
  world().SetTimeScale(1);
  // An adapter that registered before this point is kept. Otherwise the first component on the
  // node that implements IAdAdapter is taken.
  if (!ads)
    for (auto& c : node()->components())
      if (auto* adapter = dynamic_cast<IAdAdapter*>(c.get())) {
        ads = adapter;
        break;
      }
  if (instance == this) completedToken_ = rwdAdCompletedEvent.Subscribe([this] { rwdAdCompleted = true; });
}

void KV_AdServices::OnDestroy() {
  if (completedToken_) rwdAdCompletedEvent.Unsubscribe(completedToken_);
  completedToken_ = 0;
  if (instance == this) {
    instance = nullptr;
    RewardedVideo::source = nullptr;
  }
  ads = nullptr;
}

// After OnDestroy the token is 0 and instance no longer points here, so nothing is released twice.
KV_AdServices::~KV_AdServices() {
  if (completedToken_) rwdAdCompletedEvent.Unsubscribe(completedToken_);
  if (instance == this) {
    instance = nullptr;
    RewardedVideo::source = nullptr;
  }
}

void KV_AdServices::RegisterAdapter(IAdAdapter* adapter) { ads = adapter; }

void KV_AdServices::UnregisterAdapter(IAdAdapter* adapter) {
  if (ads == adapter) ads = nullptr;
}

void KV_AdServices::InitSDK() {
  // Guarded by the SDK's success only: every call before it restarts all receivers.
  if (hasInitAdsSDK) return;
  engine::Messages::Send(kMsgInitSDK);
}

void KV_AdServices::ShowHomBnrAd(bool isNewRequest) {
  // Set ahead of the check, so a request made before the SDK is up is remembered.
  homBnrAdCanShow = true;
  if (hasInitAdsSDK && ads) ads->MsgShowHomBnrAd(isNewRequest);
}

void KV_AdServices::HideHomBnrAd() {
  homBnrAdCanShow = false;
  if (hasInitAdsSDK && ads) ads->MsgHideHomBnrAd();
}

void KV_AdServices::ShowGamBnrAd(bool isNewRequest) {
  gamBnrAdCanShow = true;
  if (hasInitAdsSDK && ads) ads->MsgShowGamBnrAd(isNewRequest);
}

void KV_AdServices::HideGamBnrAd() {
  gamBnrAdCanShow = false;
  if (hasInitAdsSDK && ads) ads->MsgHideGamBnrAd();
}

void KV_AdServices::ShowIntAd() {
  if (ads) ads->MsgShowIntAd();
}

bool KV_AdServices::HasRwdAd() {
  // A miss asks for a load and reads the flag again, so the answer is usually false now and true
  // on a later call.
  if (rwdAdLoaded) return true;
  if (ads) ads->MsgLoadRwdAd();
  return rwdAdLoaded;
}

void KV_AdServices::ShowRwdAd() {
  if (rwdAdLoaded && ads) ads->MsgShowRwdAd();
}

void KV_AdServices::MsgCheckRequestAds() {
  if (ads) ads->MsgCheckAds();
}

bool KV_AdServices::HasRwdAdSafe() { return instance && instance->HasRwdAd(); }

void KV_AdServices::ShowRwdAdSafe() {
  if (instance) instance->ShowRwdAd();
}

engine::Node* CreateServicesObject(engine::World& world, const std::function<void(engine::Node&)>& addMore) {
  // addMore is not run in this case.
  if (KV_AdServices::instance) return KV_AdServices::instance->node();
  engine::Prefab prefab{"Services", [&addMore](engine::Node& n) {
                          n.AddComponent<KV_AdServices>();
                          n.AddComponent<KV_SocialServices>();
                          if (addMore) addMore(n);
                        }};
  engine::Node* node = world.Instantiate(prefab);
  // The prompts made under it fill the canvas and draw above the screens.
  node->size = world.canvasSize();
  node->sortingOrder = 900;
  return node;
}
