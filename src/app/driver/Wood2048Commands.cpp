// Wood 2048 in the driver: its board for dump-board. The board's swipe is the shared `swipe`
// row (a stroke across the screen's centre through the finger), which the board reads from
// the touch and pointer frames as a player's swipe.
#include <ostream>

#include "app/driver/Driver.h"
#include "engine/Node.h"
#include "engine/World.h"
#include "games/wood2048/Game4_4.h"
#include "games/wood2048/Rules2048.h"
#include "games/wood2048/Wood2048.h"

namespace app::driver {

namespace {

// The board of the open Wood 2048 screen, or null on any other screen.
const Game4_4* OpenBoard(Session& s) {
  engine::Node* canvas = s.world().FindPath("Wood2048Canvas");
  auto* ui = canvas ? canvas->GetComponent<Wood2048>() : nullptr;
  return ui ? ui->game4_4Scripts : nullptr;
}

// Four lines of four tokens, top row first, the number or "."; then the score.
bool DumpBoard(Session& s) {
  const Game4_4* board = OpenBoard(s);
  if (!board) return false;
  s.out() << w2048::BoardText(board->numMap) << "score " << Wood2048::wood2048CurrentScore << "\nend\n";
  return true;
}

const bool kRegistered = AddBoardDump("Wood2048", DumpBoard);

}  // namespace

}  // namespace app::driver
