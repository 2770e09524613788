#pragma once
// The block puzzle in the driver: its board for dump-board, and `place SLOT ROW COL`, which
// drags a tray piece with the finger's path. Exposed for the game's tests.
#include <iosfwd>
#include <string>

#include "app/driver/Driver.h"

namespace app::driver {

// Prints the open block puzzle's board (nine rows, the tray, the score, "end"); false on any
// other screen.
bool DumpBlockBoard(engine::World& w, std::ostream& out);

// Presses on the tray piece of `slot` (1..3), lets it lift, drags it so that its first cell in
// reading order is over board cell (row, column) and releases there. Empty on success, else
// what went wrong (a piece that does not fit has flown back to its slot by then).
std::string PlaceBlock(Session& s, long long slot, long long row, long long column);

}  // namespace app::driver
