// Shoot merge in the driver: its board for dump-board, and `shoot COL`, a finger pressing over
// the column, moving a little along it and letting go.
#include <ostream>

#include "app/driver/Driver.h"
#include "app/driver/Finger.h"
#include "engine/Node.h"
#include "engine/World.h"
#include "games/shootmerge/Game6_7.h"
#include "games/shootmerge/ShootMerge.h"
#include "games/shootmerge/ShootMergeRules.h"

namespace app::driver {

namespace {

// How far the finger moves along the column before it lets go (screen pixels), in how many frames.
constexpr float kAlongColumn = 40;
constexpr int kMoveFrames = 4;

// The board of the open shoot-merge screen, or null on any other screen.
Game6_7* OpenBoard(Session& s) {
  engine::Node* canvas = s.world().FindPath("ShootMergeCanvas");
  auto* ui = canvas ? canvas->GetComponent<ShootMerge>() : nullptr;
  return ui ? ui->gameControlScript : nullptr;
}

// 7 rows of 6 tokens (the value or "."), then "next N" ("-" while none is ready) and "score N".
bool Dump(Session& s) {
  Game6_7* board = OpenBoard(s);
  if (!board) return false;
  s.out() << board->DumpBoard() << "end\n";
  return true;
}

std::string CheckCol(const Args& a) {
  long long c = 0;
  return ToInt(a[1], c) && c >= 0 && c < shootmerge::kColumns ? "" : "shoot takes a column 0 to 5";
}

int Shoot(Session& s, const Args& a) {
  Game6_7* board = OpenBoard(s);
  if (!board) return s.Fail("shoot: no shoot-merge board on this screen (" + s.world().sceneName() + ")");
  long long c = 0;
  ToInt(a[1], c);
  const engine::Vec2 p = board->ColumnScreenPoint(static_cast<int>(c));
  Stroke(s, p, p + engine::Vec2{0, kAlongColumn}, kMoveFrames);
  return 0;
}

const bool kBoard = AddBoardDump("ShootMerge", Dump);
const bool kRows = AddRows({{"shoot", 1, 1, When::AfterLaunch, CheckCol, Shoot}});

}  // namespace

}  // namespace app::driver
