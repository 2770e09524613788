#pragma once
#include "engine/World.h"

// The Minesweeper screen, scene "MinesLevel": the board of GameData::minesweeperGameMode with
// its cells, the top bar (back, timer, mines left, zoom), the bottom bar (open, flag, hint)
// and the dialogs (continue, result, hints for a video, hints granted).
void BuildMinesLevel(engine::World& world);
void RegisterMinesLevelScene();
