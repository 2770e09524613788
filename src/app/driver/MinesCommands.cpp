// Minesweeper in the driver: its board for dump-board. A game's driver rows and board dump live
// in a file like this one and register themselves; the board is read from the controller's
// value, and a game's moves (place, shoot) go through the finger (Finger.h).
#include <ostream>

#include "app/driver/Driver.h"
#include "engine/Node.h"
#include "engine/World.h"
#include "games/minesweeper/BtnMapControl.h"
#include "games/minesweeper/UIcontrol.h"

namespace app::driver {

namespace {

// The board of the open Minesweeper screen, or null on any other screen.
const BtnMapControl* OpenBoard(Session& s) {
  engine::Node* canvas = s.world().FindPath("MinesCanvas");
  auto* ui = canvas ? canvas->GetComponent<UIcontrol>() : nullptr;
  return ui ? ui->gameControlScript : nullptr;
}

char Token(const mines::CellData& d) {
  switch (d.mineState) {
    case mines::MineState::Covered: return '#';
    case mines::MineState::Flagged: return 'F';
    case mines::MineState::Question: return '?';
    case mines::MineState::Number: return static_cast<char>('0' + d.aroundMineNum);
    case mines::MineState::Empty: return '0';
    case mines::MineState::Exploded: return '*';
  }
  return '#';
}

// One line per row, top row first: # covered, F flag, ? question mark, 0..8 opened, * mine.
bool DumpBoard(Session& s) {
  const BtnMapControl* board = OpenBoard(s);
  if (!board) return false;
  const mines::MineBoard& b = board->btnMap;
  for (int r = 1; r <= b.shape.rowSize; ++r) {
    for (int c = 1; c <= b.shape.columnSize; ++c) s.out() << (c > 1 ? " " : "") << Token(b(r, c));
    s.out() << "\n";
  }
  s.out() << "end\n";
  return true;
}

// Minesweeper's moves are taps on cells (tap MineBlockBtn_R_C), so it needs no rows of its own.
const bool kRegistered = AddBoardDump("Minesweeper", DumpBoard);

}  // namespace

}  // namespace app::driver
