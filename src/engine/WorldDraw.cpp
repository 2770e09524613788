// The draw walk and the lookups that follow drawing order.
#include "engine/World.h"
#include "engine/WorldWalk.h"

namespace engine {

using namespace walk;

// The path matches the tail of a node's ancestor chain, so "a/b" finds any b whose parent is a, at
// whatever depth. The first active match in walk order wins; an inactive one is remembered as a
// fallback. An empty path gives nullptr.
Node* World::FindPath(std::string_view path, bool activeOnly) const {
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    size_t s = path.find('/');
    parts.push_back(path.substr(0, s));
    path = s == std::string_view::npos ? std::string_view{} : path.substr(s + 1);
  }
  if (parts.empty()) return nullptr;
  // Compares from the last part upward. Reaching the root before the parts run out is a mismatch,
  // so the root itself can't be named in a path.
  auto matches = [&](const Node* n) {
    const Node* cur = n;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
      if (!cur || cur == root_.get() || cur->name != *it) return false;
      cur = cur->parent_;
    }
    return true;
  };
  Node* firstAny = nullptr;
  std::vector<Node*> stack;
  auto tops = SortedTopLevel(*root_);
  // Pushed in reverse because the stack pops from the back, which makes the search run in drawing
  // order.
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) stack.push_back(*it);
  while (!stack.empty()) {
    Node* cur = stack.back();
    stack.pop_back();
    if (!cur->destroyPending_ && matches(cur)) {
      if (cur->activeInHierarchy()) return cur;
      if (!firstAny) firstAny = cur;
    }
    // Children are searched even below an inactive or destroy-pending node; the pending test above
    // rules out just the node itself.
    for (auto it = cur->children_.rbegin(); it != cur->children_.rend(); ++it) stack.push_back(it->get());
  }
  return activeOnly ? nullptr : firstAny;
}

std::vector<Node*> World::NodesInDrawOrder() const {
  std::vector<Node*> out;
  std::vector<ClipRect> clips;
  for (Node* top : SortedTopLevel(*root_))
    VisitDrawOrder(*top, {}, clips, [&](const Node& n, const VisitCtx&) { out.push_back(const_cast<Node*>(&n)); });
  return out;
}

DrawList World::CollectDrawList() const {
  DrawList list;
  list.canvasSize = canvas_;
  // Every top-level walk appends to the same list.clips, so the clip index stored in an item stays
  // valid for the finished list.
  for (Node* top : SortedTopLevel(*root_)) {
    VisitDrawOrder(*top, {}, list.clips, [&](const Node& n, const VisitCtx& ctx) {
      // The item's colour carries the alpha of every group above it.
      auto item = [&](DrawItem::Kind kind, Color color, float a) -> DrawItem& {
        DrawItem& it = list.items.emplace_back();
        it.kind = kind;
        // Items point at live nodes and components, so the list must not be used after those are
        // destroyed.
        it.node = &n;
        it.toWorld = ctx.m;
        it.rectMin = n.RectMin();
        it.rectMax = n.RectMax();
        it.color = color;
        it.color.a = a;
        it.clip = ctx.clip;
        return it;
      };
      for (auto& c : n.components()) {
        if (!c->enabled()) continue;
        if (c->role() == Component::Role::Image) {
          auto* img = static_cast<const Image*>(c.get());
          // An image at 0.5 under two groups of 0.5 comes out at 0.125. Anything at or below 0.001
          // adds no item.
          float a = img->color.a * ctx.alpha;
          if (a <= 0.001f) continue;
          item(DrawItem::Kind::Sprite, img->color, a).image = img;
        } else if (c->role() == Component::Role::Label) {
          auto* lab = static_cast<const Label*>(c.get());
          float a = lab->color.a * ctx.alpha;
          if (a <= 0.001f || lab->text.empty()) continue;
          item(DrawItem::Kind::Text, lab->color, a).label = lab;
        }
      }
    });
  }
  return list;
}

}  // namespace engine
