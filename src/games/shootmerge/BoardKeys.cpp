#include "games/shootmerge/BoardKeys.h"

#include <algorithm>
#include <cstdlib>

#include "engine/World.h"
#include "games/shootmerge/Game6_7.h"

namespace shootmerge {

std::optional<Cell> NextTile(const Grid& grid, Cell from, engine::KeyCode direction) {
  std::optional<Cell> best;
  int bestAlong = 0, bestAcross = 0;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      if (!grid.at(r, c)) continue;
      int along = 0, across = 0;
      switch (direction) {
        case engine::KeyCode::Left: along = from.column - c, across = std::abs(r - from.row); break;
        case engine::KeyCode::Right: along = c - from.column, across = std::abs(r - from.row); break;
        case engine::KeyCode::Up: along = from.row - r, across = std::abs(c - from.column); break;
        case engine::KeyCode::Down: along = r - from.row, across = std::abs(c - from.column); break;
        default: return std::nullopt;
      }
      if (along <= 0) continue;
      if (!best || across < bestAcross || (across == bestAcross && along < bestAlong)) {
        best = Cell{r, c};
        bestAlong = along;
        bestAcross = across;
      }
    }
  return best;
}

std::optional<Cell> FirstTile(const Grid& grid, int column) {
  if (column >= 0 && column < kColumns)
    for (int r = kRows - 1; r >= 0; --r)
      if (grid.at(r, column)) return Cell{r, column};
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c)
      if (grid.at(r, c)) return Cell{r, c};
  return std::nullopt;
}

bool BoardKeys::Choosing() const {
  const auto& p = board->play();
  return p.removeOneStart || (p.exChangeStart && !p.swapRunning());
}

bool BoardKeys::ToolKey(const engine::KeyEvent& key) {
  if (key.Is('u')) board->UseTool(Tool::Undo);
  else if (key.Is('r')) board->UseTool(Tool::Remove);
  else if (key.Is('e')) board->UseTool(Tool::Exchange);
  else return false;
  return true;
}

bool BoardKeys::OnKey(const engine::KeyEvent& key) {
  if (!board) return false;
  if (ToolKey(key)) {
    Update();
    return true;
  }
  const bool press = key.code == engine::KeyCode::Enter || key.code == engine::KeyCode::Space;
  if (Choosing()) {
    if (!choice_ || !board->play().grid.at(choice_->row, choice_->column))
      choice_ = FirstTile(board->play().grid, column_);
    if (!choice_) return false;
    if (key.IsArrow()) {
      if (auto next = NextTile(board->play().grid, *choice_, key.code)) choice_ = next;
      ShowCursor();
      return true;
    }
    if (!press) return false;
    board->ChooseTile(board->play().grid.at(choice_->row, choice_->column).id);
    Update();
    return true;
  }
  if (key.code == engine::KeyCode::Left || key.code == engine::KeyCode::Right) {
    column_ = std::clamp(column_ + (key.code == engine::KeyCode::Left ? -1 : 1), 0, kColumns - 1);
    aiming_ = true;
    board->Aim(column_);
    return true;
  }
  if (press) {
    aiming_ = true;
    board->Shoot(column_);
    return true;
  }
  return false;
}

void BoardKeys::Update() {
  if (!board) return;
  // A finger on the screen aims for itself: the keys' line gives way to it.
  if (world().input().touchCount() > 0) aiming_ = false;
  if (!Choosing()) {
    choice_.reset();
  } else {
    if (!choice_ || !board->play().grid.at(choice_->row, choice_->column))
      choice_ = FirstTile(board->play().grid, column_);
    board->HideLines();  // the frame, not the aim, shows what the keys act on
  }
  ShowCursor();
  // A shot hides the line; it comes back over the same column once the board takes aim again.
  const auto& p = board->play();
  const bool lineShown = std::any_of(board->Lines.begin(), board->Lines.end(), [](engine::Node* l) { return l && l->activeSelf(); });
  if (aiming_ && !lineShown && p.canShootAndShowLine && !p.gameStoped && !Choosing()) board->Aim(column_);
}

void BoardKeys::ShowCursor() {
  if (!cursor) return;
  const bool on = choice_.has_value();
  if (on) {
    const engine::Vec3 at{CellX(choice_->column), CellY(choice_->row), 0};
    if (!cursor->activeSelf() || cursor->localPosition.x != at.x || cursor->localPosition.y != at.y) {
      cursor->localPosition = at;
      cursor->SetAsLastSibling();
      world().MarkDirty();
    }
  }
  if (cursor->activeSelf() != on) {
    cursor->SetActive(on);
    world().MarkDirty();
  }
}

}  // namespace shootmerge
