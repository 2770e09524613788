#include "games/wood2048/Btn2048.h"

#include "core/GameVibration.h"
#include "engine/World.h"
#include "games/wood2048/Rules2048.h"

namespace {
constexpr float kArriveSlack = 3;  // units short of the end that count as arrived
}

void Btn2048::ShowShadowForRow(int row) {
  if (shadow) shadow->SetActive(row != w2048::kSide);
}

bool Btn2048::StartMove(int travel, bool horizontal, int sign) {
  if (isMoving()) return false;
  if (travel == 0 && !theFrontObjToCombine) return false;
  distanceToMove = static_cast<float>(travel * oneBtnSize);
  if (theFrontObjToCombine) distanceToMove += static_cast<float>(oneBtnSize) / 2;
  movedDistance = 0;
  const float at = horizontal ? node()->localPosition.x : node()->localPosition.y;
  MoveToPos = at + static_cast<float>(sign) * distanceToMove;
  if (board) board->TileStarted();
  return true;
}

void Btn2048::MoveLeft() {
  if (!StartMove(leftCanMoveBtnNum, true, -1)) return;
  isMovingLeft = true;
  mapIdColumn -= leftCanMoveBtnNum;
}

void Btn2048::MoveRight() {
  if (!StartMove(rightCanMoveBtnNum, true, +1)) return;
  isMovingRight = true;
  mapIdColumn += rightCanMoveBtnNum;
}

void Btn2048::MoveUp() {
  if (!StartMove(upCanMoveBtnNum, false, +1)) return;
  isMovingUp = true;
  // Rows count downward while y grows upward, so the row number falls as the tile rises.
  mapIdRow -= upCanMoveBtnNum;
  ShowShadowForRow(mapIdRow);
}

void Btn2048::MoveDown() {
  if (!StartMove(downCanMoveBtnNum, false, -1)) return;
  isMovingDown = true;
  mapIdRow += downCanMoveBtnNum;
  ShowShadowForRow(mapIdRow);
}

void Btn2048::Update() {
  if (!isMoving()) return;
  const float d = world().time().deltaTime * static_cast<float>(speed);
  movedDistance += d;
  engine::Vec3& p = node()->localPosition;
  if (isMovingLeft) p.x -= d;
  if (isMovingRight) p.x += d;
  if (isMovingUp) p.y += d;
  if (isMovingDown) p.y -= d;
  if (movedDistance > distanceToMove - kArriveSlack) Arrive();
  world().MarkDirty();
}

void Btn2048::Arrive() {
  GameVibrate();
  engine::Vec3& p = node()->localPosition;
  if (isMovingLeft || isMovingRight) p.x = MoveToPos;
  else p.y = MoveToPos;
  isMovingLeft = isMovingRight = isMovingUp = isMovingDown = false;
  if (board) board->TileArrived();
  if (Btn2048* partner = theFrontObjToCombine) {
    theFrontObjToCombine = nullptr;
    merged_ = true;
    if (board) board->TileMerged(this, partner, 2 * myNum);
    node()->Destroy();
  }
}
