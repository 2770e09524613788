#include "services/KV_Firebase.h"

#include "engine/Log.h"
#include "engine/Messages.h"
#include "engine/Push.h"
#include "engine/World.h"
#include "services/GameConfig.h"
#include "services/KV_AdServices.h"
#include "services/PrivacyConsent.h"
#include "services/MyDebug.h"

using KV_Utility::MyDebug;

KV_Firebase* KV_Firebase::AddTo(engine::Node& services) {
  if (auto* existing = services.GetComponent<KV_Firebase>()) return existing;
  return services.AddComponent<KV_Firebase>();
}

void KV_Firebase::Awake() {
  // A second copy stops here with its tokens at 0, so it does not answer the broadcast.
  if (instance && instance != this) return;
  instance = this;
  initToken_ = engine::Messages::Register(KV_AdServices::kMsgInitSDK, [this] { MsgInitSDK(); });
}

// Each token is zeroed after use and 0 means nothing is registered, so a second run does nothing.
// Only the copy that owns instance clears it.
void KV_Firebase::Unregister() {
  if (initToken_) engine::Messages::Unregister(initToken_);
  initToken_ = 0;
  if (engine::IPush* push = world().platform.push) {
    if (tokenToken_) push->tokenReceived.Unsubscribe(tokenToken_);
    if (messageToken_) push->messageReceived.Unsubscribe(messageToken_);
  }
  tokenToken_ = messageToken_ = 0;
  if (instance == this) instance = nullptr;
}
void KV_Firebase::OnDestroy() { Unregister(); }
// Covers a component that goes away without OnDestroy; after OnDestroy both conditions are false.
KV_Firebase::~KV_Firebase() {
  if (initToken_) engine::Messages::Unregister(initToken_);
  if (instance == this) instance = nullptr;
}

void KV_Firebase::Update() {
  if (engine::IPush* push = world().platform.push) push->Poll();
}

void KV_Firebase::MsgInitSDK() {
  if (!PrivacyConsent::Given()) return;
  MyDebug::Log("(KV_Firebase)=>MsgInitSDK()");
  engine::IPush* push = world().platform.push;
  // Every delivery before the ad SDK is up would subscribe again; once is enough.
  if (started_ || !push) return;
  started_ = true;
  push->CheckAndFixDependencies([this](engine::PushDependencyStatus s) { OnDependencies(static_cast<int>(s)); });
}

void KV_Firebase::OnDependencies(int status) {
  engine::IPush* push = world().platform.push;
  const auto s = static_cast<engine::PushDependencyStatus>(status);
  if (s != engine::PushDependencyStatus::Available) {
    MyDebug::LogError(std::string("Could not resolve all Firebase dependencies: ") + engine::PushDependencyStatusName(s));
    return;
  }
  push->SetCrashReportingFatal(true);
  push->SetAnalyticsCollectionEnabled(true);
  push->SetSessionTimeoutMinutes(GameConfig::AnalyticsSessionTimeoutMinutes());
  tokenToken_ = push->tokenReceived.Subscribe(
      [](const std::string&) { engine::Log::Info("(KV_Firebase)=>Received a registration token"); });
  messageToken_ = push->messageReceived.Subscribe(
      [](const std::string& from) { engine::Log::Info("Received a new message from: " + from); });
  push->RequestPermission([](const engine::PushPermissionResult& r) {
    const std::string name = "RequestPermissionAsync";
    using Outcome = engine::PushPermissionResult::Outcome;
    if (r.outcome == Outcome::Canceled) {
      MyDebug::Log(name + " canceled.");
    } else if (r.outcome == Outcome::Faulted) {
      MyDebug::Log(name + " encounted an error.");
      // An error named "X" with the message "m" is logged as "Error.X: m", one without a name as
      // "m" alone.
      for (const auto& e : r.errors)
        MyDebug::Log(e.pushErrorName.empty() ? e.message : "Error." + e.pushErrorName + ": " + e.message);
    } else {
      MyDebug::Log(name + " completed");
    }
  });
}
