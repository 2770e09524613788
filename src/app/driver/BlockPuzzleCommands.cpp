/*
 * Prints the open block puzzle board as text and plays a move on it by pressing, dragging and
 * releasing a tray piece through the finger functions. Both entry points start from OpenBoard,
 * which ties them to the puzzle's scene. Static initializers at the end of the unnamed namespace
 * hook them into dump-board and the place command, where a non-empty message from PlaceBlock
 * becomes a failed expectation.
 */
#include "app/driver/BlockPuzzleCommands.h"

#include <ostream>

#include "app/driver/Finger.h"
#include "core/SceneNames.h"
#include "engine/World.h"
#include "games/blockpuzzle/BlockPieces.h"
#include "games/blockpuzzle/BlockPuzzle.h"
#include "games/blockpuzzle/Game9_9.h"

namespace app::driver {

namespace {

constexpr int kLiftFrames = 8;          // the lift takes 0.1 s
constexpr int kDragFrames = 10;
// 24 frames are 0.4 s, so the flight back has ended before the next command runs.
constexpr int kSettleFrames = 24;       // a return to the tray takes 0.3 s
constexpr float kFirstMovePixels = 24;  // past the drag threshold

Game9_9* OpenBoard(engine::World& w) { return w.sceneName() == scenes::kBlockPuzzle ? Game9_9::instance : nullptr; }

bool Dump(Session& s) { return DumpBlockBoard(s.world(), s.out()); }

// Tests only that the words are numbers. Ranges wait for PlaceBlock, so "place 9 0 0" passes here
// and fails when it runs.
std::string CheckPlace(const Args& a) {
  long long v = 0;
  for (size_t i = 1; i <= 3; ++i)
    if (!ToInt(a[i], v)) return "place takes SLOT ROW COL as whole numbers";
  return "";
}

int Place(Session& s, const Args& a) {
  long long slot = 0, row = 0, column = 0;
  ToInt(a[1], slot);
  ToInt(a[2], row);
  ToInt(a[3], column);
  const std::string e = PlaceBlock(s, slot, row, column);
  return e.empty() ? 0 : s.Fail(e);
}

const bool kBoard = AddBoardDump("BlockPuzzle", Dump);
const bool kRows = AddRows({{"place", 3, 3, When::AfterLaunch, CheckPlace, Place}});

}  // namespace

bool DumpBlockBoard(engine::World& w, std::ostream& out) {
  const Game9_9* g = OpenBoard(w);
  if (!g) return false;
  const auto& grid = g->board().grid;
  for (int r = 0; r < blockpuzzle::kSize; ++r) {
    for (int c = 0; c < blockpuzzle::kSize; ++c) out << (c ? " " : "") << (grid.At(r, c) ? "#" : ".");
    out << "\n";
  }
  for (int slot = 0; slot < blockpuzzle::kSlots; ++slot) {
    out << "tray " << slot + 1 << ":";
    const BlockBtn* b = g->newBtn(slot);
    if (!b || b->isDroped || b->childrenBlock.empty()) {
      out << " -\n";
      continue;
    }
    const BlockTrigger* first = b->childrenBlock.front();
    // Cells are printed relative to the piece's first one: cells (1,1), (1,2) and (2,1) give "0,0
    // 0,1 1,0". PlaceBlock puts that same first cell on the target.
    for (const BlockTrigger* t : b->childrenBlock)
      out << " " << t->rowSelf - first->rowSelf << "," << t->columnSelf - first->columnSelf;
    out << "\n";
  }
  out << "score " << BlockPuzzle::blockPuzzleCurrentScore << "\n";
  out << "end\n";
  return true;
}

std::string PlaceBlock(Session& s, long long slot, long long row, long long column) {
  engine::World& w = s.world();
  const std::string cmd = "place " + std::to_string(slot) + " " + std::to_string(row) + " " + std::to_string(column);
  Game9_9* g = OpenBoard(w);
  if (!g) return cmd + ": no block puzzle board on screen (scene " + w.sceneName() + ")";
  if (slot < 1 || slot > blockpuzzle::kSlots) return cmd + ": the tray has slots 1 to 3";
  if (!blockpuzzle::Grid::Contains(static_cast<int>(row), static_cast<int>(column)))
    return cmd + ": cell (" + std::to_string(row) + ", " + std::to_string(column) +
           ") is off the board (rows and columns are 0 to 8)";
  BlockBtn* piece = g->newBtn(static_cast<int>(slot - 1));
  if (!piece || piece->isDroped || piece->childrenBlock.empty())
    return cmd + ": slot " + std::to_string(slot) + " is empty";
  BlockBG* target = g->blockBG[static_cast<size_t>(row)][static_cast<size_t>(column)];
  if (!target) return cmd + ": the board has no cell there";

  // The frames run below can remove the piece, so this reference is tested before `piece` is used
  // again.
  engine::NodeRef pieceRef = piece->node()->ref();
  const engine::Vec2 press = w.WorldToScreen(piece->node()->WorldPosition());
  PointerDown(s, press);
  // PointerDown has already run one frame, so 7 more make 8, about 0.13 s.
  s.Frames(kLiftFrames - 1);
  if (!pieceRef || !piece->isOutPos) {
    // Releasing and settling here leaves no finger down for the next command.
    PointerUp(s, press);
    s.Frames(kSettleFrames);
    return cmd + ": the piece in slot " + std::to_string(slot) +
           " was not lifted (it fits nowhere on the board, or something covers it)";
  }
  // The drag begins here; from now on the piece keeps its distance to the finger.
  const engine::Vec2 start = press + engine::Vec2{0, kFirstMovePixels};
  PointerMove(s, start);
  if (!pieceRef) return cmd + ": the piece went away during the drag";
  // Measured only after the first move, because the lift and the start of the drag can change
  // where the piece sits relative to the finger.
  const engine::Vec2 cell = piece->childrenBlock.front()->node()->WorldPosition();
  const engine::Vec2 end = start + w.WorldToScreen(target->node()->WorldPosition() - cell);
  // Ten equal steps; the last has factor 1, so the finger is at `end` before the release.
  for (int i = 1; i <= kDragFrames; ++i) PointerMove(s, start + (end - start) * (static_cast<float>(i) / kDragFrames));
  PointerUp(s, end);
  s.Frames(1);
  // A piece that is gone or marked as dropped was taken by the board.
  if (!pieceRef || piece->isDroped) return "";
  s.Frames(kSettleFrames);
  return cmd + ": the piece does not fit there; it went back to slot " + std::to_string(slot);
}

}  // namespace app::driver
