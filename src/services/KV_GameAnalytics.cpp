#include "services/KV_GameAnalytics.h"

#include "engine/Messages.h"
#include "services/KV_AdServices.h"
#include "services/KV_PrivacyServices.h"
#include "services/MyDebug.h"

using KV_Utility::MyDebug;

KV_GameAnalytics* KV_GameAnalytics::AddTo(engine::Node& services) {
  if (auto* existing = services.GetComponent<KV_GameAnalytics>()) return existing;
  return services.AddComponent<KV_GameAnalytics>();
}

void KV_GameAnalytics::Awake() {
  if (instance && instance != this) return;  // the first copy answers the broadcast
  instance = this;
  initToken_ = engine::Messages::Register(KV_AdServices::kMsgInitSDK, [this] { MsgInitSDK(); });
}

void KV_GameAnalytics::Unregister() {
  if (initToken_) engine::Messages::Unregister(initToken_);
  initToken_ = 0;
  if (instance == this) instance = nullptr;
}

void KV_GameAnalytics::OnDestroy() { Unregister(); }
KV_GameAnalytics::~KV_GameAnalytics() { Unregister(); }

void KV_GameAnalytics::MsgInitSDK() {
  // Nothing is collected before the player accepted the privacy terms.
  if (!KV_PrivacyServices::HasConsent()) return;
  MyDebug::Log("(GameAnalyticsSDK)=>MsgInitSDK()");
  engine::analytics::Analytics::Initialize();
}

void KV_GameAnalytics::NewAdEvent(engine::analytics::AdAction action, engine::analytics::AdType type,
                                  std::string_view placement) {
  engine::analytics::Analytics::NewAdEvent(action, type, kAdNetworkName, placement);
}
