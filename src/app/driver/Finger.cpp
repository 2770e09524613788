/*
 * Turns finger gestures into pointer events for the game. Each press, move and release goes
 * through Queue, which also runs a frame, so the game handles one step before the next is queued.
 * Tap and Stroke are built from these steps, while ScreenPointOf and PointerTarget help commands
 * find where to point.
 */
#include "app/driver/Finger.h"

#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/World.h"

namespace app::driver {

namespace {
void Queue(Session& s, engine::RawPointer::Kind k, engine::Vec2 p) {
  s.world().QueuePointer({k, 0, p});
  s.Frames(1);
}
}  // namespace

engine::Vec2 ScreenPointOf(engine::World& w, engine::Node* n, float dx, float dy) {
  // The middle of the rectangle, which need not be the node's own origin.
  const engine::Vec2 c = (n->RectMin() + n->RectMax()) * 0.5f;
  return w.WorldToScreen(n->LocalToWorldPoint({c.x + dx, c.y + dy}));
}

void PointerDown(Session& s, engine::Vec2 p) { Queue(s, engine::RawPointer::Kind::Down, p); }
void PointerMove(Session& s, engine::Vec2 p) { Queue(s, engine::RawPointer::Kind::Move, p); }
void PointerUp(Session& s, engine::Vec2 p) { Queue(s, engine::RawPointer::Kind::Up, p); }

void Tap(Session& s, engine::Vec2 p) {
  PointerDown(s, p);
  PointerUp(s, p);
}

void Stroke(Session& s, engine::Vec2 from, engine::Vec2 to, int steps) {
  PointerDown(s, from);
  // With 4 steps from x 0 to 100 the moves land on 25, 50, 75 and 100.
  for (int i = 1; i <= steps; ++i) PointerMove(s, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
  PointerUp(s, to);
}

engine::Node* PointerTarget(Session& s, const std::string& what, const std::string& path, int& rc) {
  if (engine::Node* n = s.world().FindPath(path)) return n;
  // Searches again with inactive nodes included, only to make the message more precise.
  const bool exists = s.world().FindPath(path, false) != nullptr;
  rc = s.Fail(what + ": no active node at that path" + (exists ? " (it exists but is inactive)" : ""));
  return nullptr;
}

}  // namespace app::driver
