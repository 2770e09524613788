#include "app/TreeDump.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "engine/Presentation.h"

namespace app {
namespace {
// The node's rectangle on screen in pixels, top-left origin as in a screenshot.
void Rect(const engine::World& w, const engine::Node& n, std::ostream& out) {
  const engine::Affine m = n.LocalToWorld();
  const engine::Vec2 a = n.RectMin(), b = n.RectMax();
  const engine::Vec2 corners[4] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}};
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const engine::Vec2& c : corners) {
    const engine::Vec2 p = w.WorldToScreen(m.Apply(c));
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  const float h = w.screenSize().y;
  out << " @" << std::lround(x0) << ',' << std::lround(h - y1) << ' ' << std::lround(x1 - x0) << 'x' << std::lround(y1 - y0);
}

void Dump(const engine::World& w, const engine::Node& n, int depth, std::ostream& out) {
  out << std::string(static_cast<size_t>(depth) * 2, ' ') << n.name << (n.activeInHierarchy() ? " [active]" : " [inactive]");
  if (auto* l = n.GetComponent<engine::Label>()) out << " \"" << l->text << "\"";
  Rect(w, n, out);
  out << "\n";
  for (auto& c : n.children()) Dump(w, *c, depth + 1, out);
}
}  // namespace

void DumpTree(const engine::World& world, const engine::Node* from, std::ostream& out) {
  if (from) {
    Dump(world, *from, 0, out);
    return;
  }
  for (auto& top : const_cast<engine::World&>(world).root().children()) Dump(world, *top, 0, out);
}
}  // namespace app
