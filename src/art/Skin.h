#pragma once
// The game's look: turns a sprite name into shapes on a Canvas2D.
#include <string>
#include <string_view>

#include "art/Canvas2D.h"
#include "engine/Draw.h"

namespace art {

class Skin {
 public:
  // Paints the item's sprite in its local rect under its world transform, tinted by its
  // colour (alpha included) and cut to its fill amount. Unknown names give a rounded rect.
  static void DrawSprite(Canvas2D& canvas, const engine::DrawItem& item);
  // Paints with the canvas's current transform into `rect` (local units).
  static void Paint(Canvas2D& canvas, std::string_view sprite, const Rect& rect, Color tint, float fill = 1);
  // A catalogued name (or a parameterised one the skin understands).
  static bool Knows(std::string_view sprite);
  // Drawn as a plain rectangle in the tint: backends may fill it directly.
  static bool IsPlainRect(std::string_view sprite);
  // The fill amount changes the picture (bars); other sprites ignore it.
  static bool UsesFill(std::string_view sprite);
  // What a backend keeps a painted picture under: the name, the size in pixels, and the fill
  // where the fill changes the picture.
  static std::string PictureKey(std::string_view sprite, int pw, int ph, float fill);
  // For a sprite whose picture is the same in every column between two side caps (shapes
  // spanning the whole width, gradients only top to bottom): the width of each cap, in the
  // rect's units, generous. 0 for any other sprite. Lets a backend keep the caps and a
  // narrow middle instead of the whole bitmap.
  static float SideCap(std::string_view sprite, const Rect& rect);
  // Made only of gradients and shapes blurred over a few percent of its size: a backend may
  // keep it at a quarter of its pixels each way and smooth it back up as it draws it.
  static bool IsSoft(std::string_view sprite);
};

}  // namespace art
