#include "services/KV_GameAnalytics.h"

#include "engine/Log.h"
#include "engine/Messages.h"
#include "engine/World.h"
#include "engine/analytics/RemoteConfigs.h"
#include "services/AnalyticsUpload.h"
#include "services/GameConfig.h"
#include "services/KV_AdServices.h"
#include "services/KV_MyAdServices.h"
#include "services/KV_UpdateServices.h"
#include "services/MyDebug.h"
#include "services/PrivacyConsent.h"
#include "services/RemoteValues.h"

using KV_Utility::MyDebug;
using engine::analytics::RemoteConfigs;

KV_GameAnalytics* KV_GameAnalytics::AddTo(engine::Node& services) {
  if (auto* existing = services.GetComponent<KV_GameAnalytics>()) return existing;
  return services.AddComponent<KV_GameAnalytics>();
}

void KV_GameAnalytics::Awake() {
  if (instance && instance != this) return;  // the first copy answers the broadcast
  instance = this;
  initToken_ = engine::Messages::Register(KV_AdServices::kMsgInitSDK, [this] { MsgInitSDK(); });
}

// Callbacks of requests still on their way share alive_; once it is false, a late answer returns
// before touching this object. Runs from OnDestroy and again from the destructor, where the tokens
// are already 0.
void KV_GameAnalytics::Unregister() {
  *alive_ = false;
  if (initToken_) engine::Messages::Unregister(initToken_);
  initToken_ = 0;
  if (updateToken_) RemoteConfigs::OnUpdated().Unsubscribe(updateToken_);
  updateToken_ = 0;
  if (instance == this) instance = nullptr;
}

void KV_GameAnalytics::OnDestroy() { Unregister(); }
KV_GameAnalytics::~KV_GameAnalytics() { Unregister(); }

void KV_GameAnalytics::MsgInitSDK() {
  // Nothing is collected before the player accepted the privacy terms.
  if (!PrivacyConsent::Given()) return;
  MyDebug::Log("(GameAnalyticsSDK)=>MsgInitSDK()");
  engine::analytics::Analytics::Initialize();
  // The broadcast comes again until the ad SDK is up; one subscription is enough.
  if (!updateToken_) updateToken_ = RemoteConfigs::OnUpdated().Subscribe([] { MyOnRemoteConfigsUpdateFunction(); });
  if (!refreshing_ && !GameConfig::RemoteConfigUrl().empty()) {
    refreshing_ = true;
    StartCoroutine(RefreshRemoteConfig());
  }
  if (!upload_ && !GameConfig::AnalyticsUrl().empty()) {
    upload_ = std::make_unique<AnalyticsUpload>(GameConfig::AnalyticsUrl());
    StartCoroutine(upload_->Run(world()));
  }
}

void KV_GameAnalytics::UploadNow() {
  if (instance && instance->upload_) instance->upload_->TryUpload(instance->world());
}

// The wait starts when the request is sent, not when it is answered. A fetch slower than the
// interval therefore meets fetching_ in the next round, and that round is skipped.
engine::Routine KV_GameAnalytics::RefreshRemoteConfig() {
  for (;;) {
    FetchRemoteConfig();
    co_await engine::WaitRealtime(GameConfig::RemoteConfigRefreshSeconds());
  }
}

void KV_GameAnalytics::FetchRemoteConfig() {
  engine::IHttp* http = world().platform.http;
  const std::string url = GameConfig::RemoteConfigUrl();
  if (!http || url.empty() || fetching_) return;
  fetching_ = true;
  http->Get(url, [this, alive = alive_](const engine::HttpResponse& r) {
    if (!*alive) return;
    fetching_ = false;
    if (!r.ok) {
      engine::Log::Warning("(GameAnalyticsSDK)=>remote configuration not updated: download failed: " + r.error);
      return;
    }
    std::string error, skipped;
    auto values = RemoteValues::ParseDocument(r.body, error, skipped);
    if (!values) {
      engine::Log::Warning("(GameAnalyticsSDK)=>remote configuration not updated: the answer is " + error);
      return;
    }
    if (!skipped.empty())
      engine::Log::Warning("(GameAnalyticsSDK)=>remote configuration: members without a text, whole-number or true/false value ignored: " + skipped);
    RemoteConfigs::Update(std::move(*values));
  });
}

