#pragma once
#include <cstdint>
#include <string_view>

#include "core/Keys.h"
#include "engine/Component.h"
#include "engine/World.h"

// Checks the device's reachability when a game starts. An offline finding holds the game
// (time scale 0); from the second offline game start ever it puts up the offline notice,
// which asks the player to get online. A finding that puts up no notice lifts the hold at
// once, so the game never stands still without something on screen to release it.
class KV_NetworkServices : public engine::Component {
 public:
  enum class CheckPlacement : int32_t { HomeMenu = 0, GameOver = 1, All = 2 };

  static constexpr std::string_view kHasShowOfflineUi = Keys::hasShowOfflineUi;
  static constexpr std::string_view kShowOfflineUiTime = Keys::showOfflineUiTime;

  engine::Prefab offlineUi;  // the notice; KV_OfflineUi::MakePrefab() unless set
  bool hasShowOfflineUi = false;
  static inline KV_NetworkServices* instance = nullptr;

  // Adds the service to the services object (inside its build, before it awakes).
  static KV_NetworkServices* AddTo(engine::Node& services);
  // The hub's and the riddle's call before play: CheckNetworkServices(All) on the registered
  // service; nothing without one.
  static void CheckAll();

  // True when the internet is not reachable (no device counts as offline). Sets the time
  // scale: 1 when reachable, 0 when not.
  bool IsOffline();
  void CheckNetworkServices(CheckPlacement placement);

  ~KV_NetworkServices() override;

 protected:
  void Awake() override;

 private:
  void CreateOfflineUi();
};
