#include "games/wood2048/SwipeReader.h"

#include <string>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "games/wood2048/Rules2048.h"

namespace {
// The engine reports the mouse as pointer 0 and also lists it among the touches; fingers have
// ids from 1.
constexpr int kMousePointer = 0;
}  // namespace

bool SwipeReader::PressOnThisScreen(engine::Vec2 screenPoint) const {
  const auto hits = world().RaycastAll(screenPoint);
  if (hits.empty()) return true;
  const engine::Node* top = node();
  while (top->parent() && top->parent() != &world().root()) top = top->parent();
  return hits.front() == top || hits.front()->IsChildOf(top);
}

void SwipeReader::Update() {
  const engine::InputState& in = world().input();
  // The first finger is judged as a touch; the mouse's copy in the touch list is not a
  // finger, it is judged below as a pointer.
  for (const engine::Touch& t : in.touches()) {
    if (t.fingerId == kMousePointer) continue;
    if (t.phase == engine::TouchPhase::Began) {
      touchStartPos = t.position;
      pressOnScreen_ = PressOnThisScreen(t.position);
    } else if (t.phase == engine::TouchPhase::Ended) {
      touchEndPos = t.position;
      Judge(w2048::kTouchThreshold);
    }
    break;
  }
  if (in.GetMouseButtonDown()) {
    touchStartPos = in.mousePosition();
    pressOnScreen_ = PressOnThisScreen(touchStartPos);
  }
  if (in.GetMouseButtonUp()) {
    touchEndPos = in.mousePosition();
    Judge(w2048::kPointerThreshold);
  }
}

namespace w2048 {
std::optional<Dir> KeySwipe(const engine::KeyEvent& key) {
  switch (key.code) {
    case engine::KeyCode::Left: return Dir::Left;
    case engine::KeyCode::Right: return Dir::Right;
    case engine::KeyCode::Up: return Dir::Up;
    case engine::KeyCode::Down: return Dir::Down;
    default: break;
  }
  if (key.Is('a')) return Dir::Left;
  if (key.Is('d')) return Dir::Right;
  if (key.Is('w')) return Dir::Up;
  if (key.Is('s')) return Dir::Down;
  return std::nullopt;
}
}  // namespace w2048

bool SwipeReader::OnKey(const engine::KeyEvent& key) {
  const auto dir = w2048::KeySwipe(key);
  if (!dir || !board) return false;
  engine::Log::Info(std::string("move ") + w2048::DirName(*dir));
  board->Swipe(*dir);
  return true;
}

void SwipeReader::Judge(float threshold) {
  if (!pressOnScreen_ || !board) return;
  const engine::Vec2 d = touchEndPos - touchStartPos;
  const auto dir = w2048::JudgeSwipe(d.x, d.y, threshold);
  if (!dir) return;
  engine::Log::Info(std::string("move ") + w2048::DirName(*dir));
  board->Swipe(*dir);
}
