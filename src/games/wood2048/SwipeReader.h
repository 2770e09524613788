#pragma once
#include <optional>

#include "engine/Component.h"
#include "engine/KeyInput.h"
#include "engine/Math.h"
#include "games/wood2048/Game4_4.h"

namespace w2048 {
// The swipe a key stands for: an arrow, or W A S D.
std::optional<Dir> KeySwipe(const engine::KeyEvent& key);
}  // namespace w2048

// Reads a swipe on the 4x4 board each frame, from a finger or the mouse, and hands the judged
// direction to the board as an intent; the arrows and W A S D are swipes too. It sits on the
// board's node: a press on anything drawn over this screen (shop, notices, a full-screen ad)
// is not a swipe, and keys reach it only while nothing covers the board.
class SwipeReader : public engine::Component, public engine::IKeyHandler {
 public:
  Board2048Intents* board = nullptr;
  engine::Vec2 touchStartPos, touchEndPos;

  bool OnKey(const engine::KeyEvent& key) override;

 protected:
  void Update() override;

 private:
  void Judge(float threshold);
  bool PressOnThisScreen(engine::Vec2 screenPoint) const;
  bool pressOnScreen_ = false;
};
