#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Node;
class Image;
class Label;

// What one frame shows: the Images and Labels of active nodes in drawing order, with their
// world transforms and effective colours (group alphas applied). Coordinates are canvas
// units, origin at the bottom-left, y up.
struct DrawItem {
  enum class Kind { Sprite, Text } kind = Kind::Sprite;
  const Node* node = nullptr;
  const Image* image = nullptr;
  const Label* label = nullptr;
  Affine toWorld;
  Vec2 rectMin, rectMax;  // local rect
  Color color;            // alpha includes every group above
  int clip = -1;          // index into DrawList::clips, -1 none
};

struct ClipRect {
  Vec2 min, max;  // world axis-aligned box
};

// The box around the local rect [lo, hi] under `m`, widened on each side by `slack` of its
// larger side (plus `slack`), so rounding never turns away a point on its edge.
inline ClipRect BoundsOf(const Affine& m, Vec2 lo, Vec2 hi, float slack = 0) {
  ClipRect r{m.Apply(lo), m.Apply(lo)};
  for (Vec2 c : {hi, Vec2{lo.x, hi.y}, Vec2{hi.x, lo.y}}) {
    const Vec2 p = m.Apply(c);
    r.min = {std::min(r.min.x, p.x), std::min(r.min.y, p.y)};
    r.max = {std::max(r.max.x, p.x), std::max(r.max.y, p.y)};
  }
  const float pad = slack * (1 + std::max(r.max.x - r.min.x, r.max.y - r.min.y));
  return {r.min - Vec2{pad, pad}, r.max + Vec2{pad, pad}};
}

struct DrawList {
  std::vector<DrawItem> items;
  std::vector<ClipRect> clips;
  Vec2 canvasSize;
  Color background = Color::Hex(0x1E2A3A);
};

// Drawing backends (SDL window, software surface for PNG, web canvas).
class IRenderer {
 public:
  virtual ~IRenderer() = default;
  virtual void Render(const DrawList& list) = 0;
};

}  // namespace engine
