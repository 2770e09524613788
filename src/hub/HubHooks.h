#pragma once
#include <functional>

#include "engine/Node.h"

class Home;

// Seams through which the hub reaches pieces that are built elsewhere and may not exist yet.
// An unset hook is a no-op.
struct HubHooks {
  // The house ad of the hub (myAdUi.ShowMyAd()); receives the hub's myAdUi node.
  static inline std::function<void(engine::Node* myAdUi)> showMyAd;
  // Further components of the long-lived services object, added inside its build (push
  // messaging, update prompt, house ads: the services not in this build yet).
  static inline std::function<void(engine::Node& services)> addServices;

  static void Reset() {
    showMyAd = nullptr;
    addServices = nullptr;
  }
};
