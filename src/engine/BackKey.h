#pragma once
#include <cstdint>
#include <functional>

#include "engine/Component.h"

namespace engine {

class Button;

// What the device's back key does while this node is active: presses `button` as a tap would,
// or runs `action`; with neither (or a button that is hidden or not interactable) the key is
// taken and nothing happens, as under a full-screen ad before its close button shows. The
// highest layer takes the key; among equals the one that became active last. When no back key
// is active, the frame's input reports the press as before (the hub then offers to quit).
class BackKey : public Component {
 public:
  enum Layer : int { kScreen = 0, kPanel = 10, kDialog = 20, kService = 30, kFullScreen = 40 };
  Button* button = nullptr;
  std::function<void()> action;
  int layer = kPanel;

  // Adds a back key to `node` that presses `button` (null: takes the key and does nothing).
  static BackKey* On(Node* node, Button* button, int layer = kPanel);
  // The back key that would take a press in `world` now, or null.
  static BackKey* Topmost(const World& world);
  // Delivers a press to the topmost back key; false when none is active.
  static bool Deliver(World& world);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  uint64_t stamp_ = 0;
};

}  // namespace engine
