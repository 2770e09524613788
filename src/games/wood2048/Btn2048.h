#pragma once
#include "engine/Component.h"
#include "engine/Node.h"

// One numbered tile: a view of its board's number at one cell, which slides itself along a
// swipe frame by frame and, when it merges, half a cell into its partner before it goes.
class Btn2048 : public engine::Component {
 public:
  // Whoever moves the tiles (the board) hears of their moves through this.
  class Host {
   public:
    virtual void TileStarted() = 0;
    virtual void TileArrived() = 0;
    // `tile` has slid into `into`, which now holds `num`; `tile` goes.
    virtual void TileMerged(Btn2048* tile, Btn2048* into, int num) = 0;

   protected:
    ~Host() = default;
  };

  int myNum = 2;
  int mapIdRow = 1, mapIdColumn = 1;  // the cell it holds, or will hold when its move ends
  int speed = 3600;                   // units per second
  int oneBtnSize = 150;
  int leftCanMoveBtnNum = 0, rightCanMoveBtnNum = 0, upCanMoveBtnNum = 0, downCanMoveBtnNum = 0;
  Btn2048* theFrontObjToCombine = nullptr;
  bool isMovingLeft = false, isMovingRight = false, isMovingUp = false, isMovingDown = false;
  float movedDistance = 0, distanceToMove = 0, MoveToPos = 0;

  Host* board = nullptr;
  engine::Node* shadow = nullptr;  // hidden on the bottom row

  void MoveLeft();
  void MoveRight();
  void MoveUp();
  void MoveDown();

  bool isMoving() const { return isMovingLeft || isMovingRight || isMovingUp || isMovingDown; }
  // Set once it has slid into its partner; the board forgets it at once.
  bool merged() const { return merged_; }
  void ShowShadowForRow(int row);

 protected:
  void Update() override;

 private:
  // Starts the move along one axis: sign +1 adds to the coordinate (right, up), -1 subtracts.
  bool StartMove(int travel, bool horizontal, int sign);
  void Arrive();
  bool merged_ = false;
};
