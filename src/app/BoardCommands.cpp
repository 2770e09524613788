/*
 * Reads and plays the open board for scripted runs. DumpBoard turns the board on screen into text,
 * while PlaceBlock moves a piece by sending pointer events and running frames between them, never
 * by writing to the board itself. It then reads the piece's own flags to learn what happened. Both
 * reach the boards through static members, which are used only while the matching scene is loaded.
 */
#include "app/BoardCommands.h"

#include <sstream>

#include "core/SceneNames.h"

#include "games/blockpuzzle/BlockPieces.h"
#include "games/blockpuzzle/BlockPuzzle.h"
#include "games/blockpuzzle/Game9_9.h"
#include "games/minesweeper/BtnMapControl.h"
#include "games/minesweeper/MineBlockBtn.h"

namespace app {

namespace {

// At 60 frames a second 0.1 s is 6 frames, so 8 leaves two to spare.
constexpr int kLiftFrames = 8;   // the lift takes 0.1 s
constexpr int kDragFrames = 10;
// 0.3 s is 18 frames at the same rate, which leaves six to spare.
constexpr int kSettleFrames = 24;  // a return to the tray takes 0.3 s
constexpr float kFirstMovePixels = 24;  // past the drag threshold

// Null when another scene is loaded or when the board has no instance.
Game9_9* OpenBlockBoard(engine::World& w) {
  return w.sceneName() == scenes::kBlockPuzzle ? Game9_9::instance : nullptr;
}

// Writes one line per row with cells parted by spaces. This grid counts from 1, unlike the block
// grid, which counts from 0.
std::string MinesText() {
  const BtnGrid& g = BtnMapControl::btnMap;
  std::ostringstream out;
  for (int r = 1; r <= g.rows(); ++r) {
    for (int c = 1; c <= g.columns(); ++c) {
      const MineBlockBtn* b = g.At(r, c);
      // A cell without a button keeps this value and reads as covered.
      std::string t = "#";
      if (b) switch (b->mineState) {
          case mines::MineState::Covered: t = "#"; break;
          case mines::MineState::Flagged: t = "F"; break;
          case mines::MineState::Question: t = "?"; break;
          case mines::MineState::Number: t = std::to_string(b->aroundMineNum); break;
          case mines::MineState::Empty: t = "0"; break;
          case mines::MineState::Exploded: t = "*"; break;
        }
      out << (c > 1 ? " " : "") << t;
    }
    out << "\n";
  }
  // A reader can stop at this line without knowing the size of the board.
  out << "end\n";
  return out.str();
}

std::string BlockText(const Game9_9& g) {
  std::ostringstream out;
  const auto& grid = g.board().grid;
  for (int r = 0; r < blockpuzzle::kSize; ++r) {
    for (int c = 0; c < blockpuzzle::kSize; ++c) out << (c ? " " : "") << (grid.At(r, c) ? "#" : ".");
    out << "\n";
  }
  for (int s = 0; s < blockpuzzle::kSlots; ++s) {
    // Numbered from 1, the same slot numbers PlaceBlock takes.
    out << "tray " << s + 1 << ":";
    const BlockBtn* b = g.newBtn(s);
    if (!b || b->isDroped || b->childrenBlock.empty()) {
      out << " -\n";
      continue;
    }
    // Cells are given relative to the first block, which therefore prints as 0,0. Blocks at (1,1),
    // (1,2) and (2,0) give "0,0 0,1 1,-1", so offsets can be negative.
    const BlockTrigger* first = b->childrenBlock.front();
    for (const BlockTrigger* t : b->childrenBlock)
      out << " " << t->rowSelf - first->rowSelf << "," << t->columnSelf - first->columnSelf;
    out << "\n";
  }
  out << "score " << BlockPuzzle::blockPuzzleCurrentScore << "\n";
  out << "end\n";
  return out.str();
}

}  // namespace

// A mines level whose map has no rows yet counts as no board.
std::optional<std::string> DumpBoard(engine::World& w, std::string& why) {
  if (Game9_9* g = OpenBlockBoard(w)) return BlockText(*g);
  if (w.sceneName() == scenes::kMinesLevel && BtnMapControl::btnMap.rows() > 0) return MinesText();
  why = "dump-board: no game board on screen (scene " + w.sceneName() + ")";
  return std::nullopt;
}

// Slots count from 1, rows and columns from 0. The cell named is where the piece's first block
// should land: a piece dumped as "0,0 0,1" and placed at 4 5 aims for (4,5) and (4,6). Returns an
// empty string on success, otherwise the command and the reason.
std::string PlaceBlock(engine::World& w, long long slot, long long row, long long column, const PointerPath& io) {
  const std::string cmd = "place " + std::to_string(slot) + " " + std::to_string(row) + " " + std::to_string(column);
  Game9_9* g = OpenBlockBoard(w);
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

  // Running frames can destroy the piece, so this reference is tested after each wait that
  // precedes a look at the piece.
  engine::NodeRef pieceRef = piece->node()->ref();
  const engine::Vec2 press = w.WorldToScreen(piece->node()->WorldPosition());
  io.send(engine::RawPointer::Kind::Down, press);
  io.run(kLiftFrames);
  if (!pieceRef || !piece->isOutPos) {
    // Lets go where it pressed, so the pointer is not left down for the next command.
    io.send(engine::RawPointer::Kind::Up, press);
    io.run(kSettleFrames);
    return cmd + ": the piece in slot " + std::to_string(slot) +
           " was not lifted (it fits nowhere on the board, or something covers it)";
  }
  // The drag begins here; from now on the piece keeps its distance to the pointer.
  const engine::Vec2 start = press + engine::Vec2{0, kFirstMovePixels};
  io.send(engine::RawPointer::Kind::Move, start);
  io.run(1);
  if (!pieceRef) return cmd + ": the piece went away during the drag";
  // Measured only now, because the lift and the first move may have shifted the piece since the
  // press.
  const engine::Vec2 cell = piece->childrenBlock.front()->node()->WorldPosition();
  const engine::Vec2 end = start + w.WorldToScreen(target->node()->WorldPosition() - cell);
  // The float division gives steps of a tenth, and the last one, 10/10, ends on the target.
  for (int i = 1; i <= kDragFrames; ++i) {
    io.send(engine::RawPointer::Kind::Move, start + (end - start) * (static_cast<float>(i) / kDragFrames));
    io.run(1);
  }
  io.send(engine::RawPointer::Kind::Up, end);
  io.run(2);
  // A piece that is gone after the release counts as placed.
  if (!pieceRef || piece->isDroped) return "";
  // Waits for the return to the tray, so the next command finds the piece at rest.
  io.run(kSettleFrames);
  return cmd + ": the piece does not fit there; it went back to slot " + std::to_string(slot);
}

}  // namespace app
