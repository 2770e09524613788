#include "games/numberriddle/RiddleDump.h"

#include "games/numberriddle/ButtonsMother.h"
#include "hub/Home.h"

namespace riddle {

ButtonsMother* OpenBoard() {
  Home* hub = Home::instance;
  if (!hub || !hub->numberRiddleMapUI || !hub->numberRiddleMapUI->activeInHierarchy()) return nullptr;
  for (engine::Node* map : hub->mapObj) {
    if (!map || !map->activeInHierarchy()) continue;
    if (auto* board = map->GetComponentInChildren<ButtonsMother>()) return board;
  }
  return nullptr;
}

std::optional<std::string> DumpOpenBoard() {
  ButtonsMother* board = OpenBoard();
  if (!board) return std::nullopt;
  return DumpText(board->board(), board->stepsNow);
}

}  // namespace riddle
