#pragma once
#include "engine/Platform.h"

namespace KV_Utility {

// One call per haptic kind, sent to the platform's haptics when it has any. These calls do
// not look at the vibration switch: the game code tests it (GameVibration.h).
class MyShakeUtility {
 public:
  static void TriggerDefault();
  static void TriggerVibrate();
  static void TriggerSelection();
  static void TriggerSuccess();
  static void TriggerWarning();
  static void TriggerFailure();
  static void TriggerLightImpact();
  static void TriggerMediumImpact();
  static void TriggerHeavyImpact();

  static void Trigger(engine::HapticKind kind);
};

}  // namespace KV_Utility
