#include "services/KV_UpdateServices.h"

#include "engine/Log.h"
#include "services/GameConfig.h"
#include "services/KV_UpdateUi.h"
#include "services/MyDebug.h"
#include "services/VersionCompare.h"

KV_UpdateServices* KV_UpdateServices::AddTo(engine::Node& services) {
  if (auto* existing = services.GetComponent<KV_UpdateServices>()) return existing;
  return services.AddComponent<KV_UpdateServices>();
}

void KV_UpdateServices::Awake() {
  if (!instance) instance = this;
  if (!updateUi.build) updateUi = KV_UpdateUi::MakePrefab();
}

KV_UpdateServices::~KV_UpdateServices() {
  if (instance == this) instance = nullptr;
}

void KV_UpdateServices::Start() { UpdateDicValue = engine::SaveFile::Store().GetMap(UPDATE_DIC_VALUE, {}); }

void KV_UpdateServices::Update() {
  if (hubOpened_ || world().sceneName() != "Home") return;
  hubOpened_ = true;
  if (!checkWhenHubOpens_) return;
  checkWhenHubOpens_ = false;
  // The values as they stand now: a later answer may have changed them.
  if (GameConfig::ShowUpdate) CheckUpdate();
}

std::string KV_UpdateServices::RunningVersion() const {
  engine::IDevice* d = world().platform.device;
  return d ? d->AppVersion() : std::string();
}

bool KV_UpdateServices::ConfigIsNewVersion(std::string_view version) {
  auto c = VersionCompare::Compare(version, RunningVersion());
  return c && *c > 0;
}

void KV_UpdateServices::CheckUpdate() {
  const std::string v = RunningVersion();
  const std::string r = GameConfig::Version;
  if (world().sceneName() != "Home") {
    // The first answer usually comes during the loading screen: it waits for the hub.
    if (!hubOpened_) checkWhenHubOpens_ = true;
    return;
  }
  if (r.empty()) return;
  if (r == v) return;
  if (!GameConfig::ShowUpdate) return;
  // A text that is not a version number never prompts (it would read as "not newer").
  if (!VersionCompare::Compare(r, v)) {
    engine::Log::Warning("(KV_UpdateServices) the announced version '" + r + "' or the running '" + v +
                         "' is not a version number; no prompt");
    return;
  }
  if (ConfigIsNewVersion(r)) {
    if (hasShowUpdate && !GameConfig::ForceUpdate) return;
    auto it = UpdateDicValue.find(v);
    if (it != UpdateDicValue.end() && !it->second) return;
  } else {
    GameConfig::ForceUpdate = true;
  }
  ShowUpdateUi();
}

void KV_UpdateServices::ShowUpdateUi() {
  // A second announcement while the dialog is up replaces nothing.
  if (engine::Node* open = dialog_.Get(); open && !open->destroyPending()) return;
  engine::Node* d = world().Instantiate(updateUi, node());
  dialog_ = d->ref();
  hasShowUpdate = true;
}

void KV_UpdateServices::OpenStorePage() {
  engine::IDevice* d = world().platform.device;
  if (d && !GameConfig::StoreUrl().empty()) d->OpenURL(GameConfig::StoreUrl());
}

void KV_UpdateServices::Answer(bool remindAgain) {
  UpdateDicValue[RunningVersion()] = remindAgain;
  engine::SaveFile::Store().SetMap(UPDATE_DIC_VALUE, UpdateDicValue);
}
