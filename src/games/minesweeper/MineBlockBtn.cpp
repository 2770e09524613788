#include "games/minesweeper/MineBlockBtn.h"

#include <cmath>

#include "core/GameData.h"
#include "core/GameVibration.h"
#include "core/SoundManager.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "games/minesweeper/BtnMapControl.h"
#include "games/minesweeper/MineSave.h"
#include "games/minesweeper/UIcontrol.h"

using mines::MineState;

namespace {
void Show(engine::Node* n, bool on) {
  if (n) n->SetActive(on);
}
}  // namespace

void MineBlockBtn::Awake() {
  hasMine = false;
  aroundMineNum = 0;
  hasChecked = false;
  board_ = node()->parent() ? node()->parent()->GetComponent<BtnMapControl>() : nullptr;
  screen_ = node()->GetComponentInParent<UIcontrol>();
  mode_ = board_ ? board_->mode() : GameData::minesweeperGameMode;
  childNum = node()->Find("Num");
  childBlock = node()->Find("Block");
  childBomb = node()->Find("Bomb");
  childTag = node()->Find("Tag");
  childAsk = node()->Find("Ask");
  if (MineSave::CanLoadGame(mode_))
    LoadGameInit();
  else
    NewGameInit();
}

void MineBlockBtn::Start() {
  if (board_ && row >= 1 && row <= BtnMapControl::btnMap.rows() && column >= 1 &&
      column <= BtnMapControl::btnMap.columns())
    BtnMapControl::btnMap(row, column) = this;
}

void MineBlockBtn::NewGameInit() {
  mineState = MineState::Covered;
  firstTouch = true;
  ReSetState();
}

void MineBlockBtn::LoadGameInit() {
  LoadState();
  ChangeState(mineState);
  firstTouch = false;
}

bool MineBlockBtn::InputBlocked() const { return GameData::isGameOver || GameData::gameStoped; }

void MineBlockBtn::OnClick() {
  if (InputBlocked() || !board_) return;
  if (screen_ && screen_->hasScale) {
    screen_->OnClickScaleBtn();
    return;
  }
  if (firstTouch) {
    board_->ProduceMines(row, column);
    MineSave::SetCanLoadGame(mode_, true);
    firstTouch = false;
    hasChecked = true;
  }
  if (UIcontrol::openMode) {
    if (hasMine) {
      SoundManager::PlayOpenBombSound();
      ChangeState(MineState::Exploded);
      SaveState(MineState::Exploded);
      board_->touchMine();
      MineOpenedVibrate();
      GameData::isGameOver = true;
      // The game is over now: leaving within the second before the dialog must not offer
      // this lost board again.
      MineSave::SetCanLoadGame(mode_, false);
    } else {
      SoundManager::PlayOpenSound();
      if (mineState == MineState::Flagged) board_->UnFlagAMine(true);
      if (aroundMineNum != 0)
        ShowNum(aroundMineNum);
      else
        board_->ContinueStartMap(row, column);
    }
  } else if (auto tap = mines::FlagModeTapOn(mineState, hasMine)) {
    if (tap->sound == mines::FlagModeTap::Sound::Tag)
      SoundManager::PlayTagSound();
    else
      SoundManager::PlayAskSound();
    ChangeState(tap->next);
    SaveState(tap->next);
    if (tap->effect == mines::FlagModeTap::Effect::PlaceFlag)
      board_->flagAMine(tap->canAddScore);
    else if (tap->effect == mines::FlagModeTap::Effect::RemoveFlag)
      board_->UnFlagAMine(tap->canAddScore);
  }
  if (UIcontrol::openMode && mineState == MineState::Number) {
    const auto now = static_cast<float>(world().time().time);
    const mines::TapRecord tap = mines::RecordNumberTap(*this, now);
    engine::Log::Info("time2-time1  " + mines::FloatText(std::fabs(tap.difference)));
    if (tap.isDouble) board_->DoubleClickedNumBtn(row, column);
  }
}

void MineBlockBtn::OnPointerDown(const engine::PointerEventData&) {
  if (InputBlocked() || (screen_ && screen_->hasScale) || !UIcontrol::openMode) return;
  SetCover(clickedSprite);
}

void MineBlockBtn::OnPointerUp(const engine::PointerEventData&) {
  if (InputBlocked() || (screen_ && screen_->hasScale) || !UIcontrol::openMode) return;
  SetCover(unClickedSprite);
}

void MineBlockBtn::SetCover(const std::string& sprite) {
  if (!childBlock || sprite.empty()) return;
  if (auto* img = childBlock->GetComponent<engine::Image>()) img->sprite = sprite;
  world().MarkDirty();
}

void MineBlockBtn::ShowNum(int num) {
  if (num <= 0) {
    ChangeState(MineState::Empty);
    SaveState(MineState::Empty);
    return;
  }
  ChangeState(MineState::Number);
  SaveState(MineState::Number);
  if (childNum)
    if (auto* label = childNum->GetComponent<engine::Label>()) {
      label->text = std::to_string(num);
      if (num <= 8 && screen_) label->color = screen_->NumberColor(num);
    }
}

void MineBlockBtn::ChangeState(MineState i) {
  Show(childNum, false);
  Show(childBlock, false);
  Show(childBomb, false);
  Show(childTag, false);
  Show(childAsk, false);
  mineState = i;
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
  SetCover(i == MineState::Exploded ? explodedSprite : unClickedSprite);
}

void MineBlockBtn::SaveState(MineState i) {
  if (board_) MineSave::SetCellState(mode_, row, board_->columnSize, column, i);
}

void MineBlockBtn::LoadState() {
  mineState = board_ ? MineSave::CellState(mode_, row, board_->columnSize, column) : MineState::Covered;
}

void MineBlockBtn::ReSetState() { SaveState(MineState::Covered); }
