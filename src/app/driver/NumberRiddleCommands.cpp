// The Number Riddle in the driver: its board for dump-board. Its moves are taps on tiles,
// which are named by their number under their board ("tap 4_4/7"), so it needs no rows.
#include <ostream>

#include "app/driver/Driver.h"
#include "games/numberriddle/RiddleDump.h"

namespace app::driver {

namespace {

// n lines of n tokens, the tile number or "." for the blank, then "steps N" and "end"; only
// while a riddle board is shown on the hub.
bool DumpBoard(Session& s) {
  const auto board = riddle::DumpOpenBoard();
  if (!board) return false;
  s.out() << *board << "end\n";
  return true;
}

const bool kRegistered = AddBoardDump("NumberRiddle", DumpBoard);

}  // namespace

}  // namespace app::driver
