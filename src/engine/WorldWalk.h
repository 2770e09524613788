#pragma once
// The tree walk that drawing, hit tests and path lookups share (internal to the world files).
#include <algorithm>
#include <vector>

#include "engine/Presentation.h"
#include "engine/World.h"

namespace engine::walk {

inline std::vector<Node*> SortedTopLevel(const Node& root) {
  std::vector<Node*> top;
  for (auto& c : root.children()) top.push_back(c.get());
  // Stable, so nodes with equal sortingOrder keep their child order; sortingOrder has no effect
  // here below the top level.
  std::stable_sort(top.begin(), top.end(), [](Node* a, Node* b) { return a->sortingOrder < b->sortingOrder; });
  return top;
}

struct VisitCtx {
  Affine m;  // the node's own local-to-world, filled in by the walk
  float alpha = 1;
  bool blocks = true;
  int clip = -1;
};

// A negative index means no mask applies, so every point passes.
inline bool InClip(const std::vector<ClipRect>& clips, int clip, Vec2 p) {
  if (clip < 0) return true;
  const auto& c = clips[static_cast<size_t>(clip)];
  return p.x >= c.min.x && p.x <= c.max.x && p.y >= c.min.y && p.y <= c.max.y;
}

inline ClipRect WorldBox(const Node& n, const Affine& m, const ClipRect* outer) {
  ClipRect r = BoundsOf(m, n.RectMin(), n.RectMax());
  if (outer) {
    r.min = {std::max(r.min.x, outer->min.x), std::max(r.min.y, outer->min.y)};
    r.max = {std::min(r.max.x, outer->max.x), std::min(r.max.y, outer->max.y)};
  }
  return r;
}

// Walks active nodes in drawing order with the group state that applies to each.
template <class F>
void VisitDrawOrder(const Node& n, VisitCtx ctx, std::vector<ClipRect>& clips, F&& fn) {
  // An inactive node hides its whole subtree.
  if (!n.activeSelf()) return;
  ctx.m = ctx.m * n.LocalMatrix();
  for (auto& c : n.components()) {
    if (!c->enabled()) continue;
    if (c->role() == Component::Role::CanvasGroup) {
      auto* g = static_cast<const CanvasGroup*>(c.get());
      ctx.alpha *= g->alpha;
      ctx.blocks = ctx.blocks && g->blocksRaycasts;
    } else if (c->role() == Component::Role::RectMask) {
      const ClipRect* outer = ctx.clip >= 0 ? &clips[static_cast<size_t>(ctx.clip)] : nullptr;
      // The new box is computed from outer before push_back can move the storage outer points
      // into. The mask applies to this node as well as its children.
      clips.push_back(WorldBox(n, ctx.m, outer));
      ctx.clip = static_cast<int>(clips.size()) - 1;
    }
  }
  fn(n, ctx);
  // The context is passed by value, so a group or mask affects its own subtree and not the
  // siblings after it.
  for (auto& ch : n.children()) VisitDrawOrder(*ch, ctx, clips, fn);
}

}  // namespace engine::walk
