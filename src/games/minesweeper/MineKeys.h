#pragma once
#include "engine/Component.h"
#include "engine/KeyInput.h"
#include "engine/Node.h"
#include "games/minesweeper/MineRules.h"

class BtnMapControl;
class UIcontrol;

namespace mines {

// The cursor one cell on in the arrow's direction, kept on the board (cells 1-based).
Cell CursorStep(const BoardShape& shape, Cell at, engine::KeyCode arrow);
// Along one axis: the content's offset from the window's middle that brings the span
// [lo, hi] (content units from its middle, scaled) inside a window `window` long, moving as
// little as it can; the span's low end wins when it is longer than the window.
float KeepInView(float offset, float lo, float hi, float window);

}  // namespace mines

// The keyboard over a board: the arrows move a cursor over the cells (the window scrolls to
// keep it in view), Enter or Space opens the cell as an open tap does, or chords an opened
// number as its double tap does; F flags or cycles the cell as a tap in flag mode does; H asks
// for a hint as the hint button does. It sits on the board's window, whose middle a finger can
// reach while no dialog covers it.
class MineKeys : public engine::Component, public engine::IKeyHandler {
 public:
  BtnMapControl* board = nullptr;
  UIcontrol* screen = nullptr;
  engine::Node* content = nullptr;  // the grid, scrolled inside this node on Hard
  engine::Node* cursor = nullptr;   // "keyCursor", a child of the grid

  bool OnKey(const engine::KeyEvent& key) override;
  mines::Cell at() const { return at_; }

 protected:
  void Update() override;

 private:
  engine::Node* CellNode() const;
  void Show(bool keepInView = true);
  void KeepCursorInView();

  mines::Cell at_{};  // none until the first key
  bool shown_ = false;
};
