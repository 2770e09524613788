#pragma once
#include "engine/World.h"

// The shoot-merge screen, scene "ShootMerge": top bar (back, money, video diamonds, vibration,
// sound), score row (best, score and steps, timer), the board "MapUI" with its launcher and
// aiming lines, the three tools, and the dialogs (continue or new, new number, end of game).
void BuildShootMerge(engine::World& world);
void RegisterShootMergeScene();
