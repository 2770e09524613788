/*
 * Writes a node tree as indented text, each parent before its children. DumpTree picks the start,
 * one given node or the root's children without the root itself, and Dump recurses from there,
 * letting Rect append each box.
 */
#include "app/TreeDump.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "engine/Presentation.h"
#include "engine/World.h"

namespace app {
namespace {
// The node's box on the screen in whole pixels, top-left corner with y downward.
void Rect(const engine::Node& n, std::ostream& out) {
  const engine::World& w = n.world();
  // All four corners are projected, since on a rotated node the screen extremes need not come from
  // RectMin and RectMax.
  const engine::Vec2 a = n.RectMin(), b = n.RectMax();
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (engine::Vec2 c : {a, engine::Vec2{b.x, a.y}, b, engine::Vec2{a.x, b.y}}) {
    engine::Vec2 p = w.WorldToScreen(n.LocalToWorldPoint(c));
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  // Screen y grows upward, so the top edge is y1: with h 800 and y1 150 the printed top is 650.
  const float h = w.screenSize().y;
  out << " @" << std::lround(x0) << ',' << std::lround(h - y1) << ' ' << std::lround(x1 - x0) << 'x'
      << std::lround(y1 - y0);
}

void Dump(const engine::Node& n, int depth, std::ostream& out) {
  out << std::string(static_cast<size_t>(depth) * 2, ' ') << n.name << (n.activeInHierarchy() ? " [active]" : " [inactive]");
  Rect(n, out);
  if (auto* l = n.GetComponent<engine::Label>()) out << " \"" << l->text << "\"";
  out << "\n";
  for (auto& c : n.children()) Dump(*c, depth + 1, out);
}
}  // namespace

void DumpTree(const engine::World& world, const engine::Node* from, std::ostream& out) {
  if (from) {
    Dump(*from, 0, out);
    return;
  }
  for (auto& top : const_cast<engine::World&>(world).root().children()) Dump(*top, 0, out);
}
}  // namespace app
