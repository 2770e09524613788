/*
 * Gives each haptic kind its own call on a component, all of them going through one helper that
 * reaches the haptics of the component's own world.
 */
#include "core/MyShake.h"

#include "engine/World.h"

namespace TolvSDK {

namespace {
// A platform without haptics leaves the pointer null, and the call then does nothing, so callers
// need no test of their own.
void Fire(const engine::Component& c, engine::HapticKind kind) {
  if (engine::IHaptics* h = c.world().platform.haptics) h->Trigger(kind);
}
}  // namespace

void MyShake::TriggerDefault() { Fire(*this, engine::HapticKind::Default); }
void MyShake::TriggerVibrate() { Fire(*this, engine::HapticKind::Vibrate); }
void MyShake::TriggerSelection() { Fire(*this, engine::HapticKind::Selection); }
void MyShake::TriggerSuccess() { Fire(*this, engine::HapticKind::Success); }
void MyShake::TriggerWarning() { Fire(*this, engine::HapticKind::Warning); }
void MyShake::TriggerFailure() { Fire(*this, engine::HapticKind::Failure); }
void MyShake::TriggerLightImpact() { Fire(*this, engine::HapticKind::LightImpact); }
void MyShake::TriggerMediumImpact() { Fire(*this, engine::HapticKind::MediumImpact); }
void MyShake::TriggerHeavyImpact() { Fire(*this, engine::HapticKind::HeavyImpact); }

}  // namespace TolvSDK
