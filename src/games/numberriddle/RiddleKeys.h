#pragma once
#include <optional>

#include "engine/Component.h"
#include "engine/KeyInput.h"
#include "games/numberriddle/RiddleRules.h"

class ButtonsMother;

namespace riddle {
// The cell whose tile an arrow slides: the one beside the blank that moves the arrow's way
// into it; nothing at the board's edge or for any other key.
std::optional<Cell> KeySlide(const Board& b, engine::KeyCode arrow);
}  // namespace riddle

// The arrows on an open riddle board: each presses the cell beside the blank whose tile slides
// in the arrow's direction, through the board's intent as a tap on that tile does.
class RiddleKeys : public engine::Component, public engine::IKeyHandler {
 public:
  ButtonsMother* board = nullptr;
  bool OnKey(const engine::KeyEvent& key) override;
};
