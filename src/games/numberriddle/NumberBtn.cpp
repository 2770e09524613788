#include "games/numberriddle/NumberBtn.h"

#include <cstdlib>

#include "art/SpriteNames.h"
#include "core/SoundManager.h"
#include "engine/Log.h"
#include "engine/Presentation.h"
#include "engine/Store.h"
#include "engine/World.h"

using riddle::Dir;

void NumberBtn::Awake() {
  board_ = node()->parent() ? node()->parent()->GetComponent<ButtonsMother>() : nullptr;
  shadow = node()->Find("Shadow");
}

void NumberBtn::dataInitial() {
  if (board_) numberRiddleSize = board_->numberRiddleSize;
  if (auto g = riddle::GeometryFor(numberRiddleSize)) oneBtnSize = g->oneBtnSize;
  btnNumber = std::atoi(node()->name.c_str());
  const riddle::Cell home = riddle::OneToTwoPosition(btnNumber, numberRiddleSize);
  rightPosRow = home.row;
  rightPosColumn = home.column;
  if (board_)
    if (auto at = board_->board().Find(btnNumber)) {
      nowRow = at->row;
      nowColumn = at->column;
    }
  // A tile hidden in the middle of a slide starts the next game at rest.
  isMoving = false;
  movedDistance = 0;
  moving_ = Dir::None;
  Place();
  SetCanMove();
  SetShadow(nowRow != numberRiddleSize);
}

void NumberBtn::Place() {
  auto g = riddle::GeometryFor(numberRiddleSize);
  if (!g) return;
  const riddle::Point at = riddle::TilePosition(*g, cell());
  node()->localPosition.x = at.x;
  node()->localPosition.y = at.y;
  world().MarkDirty();
}

void NumberBtn::SetShadow(bool on) {
  auto* img = shadow ? shadow->GetComponent<engine::Image>() : nullptr;
  if (!img) return;
  // Off is a look of its own rather than a hidden node: the frame keeps the same parts, so
  // only this tile is repainted.
  const char* look = on ? art::sprite::kRiddleTileShadow : art::sprite::kRiddleTileShadowOff;
  if (img->sprite == look) return;
  img->sprite = look;
  world().MarkDirty();
  if (!on) engine::Log::Info(node()->name + "shadow false");
}

bool NumberBtn::shadowOn() const {
  auto* img = shadow ? shadow->GetComponent<engine::Image>() : nullptr;
  return img && img->sprite == art::sprite::kRiddleTileShadow;
}

Dir NumberBtn::canMoveDir() const {
  if (canRight) return Dir::Right;
  if (canLeft) return Dir::Left;
  if (canDown) return Dir::Down;
  if (canUp) return Dir::Up;
  return Dir::None;
}

void NumberBtn::SetCanMove() {
  // CanMove gives one direction at most, so no more than one flag is set and the order of the
  // tests in canMoveDir decides nothing.
  const Dir d = board_ ? riddle::CanMove(board_->board(), cell()) : Dir::None;
  canRight = d == Dir::Right;
  canLeft = d == Dir::Left;
  canDown = d == Dir::Down;
  canUp = d == Dir::Up;
}

void NumberBtn::OnClick() {
  if (board_) board_->PressCell(cell());
}

void NumberBtn::ShowTile(bool on) {
  if (!on) {
    node()->SetActive(false);
  } else if (node()->activeSelf()) {
    dataInitial();
  } else {
    node()->SetActive(true);  // its OnEnable sets it up
  }
}

void NumberBtn::MoveStarted(const riddle::Board& board, const riddle::Move& move) {
  if (!isActiveAndEnabled()) return;
  const Dir d = canMoveDir();
  if (d == Dir::None) return;
  SoundManager::PlayWoodMoveSound();
  if (!riddle::InMove(board, move, cell())) return;
  isMoving = true;
  movedDistance = 0;
  moving_ = d;
  oldPos = d == Dir::Up || d == Dir::Down ? node()->localPosition.y : node()->localPosition.x;
}

void NumberBtn::Update() {
  if (!isMoving || !board_) return;
  const float step = world().time().deltaTime * board_->btnMoveSpeed;
  switch (moving_) {
    case Dir::Down: node()->localPosition.y -= step; break;
    case Dir::Up: node()->localPosition.y += step; break;
    case Dir::Left: node()->localPosition.x -= step; break;
    case Dir::Right: node()->localPosition.x += step; break;
    case Dir::None: return;
  }
  movedDistance += step;
  world().MarkDirty();
  if (movedDistance > static_cast<float>(oneBtnSize) - riddle::kArrivalMargin) Arrive();
}

void NumberBtn::Arrive() {
  isMoving = false;
  const Dir d = moving_;
  moving_ = Dir::None;
  const riddle::Cell to = riddle::Step(cell(), d);
  nowRow = to.row;
  nowColumn = to.column;
  const auto size = static_cast<float>(oneBtnSize);
  if (d == Dir::Down || d == Dir::Up)
    node()->localPosition.y = d == Dir::Down ? oldPos - size : oldPos + size;
  else
    node()->localPosition.x = d == Dir::Left ? oldPos - size : oldPos + size;
  if (d == Dir::Down && nowRow == numberRiddleSize) SetShadow(false);
  if (d == Dir::Up) SetShadow(true);
  board_->SlideEnded();
}
