// Hit tests and input dispatch: pointers reach the topmost node that takes them.
#include <algorithm>
#include <set>

#include "engine/Presentation.h"
#include "engine/BackKey.h"
#include "engine/World.h"
#include "engine/WorldWalk.h"

namespace engine {

using namespace walk;

namespace {
bool IsRaycastTarget(const Node& n) {
  for (auto& c : n.components()) {
    if (!c->enabled()) continue;
    if (c->role() == Component::Role::Image && static_cast<const Image*>(c.get())->raycastTarget) return true;
    if (c->role() == Component::Role::Label && static_cast<const Label*>(c.get())->raycastTarget) return true;
  }
  return false;
}
}  // namespace

std::vector<Node*> World::RaycastAll(Vec2 screenPoint) const {
  Vec2 p = ScreenToWorld(screenPoint);
  std::vector<Node*> hits;
  std::vector<ClipRect> clips;
  for (Node* top : SortedTopLevel(*root_)) {
    VisitDrawOrder(*top, {}, clips, [&](const Node& n, const VisitCtx& ctx) {
      if (!ctx.blocks || n.destroyPending()) return;
      if (!IsRaycastTarget(n) || !InClip(clips, ctx.clip, p)) return;
      Vec2 local = ctx.m.Inverse().Apply(p);
      Vec2 lo = n.RectMin(), hi = n.RectMax();
      if (local.x >= lo.x && local.x <= hi.x && local.y >= lo.y && local.y <= hi.y) hits.push_back(const_cast<Node*>(&n));
    });
  }
  std::reverse(hits.begin(), hits.end());
  return hits;
}

std::vector<Node*> World::TopmostHits(const std::vector<Vec2>& screenPoints) const {
  struct Target {
    Node* node;
    Affine toLocal;
    Vec2 lo, hi;
    int clip;
    ClipRect box;  // the rect's bounds in the world: most points are told apart by it alone
  };
  std::vector<Target> targets;
  std::vector<ClipRect> clips;
  for (Node* top : SortedTopLevel(*root_))
    VisitDrawOrder(*top, {}, clips, [&](const Node& n, const VisitCtx& ctx) {
      if (!ctx.blocks || n.destroyPending() || !IsRaycastTarget(n)) return;
      const Vec2 lo = n.RectMin(), hi = n.RectMax();
      targets.push_back({const_cast<Node*>(&n), ctx.m.Inverse(), lo, hi, ctx.clip, BoundsOf(ctx.m, lo, hi, 1e-3f)});
    });
  // The targets sorted into a coarse grid over the points, each cell keeping draw order: a
  // point looks only at those whose bounds reach its cell (a board of hundreds of cells).
  std::vector<Vec2> points;
  points.reserve(screenPoints.size());
  for (Vec2 s : screenPoints) points.push_back(ScreenToWorld(s));
  constexpr int kGrid = 16;
  Vec2 gMin{0, 0}, gMax{0, 0};
  if (!points.empty()) {
    gMin = gMax = points.front();
    for (Vec2 p : points) gMin = {std::min(gMin.x, p.x), std::min(gMin.y, p.y)}, gMax = {std::max(gMax.x, p.x), std::max(gMax.y, p.y)};
  }
  const Vec2 cellSize{std::max((gMax.x - gMin.x) / kGrid, 1e-3f), std::max((gMax.y - gMin.y) / kGrid, 1e-3f)};
  auto column = [&](float x) { return std::clamp(static_cast<int>((x - gMin.x) / cellSize.x), 0, kGrid - 1); };
  auto row = [&](float y) { return std::clamp(static_cast<int>((y - gMin.y) / cellSize.y), 0, kGrid - 1); };
  std::vector<std::vector<int>> grid(kGrid * kGrid);
  for (size_t i = 0; i < targets.size(); ++i) {
    const ClipRect& b = targets[i].box;
    if (b.max.x < gMin.x || b.min.x > gMax.x || b.max.y < gMin.y || b.min.y > gMax.y) continue;
    for (int r = row(b.min.y); r <= row(b.max.y); ++r)
      for (int c = column(b.min.x); c <= column(b.max.x); ++c) grid[static_cast<size_t>(r * kGrid + c)].push_back(static_cast<int>(i));
  }
  std::vector<Node*> out;
  out.reserve(points.size());
  for (Vec2 p : points) {
    Node* hit = nullptr;
    const std::vector<int>& here = grid[static_cast<size_t>(row(p.y) * kGrid + column(p.x))];
    for (auto i = here.rbegin(); i != here.rend() && !hit; ++i) {
      const Target* it = &targets[static_cast<size_t>(*i)];
      if (p.x < it->box.min.x || p.x > it->box.max.x || p.y < it->box.min.y || p.y > it->box.max.y) continue;
      if (!InClip(clips, it->clip, p)) continue;
      const Vec2 l = it->toLocal.Apply(p);
      if (l.x >= it->lo.x && l.x <= it->hi.x && l.y >= it->lo.y && l.y <= it->hi.y) hit = it->node;
    }
    out.push_back(hit);
  }
  return out;
}

namespace {
// Climbs from the hit node to the nearest ancestor with an active handler of this kind, so a press
// on a label can reach the button around it. The root is not considered, and a null start gives
// nullptr.
template <class H>
Node* HandlerNode(Node* from) {
  for (Node* n = from; n && n->parent(); n = n->parent())
    for (auto& c : n->components())
      if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return n;
  return nullptr;
}

// Handlers are collected before the first call, because a call may change the component list being
// read. The ref is checked before each call, so delivery stops once a handler has brought the node
// to its end.
template <class H, class F>
void SendTo(const NodeRef& target, F&& call) {
  Node* n = target.Get();
  if (!n) return;
  std::vector<H*> handlers;
  for (auto& c : n->components())
    if (auto* h = dynamic_cast<H*>(c.get()); h && c->isActiveAndEnabled()) handlers.push_back(h);
  NodeRef keep(n);
  for (H* h : handlers) {
    if (!keep) return;
    call(*h);
  }
}
}  // namespace

void World::DispatchInput() {
  // The topmost open dialog, panel or screen takes the back key; otherwise the frame reports it.
  input_.back_ = backQueued_ && !BackKey::Deliver(*this);
  backQueued_ = false;
  input_.mouseDown_ = input_.mouseUp_ = false;
  std::vector<Touch> carried;
  for (auto t : input_.touches_) {
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {0, 0};
    carried.push_back(t);
  }
  input_.touches_ = std::move(carried);
  while (!keys_.empty()) {
    const KeyEvent k = keys_.front();
    keys_.pop_front();
    DispatchKey(k);
  }
  DispatchMouseExtras();
  std::set<int> changed;
  while (!rawInput_.empty()) {
    RawPointer p = rawInput_.front();
    // One press or release per pointer per frame, so every phase is seen by some frame.
    if (p.kind != RawPointer::Kind::Move && changed.count(p.pointerId)) break;
    rawInput_.pop_front();
    if (p.kind != RawPointer::Kind::Move) changed.insert(p.pointerId);
    auto found = std::find_if(input_.touches_.begin(), input_.touches_.end(),
                              [&](const Touch& t) { return t.fingerId == p.pointerId; });
    switch (p.kind) {
      case RawPointer::Kind::Down:
        if (found == input_.touches_.end()) input_.touches_.push_back({p.pointerId, p.position, {0, 0}, TouchPhase::Began});
        if (p.pointerId == 0) input_.mouseDown_ = input_.mouseHeld_ = true;
        break;
      case RawPointer::Kind::Move:
        if (found != input_.touches_.end()) {
          found->deltaPosition = found->deltaPosition + (p.position - found->position);
          found->position = p.position;
          if (found->phase != TouchPhase::Began) found->phase = TouchPhase::Moved;
        }
        break;
      case RawPointer::Kind::Up:
        if (found != input_.touches_.end()) {
          found->deltaPosition = found->deltaPosition + (p.position - found->position);
          found->position = p.position;
          found->phase = TouchPhase::Ended;
        }
        if (p.pointerId == 0) {
          input_.mouseUp_ = true;
          input_.mouseHeld_ = false;
        }
        break;
    }
    if (p.pointerId == 0) input_.mousePos_ = p.position;
    DispatchPointer(p);
  }
}

void World::DispatchMouseExtras() {
  const auto extras = std::move(extras_);
  extras_.clear();
  for (const MouseExtra& x : extras) {
    PointerEventData e;
    e.position = e.pressPosition = x.at;
    e.worldPosition = ScreenToWorld(x.at);
    const auto hits = RaycastAll(x.at);
    Node* hit = hits.empty() ? nullptr : hits.front();
    if (x.scroll) {
      const NodeRef target(HandlerNode<IScrollHandler>(hit));
      SendTo<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(e, x.delta); });
    } else {
      focus_.Hide(*this);
      const NodeRef target(HandlerNode<ISecondaryClickHandler>(hit));
      SendTo<ISecondaryClickHandler>(target, [&](ISecondaryClickHandler& h) { h.OnSecondaryClick(e); });
    }
    MarkDirty();
  }
}

