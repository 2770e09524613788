/*
 * Looks the shoot-merge board up by node path on every call, keeping no pointer to it, and answers
 * nullopt when the node or component is missing or the column lies outside 0 to kColumns - 1.
 */
#include "app/GameBoards.h"

#include "games/shootmerge/Game6_7.h"
#include "games/shootmerge/ShootMergeRules.h"

namespace app {

namespace {
Game6_7* OpenShootMergeBoard(engine::World& w) {
  engine::Node* map = w.FindPath("ShootMergeCanvas/MapUI");
  return map ? map->GetComponent<Game6_7>() : nullptr;
}
}  // namespace

std::optional<std::string> DumpBoard(engine::World& w) {
  if (Game6_7* b = OpenShootMergeBoard(w)) return b->DumpBoard();
  return std::nullopt;
}

std::optional<engine::Vec2> ShootMergeColumnPoint(engine::World& w, int column) {
  Game6_7* b = OpenShootMergeBoard(w);
  if (!b || column < 0 || column >= shootmerge::kColumns) return std::nullopt;
  return b->ColumnScreenPoint(column);
}

}  // namespace app
