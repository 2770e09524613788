#include "core/Motion.h"

#include "core/Keys.h"
#include "engine/Store.h"
#include "engine/World.h"

namespace motion {

bool Chosen() { return engine::PlayerPrefs::GetInt(Keys::ReduceMotion, 0) == 1; }

void SetChosen(engine::World& world, bool on) {
  engine::PlayerPrefs::SetInt(Keys::ReduceMotion, on ? 1 : 0);
  Apply(world);
}

void Apply(engine::World& world) {
  const bool system = world.platform.device && world.platform.device->PrefersReducedMotion();
  world.tweens().reducedMotion = Chosen() || system;
}

}  // namespace motion
