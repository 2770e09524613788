/*
 * Finds the riddle board on show, counting an inactive one as none, and renders its cells and step
 * count as text.
 */
#include "games/numberriddle/RiddleDump.h"

#include "games/numberriddle/ButtonsMother.h"

namespace riddle {

ButtonsMother* OpenBoard() {
  ButtonsMother* board = ButtonsMother::Open();
  return board && board->isActiveAndEnabled() ? board : nullptr;
}

std::optional<std::string> DumpOpenBoard() {
  ButtonsMother* board = OpenBoard();
  if (!board) return std::nullopt;
  return DumpText(board->board(), board->stepsNow);
}

}  // namespace riddle
