#pragma once

namespace engine {
class World;
}

// Reduced motion: pops, shakes and flights of coins end at once; the timings of the rules
// (clears, the flood, slides) stay. On when the player's switch says so or the system asks.
namespace motion {

bool Chosen();  // the settings' switch, as stored
void SetChosen(engine::World& world, bool on);
// Applies the switch or the system's wish to the world's tweens; called at launch.
void Apply(engine::World& world);

}  // namespace motion
