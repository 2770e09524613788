#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "games/wood2048/Game4_4.h"

// Reads a swipe on the 4x4 board each frame, from a finger or the mouse, and hands the judged
// direction to the board as an intent. It sits on the board's node: a press on anything
// drawn over this screen (shop, notices, a full-screen ad) is not a swipe.
class SwipeReader : public engine::Component {
 public:
  Board2048Intents* board = nullptr;
  engine::Vec2 touchStartPos, touchEndPos;

 protected:
  void Update() override;

 private:
  void Judge(float threshold);
  bool PressOnThisScreen(engine::Vec2 screenPoint) const;
  bool pressOnScreen_ = false;
};