bool World::QueuePress(NodeId id) {
  Node* n = FindById(id);
  if (!n || n->destroyPending()) return false;
  auto* b = n->GetComponent<Button>();
  if (!b || !b->IsInteractable() || !n->activeInHierarchy() || !KeyFocus::Reachable(*this, *n)) return false;
  const Vec2 at = KeyFocus::PressPoint(*this, *n);
  rawInput_.push_back({RawPointer::Kind::Down, kKeyPointer, at});
  rawInput_.push_back({RawPointer::Kind::Up, kKeyPointer, at});
  MarkDirty();
  return true;
}

void World::DispatchKey(const KeyEvent& k) {
  MarkDirty();
  if (k.code == KeyCode::Tab) {
    focus_.Move(*this, k.shift ? -1 : 1);
    return;
  }
  if (k.code == KeyCode::Enter || k.code == KeyCode::Space) {
    if (Button* b = focus_.Focused(*this)) {
      // The same press and release a finger makes, so every listener of the tap hears it.
      const Vec2 at = KeyFocus::PressPoint(*this, *b->node());
      rawInput_.push_back({RawPointer::Kind::Down, kKeyPointer, at});
      rawInput_.push_back({RawPointer::Kind::Up, kKeyPointer, at});
      return;
    }
  }
  std::vector<std::pair<NodeRef, IKeyHandler*>> handlers;
  std::vector<ClipRect> clips;
  for (Node* top : SortedTopLevel(*root_))
    VisitDrawOrder(*top, {}, clips, [&](const Node& n, const VisitCtx& ctx) {
      if (!ctx.blocks || n.destroyPending()) return;
      for (auto& c : n.components())
        if (auto* h = dynamic_cast<IKeyHandler*>(c.get()); h && c->isActiveAndEnabled())
          handlers.emplace_back(NodeRef(&n), h);
    });
  for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) {
    Node* n = it->first.Get();
    if (!n || !n->activeInHierarchy() || !KeyFocus::Reachable(*this, *n)) continue;
    if (it->second->OnKey(k)) {
      focus_.Hide(*this);
      return;
    }
  }
  if (k.IsArrow() && focus_.shown()) {
    const bool horizontal = k.code == KeyCode::Left || k.code == KeyCode::Right;
    const bool back = horizontal ? (k.code == KeyCode::Left) != focus_.rightToLeft : k.code == KeyCode::Up;
    focus_.Move(*this, back ? -1 : 1);
  }
}

