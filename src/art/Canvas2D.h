#pragma once
// The drawing surface the skin paints on. Desktop backs it with a coverage rasterizer
// (RasterCanvas), the web with the browser's Canvas 2D; the skin never knows which.
#include <span>
#include <string_view>

#include "engine/Math.h"
#include "engine/Presentation.h"

namespace art {

using engine::Color;
using engine::Vec2;
using engine::Lerp;

// An axis-aligned box in the skin's local units, y up.
struct Rect {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  constexpr float w() const { return x1 - x0; }
  constexpr float h() const { return y1 - y0; }
  constexpr Vec2 center() const { return {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}; }
  constexpr float minSide() const { return w() < h() ? w() : h(); }
  constexpr Rect Inset(float d) const { return {x0 + d, y0 + d, x1 - d, y1 - d}; }
  constexpr Rect Inset(float dx, float dy) const { return {x0 + dx, y0 + dy, x1 - dx, y1 - dy}; }
  constexpr Rect Offset(float dx, float dy) const { return {x0 + dx, y0 + dy, x1 + dx, y1 + dy}; }
  // Sub-box in fractions of this one (0,0 bottom-left .. 1,1 top-right).
  constexpr Rect Frac(float fx0, float fy0, float fx1, float fy1) const {
    return {x0 + w() * fx0, y0 + h() * fy0, x0 + w() * fx1, y0 + h() * fy1};
  }
  // The centred square of side minSide()*f.
  constexpr Rect Square(float f = 1) const {
    float s = minSide() * f * 0.5f;
    Vec2 c = center();
    return {c.x - s, c.y - s, c.x + s, c.y + s};
  }
};

struct TextStyle {
  float size = 40;  // local units (em size)
  Color color = Color::Black();
  bool bold = true;
  engine::TextAlign align = engine::TextAlign::Center;
};

class Canvas2D {
 public:
  virtual ~Canvas2D() = default;
  // Local units (y up) to the surface; the skin sets it from the item before drawing.
  virtual void SetTransform(const engine::Affine& localToCanvas) = 0;
  // `blur` widens the edge into a soft falloff of that many local units (shadows, glows).
  virtual void FillRoundRect(const Rect& r, float radius, Color c, float blur = 0) = 0;
  // Vertical gradient, `top` at y1 and `bottom` at y0.
  virtual void FillRoundRectGradient(const Rect& r, float radius, Color top, Color bottom) = 0;
  virtual void FillEllipse(Vec2 center, Vec2 radii, Color c, float blur = 0) = 0;
  // Any simple polygon (even-odd fill).
  virtual void FillPolygon(std::span<const Vec2> points, Color c) = 0;
  // A stroke with round caps.
  virtual void StrokeLine(Vec2 a, Vec2 b, float width, Color c) = 0;
  // Degrees, counter-clockwise from +x, from `fromDeg` to `toDeg`; round-free (butt) ends.
  virtual void StrokeArc(Vec2 center, float radius, float fromDeg, float toDeg, float width, Color c) = 0;
  // One line of text centred vertically in r, placed horizontally by style.align.
  virtual void DrawText(std::string_view text, const Rect& r, const TextStyle& style) = 0;
};

}  // namespace art
