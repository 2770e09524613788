#pragma once
#include "engine/World.h"

// The Wood 2048 screen, scene "Wood2048": the top bar (back, money, sound, vibration), the
// score and best plates, clock and steps, the board with its tiles, the end dialog (offer
// and final view) and the new-number dialog.
void BuildWood2048(engine::World& world);
void RegisterWood2048Scene();
