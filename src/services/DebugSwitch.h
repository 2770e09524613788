#pragma once
#include "engine/Component.h"

// Placed on a screen to switch the debug settings on: when created it copies its two settings
// into GameConfig::DebugMode and GameConfig::UseTestId.
class DebugSwitch : public engine::Component {
 public:
  bool debugMode = true;
  bool useTestId = true;

 protected:
  void Awake() override;
};
