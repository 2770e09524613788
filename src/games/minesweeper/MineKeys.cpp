#include "games/minesweeper/MineKeys.h"

#include <algorithm>
#include <string>

#include "engine/World.h"
#include "games/minesweeper/BtnMapControl.h"
#include "games/minesweeper/MineBoardScroll.h"
#include "games/minesweeper/UIcontrol.h"

namespace mines {

Cell CursorStep(const BoardShape& shape, Cell at, engine::KeyCode arrow) {
  switch (arrow) {
    case engine::KeyCode::Left: --at.column; break;
    case engine::KeyCode::Right: ++at.column; break;
    case engine::KeyCode::Up: --at.row; break;
    case engine::KeyCode::Down: ++at.row; break;
    default: break;
  }
  return {std::clamp(at.row, 1, std::max(1, shape.rowSize)), std::clamp(at.column, 1, std::max(1, shape.columnSize))};
}

float KeepInView(float offset, float lo, float hi, float window) {
  const float half = window / 2;
  if (offset + hi > half) offset = half - hi;
  if (offset + lo < -half) offset = -half - lo;
  return offset;
}

}  // namespace mines

bool MineKeys::OnKey(const engine::KeyEvent& key) {
  if (!board) return false;
  const bool open = key.code == engine::KeyCode::Enter || key.code == engine::KeyCode::Space;
  if (key.Is('h')) {
    if (screen) screen->OnClickTipsBtn();
    return true;
  }
  if (!key.IsArrow() && !open && !key.Is('f')) return false;
  if (!shown_) {
    // The first key shows where the cursor stands; none acts on a cell not yet seen.
    if (!board->btnMap.Contains(at_.row, at_.column)) at_ = {(board->rowSize + 1) / 2, (board->columnSize + 1) / 2};
    shown_ = true;
    Show();
    return true;
  }
  if (key.IsArrow()) {
    at_ = mines::CursorStep(board->shape(), at_, key.code);
    Show();
    return true;
  }
  if (key.Is('f'))
    board->TapCell(at_.row, at_.column, false);
  else if (board->btnMap.Contains(at_.row, at_.column) && board->btnMap(at_.row, at_.column).mineState == mines::MineState::Number)
    board->ChordCell(at_.row, at_.column);
  else
    board->TapCell(at_.row, at_.column, true);
  Show();
  return true;
}

void MineKeys::Update() {
  // A finger or the mouse plays for itself: the cursor hides until the next key.
  if (shown_ && world().input().touchCount() > 0) {
    shown_ = false;
    Show();
  }
  // The wheel or a zoom may move the board: the cursor keeps to its cell, wherever it is.
  if (shown_) Show(false);
}

engine::Node* MineKeys::CellNode() const {
  return content ? content->Find("MineBlockBtn_" + std::to_string(at_.row) + "_" + std::to_string(at_.column)) : nullptr;
}

void MineKeys::Show(bool keepInView) {
  if (!cursor) return;
  engine::Node* cell = shown_ ? CellNode() : nullptr;
  if (!cell) {
    if (cursor->activeSelf()) {
      cursor->SetActive(false);
      world().MarkDirty();
    }
    return;
  }
  if (!cursor->activeSelf() || !(cursor->localPosition == cell->localPosition)) {
    cursor->localPosition = cell->localPosition;
    cursor->SetAsLastSibling();
    cursor->SetActive(true);
    world().MarkDirty();
  }
  if (keepInView) KeepCursorInView();
}

void MineKeys::KeepCursorInView() {
  if (!node()->GetComponent<MineBoardScroll>()) return;
  engine::Node* cell = CellNode();
  if (!cell) return;
  const engine::Vec3 s = content->localScale;
  const engine::Vec3 p = cell->localPosition;
  const engine::Vec2 half = cell->size * 0.5f;
  engine::Vec3 to = content->localPosition;
  to.x = mines::KeepInView(to.x, (p.x - half.x) * s.x, (p.x + half.x) * s.x, node()->size.x);
  to.y = mines::KeepInView(to.y, (p.y - half.y) * s.y, (p.y + half.y) * s.y, node()->size.y);
  if (!(to == content->localPosition)) {
    content->localPosition = to;
    if (auto* scroll = node()->GetComponent<MineBoardScroll>()) scroll->Clamp();
    world().MarkDirty();
  }
}
