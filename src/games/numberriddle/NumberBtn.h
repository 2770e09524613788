#pragma once
#include "engine/Component.h"
#include "engine/Input.h"
#include "games/numberriddle/RiddleRules.h"

class ButtonsMother;

// One tile of a riddle board, named by its number. A view of the board's value: it knows
// its cell, slides when a move takes it, and turns a release on it into a press.
class NumberBtn : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  // The move in progress: the pressed tile's way and cell.
  static inline bool moveUp = false, moveDown = false, moveRight = false, moveLeft = false;
  static inline int clickedBtnRow = 0, clickedBtnCol = 0;
  static void ClearMoveFlags();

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
  void thisBtnClickedAction();
  void startMove();
  bool isPosOK() const { return nowRow == rightPosRow && nowColumn == rightPosColumn; }
  bool checkSuccess() const;
  void gameSuccess();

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
