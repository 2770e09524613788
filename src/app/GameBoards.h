#pragma once
// What the driver's game commands need of the game screens, kept apart from the script runner.
#include <optional>
#include <string>

#include "engine/Math.h"
#include "engine/World.h"

namespace app {

// The open game's board as `dump-board` prints it (without the closing "end"), or nothing
// when no game board is on screen.
std::optional<std::string> DumpBoard(engine::World& w);

// The screen point over column `column` of the open shoot-merge board, or nothing when that
// board is not on screen or the column is out of range.
std::optional<engine::Vec2> ShootMergeColumnPoint(engine::World& w, int column);

}  // namespace app
