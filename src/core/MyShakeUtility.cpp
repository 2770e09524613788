/*
 * Sends each haptic kind to whichever world is current at the moment of the call, so callers need
 * no component or world at hand.
 */
#include "core/MyShakeUtility.h"

#include "engine/World.h"

namespace KV_Utility {

// The world is looked up afresh on each call and never stored. Without a current world, or with
// one that has no haptics, the request is dropped silently.
void MyShakeUtility::Trigger(engine::HapticKind kind) {
  engine::World* world = engine::World::Current();
  if (world && world->platform.haptics) world->platform.haptics->Trigger(kind);
}

void MyShakeUtility::TriggerDefault() { Trigger(engine::HapticKind::Default); }
void MyShakeUtility::TriggerVibrate() { Trigger(engine::HapticKind::Vibrate); }
void MyShakeUtility::TriggerSelection() { Trigger(engine::HapticKind::Selection); }
void MyShakeUtility::TriggerSuccess() { Trigger(engine::HapticKind::Success); }
void MyShakeUtility::TriggerWarning() { Trigger(engine::HapticKind::Warning); }
void MyShakeUtility::TriggerFailure() { Trigger(engine::HapticKind::Failure); }
void MyShakeUtility::TriggerLightImpact() { Trigger(engine::HapticKind::LightImpact); }
void MyShakeUtility::TriggerMediumImpact() { Trigger(engine::HapticKind::MediumImpact); }
void MyShakeUtility::TriggerHeavyImpact() { Trigger(engine::HapticKind::HeavyImpact); }

}  // namespace KV_Utility
