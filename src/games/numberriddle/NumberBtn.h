#pragma once
#include "engine/Component.h"
#include "engine/Input.h"
#include "games/numberriddle/ButtonsMother.h"
#include "games/numberriddle/RiddleRules.h"

// One tile of a riddle board, named by its number. A view of the board's value: it knows
// its cell, slides when a move takes it, and turns a release on it into a press on its cell.
class NumberBtn : public engine::Component,
                  public RiddleTileView,
                  public engine::IPointerDownHandler,
                  public engine::IPointerUpHandler {
 public:
  int btnNumber = 0;
  int rightPosRow = 1, rightPosColumn = 1;
  int nowRow = 1, nowColumn = 1;
  bool canLeft = false, canRight = false, canUp = false, canDown = false;
  bool isMoving = false;
  float oldPos = 0;
  float movedDistance = 0;
  int oneBtnSize = 200;
  int numberRiddleSize = 3;
  engine::Node* shadow = nullptr;  // "Shadow": off in the bottom row
  bool shadowOn() const;

  void dataInitial();
  void SetCanMove();
  void OnClick();
  bool isPosOK() const { return nowRow == rightPosRow && nowColumn == rightPosColumn; }

  void ShowTile(bool on) override;
  void MoveStarted(const riddle::Board& board, const riddle::Move& move) override;
  void BoardChanged() override { SetCanMove(); }

  riddle::Cell cell() const { return {nowRow, nowColumn}; }
  riddle::Dir canMoveDir() const;

  void OnPointerDown(const engine::PointerEventData&) override {}
  void OnPointerUp(const engine::PointerEventData&) override { OnClick(); }

 protected:
  void Awake() override;
  void OnEnable() override { dataInitial(); }
  void Update() override;

 private:
  void Arrive();
  void SetShadow(bool on);
  void Place();
  ButtonsMother* board_ = nullptr;
  riddle::Dir moving_ = riddle::Dir::None;
};
