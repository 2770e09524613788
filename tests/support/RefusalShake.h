#pragma once
// Whether a refused press showed itself on its control: the control leaves its place within
// the frames after the press and is back at rest after them.
#include <cmath>
#include <functional>

#include "engine/Node.h"
#include "engine/World.h"

namespace refusal_test {

struct Shake {
  bool moved = false;  // left its place at some frame
  bool back = false;   // at rest again at the end
};

inline Shake Watch(engine::World& w, const engine::Node& n, const std::function<void()>& press, float seconds = 0.8f) {
  const engine::Vec3 rest = n.localPosition;
  auto away = [&] { return std::abs(n.localPosition.x - rest.x) > 0.5f || std::abs(n.localPosition.y - rest.y) > 0.5f; };
  Shake s;
  press();
  s.moved = away();
  for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
    w.Step(1.f / 60);
    s.moved = s.moved || away();
  }
  s.back = !away();
  return s;
}

}  // namespace refusal_test
