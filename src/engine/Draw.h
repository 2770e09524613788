#pragma once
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