void World::DispatchPointer(const RawPointer& p) {
  PointerState& st = pointers_[p.pointerId];
  PointerEventData e;
  e.pointerId = p.pointerId;
  e.position = p.position;
  e.worldPosition = ScreenToWorld(p.position);
  auto hits = RaycastAll(p.position);
  Node* hit = hits.empty() ? nullptr : hits.front();
  if (p.kind != RawPointer::Kind::Down) {
    // A move or a lift goes with the press before it; without one it is dropped.
    if (!st.down) {
      pointers_.erase(p.pointerId);
      return;
    }
    e.delta = p.position - st.pos;
    e.pressPosition = st.pressPos;
    e.pressed = st.pressTarget;
  }
  switch (p.kind) {
    case RawPointer::Kind::Down: {
      if (p.pointerId != kKeyPointer) focus_.Hide(*this);
      st = PointerState{};
      st.down = true;
      st.pos = st.pressPos = p.position;
      Node* down = HandlerNode<IPointerDownHandler>(hit);
      Node* click = HandlerNode<IPointerClickHandler>(hit);
      st.pressTarget = NodeRef(down ? down : click);
      st.clickTarget = NodeRef(click);
      st.dragTarget = NodeRef(HandlerNode<IDragHandler>(hit));
      st.clickEligible = click != nullptr;
      e.pressPosition = p.position;
      e.pressed = st.pressTarget;
      SendTo<IPointerDownHandler>(st.pressTarget, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
      break;
    }
    case RawPointer::Kind::Move: {
      st.pos = p.position;
      if (!st.dragging && st.dragTarget && (p.position - st.pressPos).Length() >= dragThresholdPixels) {
        st.dragging = true;
        if (!(st.dragTarget == st.pressTarget) && !(st.dragTarget == st.clickTarget)) {
          // A drag taken by another handler (a scrolling board) cancels the press.
          SendTo<IPointerUpHandler>(st.pressTarget, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
          st.upSent = true;
          st.clickEligible = false;
        }
        e.dragging = true;
        SendTo<IDragHandler>(st.dragTarget, [&](IDragHandler& h) { h.OnBeginDrag(e); });
      }
      if (st.dragging) {
        e.dragging = true;
        SendTo<IDragHandler>(st.dragTarget, [&](IDragHandler& h) { h.OnDrag(e); });
      }
      break;
    }
    case RawPointer::Kind::Up: {
      e.dragging = st.dragging;
      PointerState s = st;
      pointers_.erase(p.pointerId);
      if (!s.upSent) SendTo<IPointerUpHandler>(s.pressTarget, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
      Node* clickNow = HandlerNode<IPointerClickHandler>(hit);
      if (s.clickEligible && clickNow && NodeRef(clickNow) == s.clickTarget)
        SendTo<IPointerClickHandler>(s.clickTarget, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
      if (s.dragging) SendTo<IDragHandler>(s.dragTarget, [&](IDragHandler& h) { h.OnEndDrag(e); });
      break;
    }
  }
  MarkDirty();
}

}  // namespace engine
