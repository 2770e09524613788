#include "services/KV_NetworkServices.h"

#include "engine/Math.h"
#include "engine/Store.h"
#include "services/KV_OfflineUi.h"

namespace {
engine::ISaveFileStore& Save() { return engine::SaveFile::Store(); }
}  // namespace

KV_NetworkServices* KV_NetworkServices::AddTo(engine::Node& services) {
  if (auto* existing = services.GetComponent<KV_NetworkServices>()) return existing;
  return services.AddComponent<KV_NetworkServices>();
}

void KV_NetworkServices::CheckAll() {
  if (instance) instance->CheckNetworkServices(CheckPlacement::All);
}

void KV_NetworkServices::Awake() {
  if (!instance) {
    instance = this;
    node()->DontDestroyOnLoad();
  }
  hasShowOfflineUi = Save().GetBool(kHasShowOfflineUi, false);
  if (!offlineUi.build) offlineUi = KV_OfflineUi::MakePrefab();
}

KV_NetworkServices::~KV_NetworkServices() {
  if (instance == this) instance = nullptr;
}

bool KV_NetworkServices::IsOffline() {
  engine::IDevice* device = world().platform.device;
  const bool offline = !device || device->GetReachability() == engine::Reachability::NotReachable;
  world().SetTimeScale(offline ? 0 : 1);
  return offline;
}

void KV_NetworkServices::CreateOfflineUi() {
  // The later button is offered only while no notice was ever shown; the flag is decided
  // here, before the caller records this notice.
  const bool offerLater = !hasShowOfflineUi;
  engine::Prefab prefab{offlineUi.name, [build = offlineUi.build, offerLater](engine::Node& n) {
                          if (build) build(n);
                          if (auto* ui = n.GetComponent<KV_OfflineUi>()) ui->showLaterBtn = offerLater;
                        }};
  world().Instantiate(prefab, node());
}

void KV_NetworkServices::CheckNetworkServices(CheckPlacement placement) {
  if (!IsOffline()) return;
  engine::SaveFileBatch batch;  // the count and the shown flag of one check: both or neither
  bool shown = false;
  switch (placement) {
    case CheckPlacement::All: {
      const int32_t n = engine::SaturatingAdd(Save().GetInt(kShowOfflineUiTime, 0), 1);
      Save().SetInt(kShowOfflineUiTime, n);
      if (n > 1) {
        CreateOfflineUi();
        hasShowOfflineUi = true;
        Save().SetBool(kHasShowOfflineUi, true);
        shown = true;
      }
      break;
    }
    case CheckPlacement::GameOver:
      CreateOfflineUi();
      Save().SetBool(kHasShowOfflineUi, true);
      hasShowOfflineUi = true;
      shown = true;
      break;
    case CheckPlacement::HomeMenu:
      if (hasShowOfflineUi) {
        CreateOfflineUi();
        shown = true;
      }
      break;
  }
  // Nothing on screen could release a hold: the game plays on offline.
  if (!shown) world().SetTimeScale(1);
}
