#include "engine/KeyFocus.h"

#include <algorithm>
#include <cmath>

#include "engine/Presentation.h"
#include "engine/World.h"
#include "engine/WorldWalk.h"

namespace engine {

namespace {

Node* ClickNode(Node* from) {
  for (Node* n = from; n && n->parent(); n = n->parent())
    for (auto& c : n->components())
      if (dynamic_cast<IPointerClickHandler*>(c.get()) && c->isActiveAndEnabled()) return n;
  return nullptr;
}

bool IsAncestorOf(const Node* a, const Node* b) {
  for (const Node* n = b; n; n = n->parent())
    if (n == a) return true;
  return false;
}

struct Placed {
  Button* button;
  Vec2 centre;  // world
  float height;
};

}  // namespace

Vec2 KeyFocus::PressPoint(const World& world, const Node& n) {
  const Vec2 lo = n.RectMin(), hi = n.RectMax();
  return world.WorldToScreen(n.LocalToWorldPoint((lo + hi) * 0.5f));
}

bool KeyFocus::Reachable(const World& world, const Node& n) {
  const auto hits = world.RaycastAll(PressPoint(world, n));
  if (hits.empty()) return true;
  return IsAncestorOf(&n, hits.front()) || IsAncestorOf(hits.front(), &n);
}

std::vector<Button*> KeyFocus::Reachable(const World& world, bool rightToLeft) {
  std::vector<Placed> candidates;
  std::vector<Vec2> points;
  std::vector<ClipRect> clips;
  for (Node* top : walk::SortedTopLevel(world.root()))
    walk::VisitDrawOrder(*top, {}, clips, [&](const Node& n, const walk::VisitCtx& ctx) {
      if (!ctx.blocks || n.destroyPending()) return;
      auto* b = n.GetComponent<Button>();
      if (!b || !b->IsInteractable()) return;
      const ClipRect box = walk::WorldBox(n, ctx.m, nullptr);
      candidates.push_back({b, (box.min + box.max) * 0.5f, box.max.y - box.min.y});
      points.push_back(PressPoint(world, n));
    });
  // The press must land on this button, not on something drawn over it. One walk answers
  // every button: a board of hundreds of cells is read in one go.
  const std::vector<Node*> hits = world.TopmostHits(points);
  std::vector<Placed> found;
  for (size_t i = 0; i < candidates.size(); ++i)
    if (hits[i] && ClickNode(hits[i]) == candidates[i].button->node()) found.push_back(candidates[i]);
  // Rows from the top: a button joins the row above when its centre is within half the
  // smaller height of that row's first button.
  std::stable_sort(found.begin(), found.end(), [](const Placed& a, const Placed& b) { return a.centre.y > b.centre.y; });
  std::vector<std::vector<Placed>> rows;
  for (const Placed& p : found) {
    if (!rows.empty()) {
      const Placed& head = rows.back().front();
      if (head.centre.y - p.centre.y < std::min(head.height, p.height) * 0.5f) {
        rows.back().push_back(p);
        continue;
      }
    }
    rows.push_back({p});
  }
  std::vector<Button*> out;
  for (auto& row : rows) {
    std::stable_sort(row.begin(), row.end(), [rightToLeft](const Placed& a, const Placed& b) {
      return rightToLeft ? a.centre.x > b.centre.x : a.centre.x < b.centre.x;
    });
    for (const Placed& p : row) out.push_back(p.button);
  }
  return out;
}

Button* KeyFocus::Focused(const World& world) const {
  if (!shown_) return nullptr;
  Node* n = node_.Get();
  if (!n) return nullptr;
  auto* b = n->GetComponent<Button>();
  if (!b || !b->IsInteractable() || !n->activeInHierarchy()) return nullptr;
  const auto hits = world.RaycastAll(PressPoint(world, *n));
  return !hits.empty() && ClickNode(hits.front()) == n ? b : nullptr;
}

void KeyFocus::Move(World& world, int step) {
  const auto buttons = Reachable(world, rightToLeft);
  shown_ = true;
  world.MarkDirty();
  if (buttons.empty()) {
    node_ = NodeRef();
    return;
  }
  const auto n = static_cast<int>(buttons.size());
  int at = -1;
  for (int i = 0; i < n; ++i)
    if (buttons[static_cast<size_t>(i)]->node() == node_.Get()) at = i;
  // From nothing, Tab starts at the first button and Shift+Tab at the last.
  const int next = at < 0 ? (step > 0 ? 0 : n - 1) : ((at + step) % n + n) % n;
  node_ = NodeRef(buttons[static_cast<size_t>(next)]->node());
}

bool KeyFocus::Focus(World& world, Node& n) {
  auto* b = n.GetComponent<Button>();
  if (!b || !b->IsInteractable() || !n.activeInHierarchy()) return false;
  const auto hits = world.RaycastAll(PressPoint(world, n));
  if (hits.empty() || ClickNode(hits.front()) != &n) return false;
  node_ = NodeRef(&n);
  shown_ = true;
  world.MarkDirty();
  return true;
}

void KeyFocus::Hide(World& world) {
  if (!shown_) return;
  shown_ = false;
  world.MarkDirty();
}

}  // namespace engine
