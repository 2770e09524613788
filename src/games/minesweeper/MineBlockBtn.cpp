#include "games/minesweeper/MineBlockBtn.h"

#include "engine/World.h"

using mines::MineState;

namespace {
void Show(engine::Node* n, bool on) {
  if (n) n->SetActive(on);
}
}  // namespace

void MineBlockBtn::Awake() {
  board_ = node()->parent() ? node()->parent()->GetComponent<BtnMapControl>() : nullptr;
  childNum = node()->Find("Num");
  childBlock = node()->Find("Block");
  childBomb = node()->Find("Bomb");
  childTag = node()->Find("Tag");
  childAsk = node()->Find("Ask");
  if (!board_) return;
  board_->AttachView(row, column, this);
  // A restored board: show the saved state (a new one is built covered).
  if (!board_->btnMap.firstTouch) ChangeState(board_->btnMap(row, column).mineState);
}

void MineBlockBtn::OnClick() {
  if (board_) board_->OnClickCell(row, column);
}

void MineBlockBtn::OnSecondaryClick(const engine::PointerEventData&) {
  if (board_) board_->TapCell(row, column, false);
}

void MineBlockBtn::OnPointerDown(const engine::PointerEventData&) {
  if (board_ && board_->ShowsPressedLook()) SetCover(clickedSprite);
}

void MineBlockBtn::OnPointerUp(const engine::PointerEventData&) {
  if (board_ && board_->ShowsPressedLook()) SetCover(unClickedSprite);
}

void MineBlockBtn::SetCover(const std::string& sprite) {
  // An empty sprite name keeps the current cover.
  if (!childBlock || sprite.empty()) return;
  if (auto* img = childBlock->GetComponent<engine::Image>()) img->sprite = sprite;
  world().MarkDirty();
}

void MineBlockBtn::ShowNumber(int num) {
  if (!childNum) return;
  if (auto* label = childNum->GetComponent<engine::Label>()) {
    label->text = std::to_string(num);
    if (num >= 1 && num <= 8 && numberColors) label->color = numberColors[num];
  }
}

void MineBlockBtn::ChangeState(MineState i) {
  Show(childNum, false);
  Show(childBlock, false);
  Show(childBomb, false);
  Show(childTag, false);
  Show(childAsk, false);
  switch (i) {
    case MineState::Covered: Show(childBlock, true); break;
    case MineState::Number: Show(childNum, true); break;
    case MineState::Flagged:
      Show(childBlock, true);
      Show(childTag, true);
      break;
    case MineState::Question:
      Show(childBlock, true);
      Show(childAsk, true);
      break;
    case MineState::Empty: break;
    case MineState::Exploded:
      Show(childBlock, true);
      Show(childBomb, true);
      break;
  }
  // Runs for every state, so a pressed cover also returns to its resting picture.
  SetCover(i == MineState::Exploded ? explodedSprite : unClickedSprite);
}