namespace {

// A boolean key; false ends the update at this key (the values read before it stay).
bool ReadBool(std::string_view key, std::string_view fallback, bool& target) {
  // The fallback passes through the same parser as a remote value, and target is written only when
  // the text parses.
  const std::string text = RemoteConfigs::GetValueAsString(key, fallback);
  auto v = RemoteValues::ParseBool(text);
  if (!v) {
    engine::Log::Warning("(GameAnalyticsSDK)=>remote value of \"" + std::string(key) +
                         "\" is not true or false; the rest of this update is not applied");
    return false;
  }
  target = *v;
  return true;
}

// The current value is its own fallback: with target at 60 and no such key, "60" is parsed back to
// 60. Unlike ReadBool, a bad value costs only this key and the update goes on.
void ReadInt(std::string_view key, int32_t& target) {
  const std::string text = RemoteConfigs::GetValueAsString(key, std::to_string(target));
  if (auto v = RemoteValues::ParseInt(text)) {
    target = *v;
  } else {
    engine::Log::Warning("(GameAnalyticsSDK)=>remote value of \"" + std::string(key) + "\" is not a whole number; kept " +
                         std::to_string(target));
  }
}

}  // namespace

// The order of the keys matters, because an unreadable boolean ends the update. A bad ShowMyAd
// changes nothing at all; a bad ForceUpdate keeps the rates, Version and ShowUpdate already read
// but skips the texts and the update check.
void KV_GameAnalytics::MyOnRemoteConfigsUpdateFunction() {
  MyDebug::Log("(GameAnalyticsSDK)=>GameAnalytics RemoteConfigsUpdate");
  if (!RemoteConfigs::IsReady()) return;
  if (!ReadBool("ShowMyAd", "false", GameConfig::ShowMyAd)) return;
  // Both addresses must be in GameConfig before the calls below, which read them as they start.
  GameConfig::IconAdConfigUrl = RemoteConfigs::GetValueAsString("IconAdConfigUrl", GameConfig::GetDefaultIconAdConfigUrl());
  GameConfig::VideoAdConfigUrl =
      RemoteConfigs::GetValueAsString("VideoAdConfigUrl", GameConfig::GetDefaultVideoAdConfigUrl());
  if (GameConfig::ShowMyAd && KV_MyAdServices::instance) {
    KV_MyAdServices::instance->GetIconAd();
    KV_MyAdServices::instance->GetVideoAd();
  }
  ReadInt("IntAdRate", GameConfig::IntAdRate);
  ReadInt("OpnAdRate", GameConfig::OpnAdRate);
  ReadInt("BnrAdRate", GameConfig::BnrAdRate);
  ReadInt("BnrAdType", GameConfig::BnrAdType);
  if (KV_AdServices::instance) {
    // 2 selects ShowAfterNewRequest and 1 ShowAfterCodeTime; any other number, such as 0 or 7,
    // falls to NotShowAfterClosed.
    KV_AdServices::instance->curBnrAdType = GameConfig::BnrAdType == 2   ? KV_AdServices::BnrAdType::ShowAfterNewRequest
                                            : GameConfig::BnrAdType == 1 ? KV_AdServices::BnrAdType::ShowAfterCodeTime
                                                                         : KV_AdServices::BnrAdType::NotShowAfterClosed;
  }
  // Falls back to empty text, so a key dropped from the configuration clears the version, while
  // the title and tips below keep their last values.
  GameConfig::Version = RemoteConfigs::GetValueAsString("Version", "");
  if (!ReadBool("ShowUpdate", "false", GameConfig::ShowUpdate)) return;
  if (!ReadBool("ForceUpdate", "false", GameConfig::ForceUpdate)) return;
  GameConfig::UpdateTitle = RemoteConfigs::GetValueAsString("UpdateTitle", GameConfig::UpdateTitle);
  GameConfig::UpdateTips = RemoteConfigs::GetValueAsString("UpdateTips", GameConfig::UpdateTips);
  // Comes last so that the check finds the version, flags and texts of one and the same update.
  if (GameConfig::ShowUpdate && KV_UpdateServices::instance) KV_UpdateServices::instance->CheckUpdate();
}

// Static, so callers need no instance; it only adds the fixed network name.
void KV_GameAnalytics::NewAdEvent(engine::analytics::AdAction action, engine::analytics::AdType type,
                                  std::string_view placement) {
  engine::analytics::Analytics::NewAdEvent(action, type, kAdNetworkName, placement);
}
