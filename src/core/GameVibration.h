#pragma once

// The game's vibration moments (a block piece lifted or dropped, a riddle tile tapped, a shoot
// merge shot, a 2048 tile arriving): the haptics library's vibration, only while
// GameData::shakeValue is 1.
void GameVibrate();

// Opening a Minesweeper mine: the failure pattern, whatever the vibration switch says.
void MineOpenedVibrate();
