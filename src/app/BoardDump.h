#pragma once
#include <ostream>
#include <string>

#include "engine/World.h"

namespace app {

// The driver's `dump-board`: the open game's board as text, then "end". False (with what
// was found in `error`) on a screen without a board.
bool DumpBoard(engine::World& world, std::ostream& out, std::string& error);

}  // namespace app
