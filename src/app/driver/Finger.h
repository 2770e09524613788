#pragma once
// The finger: pointer steps queued into the world's input dispatch, one frame each, so a
// command acts exactly as a player's touch does (hit test, press, drag, release, click).
// Game commands (place, shoot, a board's swipe) build on these, never on the rules.
#include <string>

#include "app/driver/Driver.h"
#include "engine/Math.h"

namespace app::driver {

// The screen point of a node's centre, offset by (dx, dy) in its local units.
engine::Vec2 ScreenPointOf(engine::World& w, engine::Node* n, float dx = 0, float dy = 0);

void PointerDown(Session& s, engine::Vec2 screenPoint);
void PointerMove(Session& s, engine::Vec2 screenPoint);
void PointerUp(Session& s, engine::Vec2 screenPoint);
// Press and release at one point.
void Tap(Session& s, engine::Vec2 screenPoint);
// Press at `from`, move in `steps` frames to `to`, release there.
void Stroke(Session& s, engine::Vec2 from, engine::Vec2 to, int steps);

// The first active node at `path`, or null after failing like an expectation with
// "<what>: no active node at that path" (rc then holds the exit code).
engine::Node* PointerTarget(Session& s, const std::string& what, const std::string& path, int& rc);

}  // namespace app::driver
