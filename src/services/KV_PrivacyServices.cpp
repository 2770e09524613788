#include "services/KV_PrivacyServices.h"

#include "services/KV_AdServices.h"
#include "services/KV_PrivacyUi.h"
#include "services/PrivacyConsent.h"

KV_PrivacyServices* KV_PrivacyServices::AddTo(engine::Node& services) {
  if (auto* existing = services.GetComponent<KV_PrivacyServices>()) return existing;
  return services.AddComponent<KV_PrivacyServices>();
}

void KV_PrivacyServices::OpenPrivacyUi() {
  if (instance) instance->ShowPrivacyUi();
}

bool KV_PrivacyServices::HasConsent() { return PrivacyConsent::Given(); }

void KV_PrivacyServices::Awake() {
  if (!instance) {
    instance = this;
    node()->DontDestroyOnLoad();
  }
  if (!privacyUi.build) privacyUi = KV_PrivacyUi::MakePrefab();
}

KV_PrivacyServices::~KV_PrivacyServices() {
  if (instance == this) instance = nullptr;
}

void KV_PrivacyServices::Start() {
  // A second copy of the service neither opens a dialog nor starts the SDKs.
  if (instance != this) return;
  if (HasConsent()) {
    world().SetTimeScale(1);
    if (KV_AdServices::instance) KV_AdServices::instance->InitSDK();
  } else {
    ShowPrivacyUi();
  }
}

void KV_PrivacyServices::ShowPrivacyUi() {
  // A second tap on the hub's entry must not stack a second dialog.
  if (engine::Node* open = dialog_.Get(); open && !open->destroyPending()) {
    world().SetTimeScale(0);
    return;
  }
  engine::Node* dialog = world().Instantiate(privacyUi, node());
  dialog_ = dialog->ref();
  world().SetTimeScale(0);
}

void KV_PrivacyServices::ShowAttBeforeUi() {
  if (KV_AdServices::instance) KV_AdServices::instance->InitSDK();
}
