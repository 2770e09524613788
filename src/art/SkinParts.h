#pragma once
// Internal to the skin: a tinting pen and the shared looks the sprite painters build from.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "art/Canvas2D.h"
#include "art/Palette.h"

namespace art::skin {

inline Color Mix(Color a, Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
inline Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
inline Color Lighten(Color c, float t) { return Mix(c, {1, 1, 1, c.a}, t); }
inline Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, c.a * a}; }

// Every colour goes through the tint, so white leaves the natural look.
struct Pen {
  Canvas2D& cv;
  Color tint;
  Color T(Color c) const { return c * tint; }
  void RR(const Rect& r, float rad, Color c, float blur = 0) const { cv.FillRoundRect(r, rad, T(c), blur); }
  void Grad(const Rect& r, float rad, Color top, Color bottom) const {
    cv.FillRoundRectGradient(r, rad, T(top), T(bottom));
  }
  void Ell(Vec2 c, float rx, float ry, Color col, float blur = 0) const { cv.FillEllipse(c, {rx, ry}, T(col), blur); }
  void Circle(Vec2 c, float r, Color col, float blur = 0) const { cv.FillEllipse(c, {r, r}, T(col), blur); }
  void Poly(std::initializer_list<Vec2> pts, Color c) const { cv.FillPolygon({pts.begin(), pts.size()}, T(c)); }
  void Poly(const std::vector<Vec2>& pts, Color c) const { cv.FillPolygon(pts, T(c)); }
  void Line(Vec2 a, Vec2 b, float w, Color c) const { cv.StrokeLine(a, b, w, T(c)); }
  void Arc(Vec2 c, float r, float a0, float a1, float w, Color col) const { cv.StrokeArc(c, r, a0, a1, w, T(col)); }
  void Text(std::string_view s, const Rect& r, float size, Color c, bool bold = true) const {
    cv.DrawText(s, r, TextStyle{size, T(c), bold, engine::TextAlign::Center});
  }
  // Text with a soft drop shadow, for numbers on coloured tiles.
  void TextShadowed(std::string_view s, const Rect& r, float size, Color c) const {
    Text(s, r.Offset(0, -size * 0.06f), size, palette::kShadow);
    Text(s, r, size, c);
  }
};

// A raised, bevelled slab: soft shadow, darker lip below, gradient face, gloss on top.
void Slab(const Pen& p, const Rect& r, float radius, Color top, Color bottom, Color lip, bool pressed,
          float depthFrac = 0.1f);
// The rect the face of a Slab covers (for placing contents on it).
Rect SlabFace(const Rect& r, bool pressed, float depthFrac = 0.1f);
void SoftShadow(const Pen& p, const Rect& r, float radius, float alpha);
// A star with `points` tips.
std::vector<Vec2> StarPoints(Vec2 c, float outer, float inner, int points = 5, float rotDeg = 90);
std::vector<Vec2> RegularPolygon(Vec2 c, float r, int sides, float rotDeg = 90);

// Parses the number after `prefix` ("mine/num/3" with "mine/num/" gives 3); -1 if none.
int NumberAfter(std::string_view name, std::string_view prefix);

}  // namespace art::skin
