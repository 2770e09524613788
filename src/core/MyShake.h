#pragma once
#include "engine/Component.h"

namespace TolvSDK {

// The component form of the haptic kit: the same nine calls, sent to its own world's haptics.
class MyShake : public engine::Component {
 public:
  void TriggerDefault();
  void TriggerVibrate();
  void TriggerSelection();
  void TriggerSuccess();
  void TriggerWarning();
  void TriggerFailure();
  void TriggerLightImpact();
  void TriggerMediumImpact();
  void TriggerHeavyImpact();
};

}  // namespace TolvSDK
