/*
 * Writes the Wood 2048 board, its score and a closing "end" to the stream when that scene is open
 * and its board component is found; otherwise the stream stays untouched and the error names the
 * current scene.
 */
#include "app/BoardDump.h"

#include "games/wood2048/Game4_4.h"
#include "games/wood2048/Rules2048.h"
#include "games/wood2048/Wood2048.h"

namespace app {

namespace {

bool DumpWood2048(engine::World& world, std::ostream& out) {
  engine::Node* n = world.FindPath("Game4_4");
  auto* board = n ? n->GetComponent<Game4_4>() : nullptr;
  if (!board) return false;
  out << w2048::BoardText(board->numMap) << "score " << Wood2048::wood2048CurrentScore << "\nend\n";
  return true;
}

}  // namespace

bool DumpBoard(engine::World& world, std::ostream& out, std::string& error) {
  const std::string& scene = world.sceneName();
  if (scene == "Wood2048" && DumpWood2048(world, out)) return true;
  error = "dump-board: no game board on screen (scene " + scene + ")";
  return false;
}

}  // namespace app
