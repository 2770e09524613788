#include "core/FocusRing.h"

#include <algorithm>

#include "art/SpriteNames.h"
#include "engine/KeyFocus.h"
#include "engine/Localization.h"
#include "engine/World.h"

namespace kit {

namespace {
// How far the ring stands out round the button, in canvas units.
constexpr float kMargin = 10;
}  // namespace

FocusRing* FocusRing::Install(engine::World& world) {
  engine::Node* top = world.CreateNode("FocusRing");
  top->sortingOrder = kSortingOrder;
  top->size = world.canvasSize();
  top->DontDestroyOnLoad();
  auto* self = top->AddComponent<FocusRing>();
  engine::Node* ring = world.CreateNode("ring", top);
  self->ring_ = ring->AddComponent<engine::Image>(art::sprite::kFocusRing);
  self->ring_->raycastTarget = false;
  ring->SetActive(false);
  return self;
}

void FocusRing::Update() {
  engine::World& w = world();
  const std::string& language = engine::Localization::Table(engine::Localization::kGameTable).currentLanguage();
  w.keyFocus().rightToLeft = language == "Arabic" || language == "Persian";
  engine::Node* ring = ring_->node();
  engine::Button* b = w.keyFocus().Focused(w);
  if (!b) {
    if (ring->activeSelf()) ring->SetActive(false);
    return;
  }
  const engine::Node& target = *b->node();
  const engine::Vec2 lo = target.RectMin(), hi = target.RectMax();
  const engine::Vec2 a = target.LocalToWorldPoint(lo), c = target.LocalToWorldPoint(hi);
  const engine::Vec2 mn{std::min(a.x, c.x), std::min(a.y, c.y)}, mx{std::max(a.x, c.x), std::max(a.y, c.y)};
  const engine::Vec2 size{mx.x - mn.x + 2 * kMargin, mx.y - mn.y + 2 * kMargin};
  const engine::Vec2 centre = (mn + mx) * 0.5f;
  if (!ring->activeSelf() || ring->size.x != size.x || ring->size.y != size.y ||
      ring->WorldPosition().x != centre.x || ring->WorldPosition().y != centre.y) {
    ring->size = size;
    ring->SetWorldPosition(centre);
    ring->SetActive(true);
    w.MarkDirty();
  }
}

}  // namespace kit
