#include "games/numberriddle/RiddleKeys.h"

#include "games/numberriddle/ButtonsMother.h"

namespace riddle {
std::optional<Cell> KeySlide(const Board& b, engine::KeyCode arrow) {
  Cell c = b.empty;
  switch (arrow) {
    case engine::KeyCode::Left: ++c.column; break;
    case engine::KeyCode::Right: --c.column; break;
    case engine::KeyCode::Up: ++c.row; break;
    case engine::KeyCode::Down: --c.row; break;
    default: return std::nullopt;
  }
  if (!b.Contains(c)) return std::nullopt;
  return c;
}
}  // namespace riddle

bool RiddleKeys::OnKey(const engine::KeyEvent& key) {
  if (!board || !key.IsArrow()) return false;
  // An arrow with no tile that way is still the board's: the focus ring does not take it.
  if (const auto cell = riddle::KeySlide(board->board(), key.code)) board->PressCell(*cell);
  return true;
}
