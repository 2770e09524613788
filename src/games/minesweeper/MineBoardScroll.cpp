#include "games/minesweeper/MineBoardScroll.h"

#include <algorithm>

#include "engine/World.h"

void MineBoardScroll::OnDrag(const engine::PointerEventData& e) {
  if (!content) return;
  const engine::Vec2 d = e.delta / world().canvasScale();
  content->localPosition = content->localPosition + engine::Vec3{d.x, d.y, 0};
  Clamp();
}

void MineBoardScroll::OnScroll(const engine::PointerEventData&, engine::Vec2 delta) {
  if (!content) return;
  // The wheel turned away shows what lies above: the board moves down under the window.
  const engine::Vec2 d = delta / world().canvasScale();
  content->localPosition = content->localPosition - engine::Vec3{d.x, d.y, 0};
  Clamp();
  world().MarkDirty();
}

void MineBoardScroll::Clamp() {
  if (!content) return;
  auto limit = [](float pos, float contentSize, float windowSize) {
    const float slack = (contentSize - windowSize) / 2;
    // A 1000-wide board in a 600-wide window may sit from -200 to 200. Negative slack must not
    // reach std::clamp, whose bounds would be reversed.
    return slack <= 0 ? 0.f : std::clamp(pos, -slack, slack);
  };
  const engine::Vec3 before = content->localPosition;
  content->localPosition.x = limit(before.x, content->size.x * content->localScale.x, node()->size.x);
  content->localPosition.y = limit(before.y, content->size.y * content->localScale.y, node()->size.y);
  if (!(content->localPosition == before)) world().MarkDirty();
}
