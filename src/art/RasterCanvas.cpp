#include "art/RasterCanvas.h"

#include <algorithm>
#include <cmath>

namespace art {
namespace {

constexpr float kPi = 3.14159265358979f;

// Coverage of a pixel whose centre is `d` pixels outside an edge; soft over `blur` pixels.
inline float EdgeCoverage(float d, float blur) {
  // A sharp edge is a ramp one pixel wide: d = -0.5 gives 1, d = 0 gives 0.5 and d = 0.5 gives 0.
  if (blur <= 1.f) return std::clamp(0.5f - d, 0.f, 1.f);
  float t = std::clamp(0.5f - d / blur, 0.f, 1.f);
  // The smooth curve is centred on the edge, half the blur inside and half outside. With blur 8
  // and d = 2, t is 0.25 and the coverage about 0.16.
  return t * t * (3 - 2 * t);
}

// Signed distance in pixels, negative inside. q is measured from the centre of the corner circle:
// with half sides 10 and r = 4, the point (10, 0) from the centre has qx = 4 and qy = -6, which
// gives 4 + 0 - 4 = 0, exactly on the edge.
inline float RoundRectDistance(float px, float py, float cx, float cy, float hw, float hh, float r) {
  float qx = std::fabs(px - cx) - (hw - r), qy = std::fabs(py - cy) - (hh - r);
  float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}

inline float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 pa = p - a, ba = b - a;
  float len2 = ba.x * ba.x + ba.y * ba.y;
  // Clamping keeps the nearest point on the segment, which is what rounds the ends of strokes. A
  // segment of zero length falls back to the distance from a, without dividing by zero.
  float h = len2 > 0 ? std::clamp((pa.x * ba.x + pa.y * ba.y) / len2, 0.f, 1.f) : 0.f;
  return (pa - ba * h).Length();
}

}  // namespace

// A size below 1 is raised to 1, so the buffer has at least one pixel. The buffer size is computed
// from w_ and h_, which must therefore stay declared before px_. Pixels start fully transparent.
RasterCanvas::RasterCanvas(int width, int height, TextHook text)
    : w_(std::max(width, 1)), h_(std::max(height, 1)), px_(static_cast<size_t>(w_) * h_ * 4, 0.f), text_(std::move(text)) {}

void RasterCanvas::Reset(int width, int height) {
  w_ = std::max(width, 1), h_ = std::max(height, 1);
  px_.assign(static_cast<size_t>(w_) * h_ * 4, 0.f);
  m_ = {};
}

void RasterCanvas::Release() {
  if (px_.capacity() <= 4) return;
  w_ = h_ = 1;
  std::vector<float>(4, 0.f).swap(px_);
}

// A transform that flips y swaps the corners, so minimum and maximum are taken again; y0 is then
// the top edge in pixels.
RasterCanvas::PixRect RasterCanvas::ToPixels(const Rect& r) const {
  Vec2 a = m_.Apply({r.x0, r.y0}), b = m_.Apply({r.x1, r.y1});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Lengths with no direction of their own, such as radii, blur and stroke width, use the mean
// scale: 2 across and 3 up give 2.5.
float RasterCanvas::ScaleAvg() const { return 0.5f * (m_.ScaleX() + m_.ScaleY()); }

// Does no bounds check, so callers must clip first. Half coverage of opaque white over opaque
// black gives colour 0.5 and alpha 0.5 + 0.5 = 1.
void RasterCanvas::Blend(int x, int y, const float c[4], float coverage) {
  float* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
  if (coverage >= 1.f && c[3] >= 1.f) {
    p[0] = c[0], p[1] = c[1], p[2] = c[2], p[3] = 1.f;
    return;
  }
  float k = 1 - c[3] * coverage;
  p[0] = c[0] * coverage + p[0] * k;
  p[1] = c[1] * coverage + p[1] * k;
  p[2] = c[2] * coverage + p[2] * k;
  p[3] = c[3] * coverage + p[3] * k;
}

// Visits the half-open box [x0, x1) x [y0, y1) after clipping it to the surface, and asks cov for
// the coverage at pixel centres, hence the added 0.5. Coverage of 0.002 or less is dropped.
template <class Coverage>
void RasterCanvas::Shade(int x0, int y0, int x1, int y1, Color c, Coverage&& cov) {
  x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, w_), y1 = std::min(y1, h_);
  float pc[4] = {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
  if (c.a <= 0) return;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      float k = cov(x + 0.5f, y + 0.5f);
      if (k > 0.002f) Blend(x, y, pc, k);
    }
}

void RasterCanvas::FillRoundRect(const Rect& r, float radius, Color c, float blur) {
  PixRect p = ToPixels(r);
  float s = ScaleAvg(), b = blur * s;
  float hw = (p.x1 - p.x0) * 0.5f, hh = (p.y1 - p.y0) * 0.5f;
  if (hw <= 0 || hh <= 0) return;
  // A radius larger than half the shorter side is cut to it, so a 100 x 40 box with radius 50
  // becomes a pill with radius 20.
  float rad = std::clamp(radius * s, 0.f, std::min(hw, hh));
  float cx = p.x0 + hw, cy = p.y0 + hh, grow = std::max(b, 1.f);
  // Pixels well inside the straight part need no distance.
  float ix = hw - rad - grow, iy = hh - grow, jx = hw - grow, jy = hh - rad - grow;
  Shade(int(std::floor(p.x0 - grow)), int(std::floor(p.y0 - grow)), int(std::ceil(p.x1 + grow)),
        int(std::ceil(p.y1 + grow)), c, [&](float x, float y) {
          float ax = std::fabs(x - cx), ay = std::fabs(y - cy);
          if ((ax < ix && ay < iy) || (ax < jx && ay < jy)) return 1.f;
          return EdgeCoverage(RoundRectDistance(x, y, cx, cy, hw, hh, rad), b);
        });
}

void RasterCanvas::FillRoundRectGradient(const Rect& r, float radius, Color top, Color bottom) {
  PixRect p = ToPixels(r);
  float s = ScaleAvg();
  float hw = (p.x1 - p.x0) * 0.5f, hh = (p.y1 - p.y0) * 0.5f;
  if (hw <= 0 || hh <= 0) return;
  float rad = std::clamp(radius * s, 0.f, std::min(hw, hh));
  float cx = p.x0 + hw, cy = p.y0 + hh;
  // This loop calls Blend directly, so it has to clip to the surface itself.
  int y0 = std::max(int(std::floor(p.y0)) - 1, 0), y1 = std::min(int(std::ceil(p.y1)) + 1, h_);
  int x0 = std::max(int(std::floor(p.x0)) - 1, 0), x1 = std::min(int(std::ceil(p.x1)) + 1, w_);
  for (int y = y0; y < y1; ++y) {
    // Row 0 is at the top, so t runs from 0 at the upper edge, where the colour is top, to 1 at
    // the lower edge.
    float t = std::clamp((y + 0.5f - p.y0) / (p.y1 - p.y0), 0.f, 1.f);
    Color c{Lerp(top.r, bottom.r, t), Lerp(top.g, bottom.g, t), Lerp(top.b, bottom.b, t), Lerp(top.a, bottom.a, t)};
    // Colour and alpha are interpolated first and multiplied afterwards, because Blend expects
    // premultiplied colour.
    float pc[4] = {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
    // Rows clear of the corners are solid between their two edge pixels.
    bool band = std::fabs(y + 0.5f - cy) < hh - rad - 1;
    int in0 = int(std::ceil(p.x0 + 1)), in1 = int(std::floor(p.x1 - 1));
    for (int x = x0; x < x1; ++x) {
      if (band && x >= in0 && x < in1) {
        Blend(x, y, pc, 1.f);
        continue;
      }
      float k = EdgeCoverage(RoundRectDistance(x + 0.5f, y + 0.5f, cx, cy, hw, hh, rad), 0);
      if (k > 0.002f) Blend(x, y, pc, k);
    }
  }
}

void RasterCanvas::FillEllipse(Vec2 center, Vec2 radii, Color c, float blur) {
  Vec2 o = m_.Apply(center);
  // The scales can be negative when the transform flips an axis, while radii must be positive.
  float rx = std::fabs(radii.x * m_.ScaleX()), ry = std::fabs(radii.y * m_.ScaleY());
  if (rx <= 0 || ry <= 0) return;
  float b = blur * ScaleAvg(), grow = std::max(b, 1.f);
  // Pixels this far inside are fully covered: the distance below is at least (1 - k) times
  // the smaller radius, and a half pixel spares the rounding.
  const float solid = 1 - (0.5f * std::max(b, 1.f) + 0.5f) / std::min(rx, ry);
  // When the blur reaches the centre, solid is not positive and squaring it could make it pass; -1
  // turns the shortcut off. A radius of 10 without blur gives solid = 0.9 and solid2 = 0.81.
  const float solid2 = solid > 0 ? solid * solid : -1;
  Shade(int(std::floor(o.x - rx - grow)), int(std::floor(o.y - ry - grow)), int(std::ceil(o.x + rx + grow)),
        int(std::ceil(o.y + ry + grow)), c, [&](float x, float y) {
          float dx = (x - o.x) / rx, dy = (y - o.y) / ry;
          if (dx * dx + dy * dy < solid2) return 1.f;
          float k = std::sqrt(dx * dx + dy * dy);
          // First-order distance to the ellipse: (|p/r| - 1) / |gradient|.
          float gx = dx / rx, gy = dy / ry, g = std::sqrt(gx * gx + gy * gy);
          // For a circle of radius 10 and a point 12 from its centre, k = 1.2 and g = 0.12, so d =
          // 0.2 * 1.2 / 0.12 = 2. At the centre g is 0, and the smaller radius stands in as the
          // depth.
          float d = g > 1e-6f ? (k - 1) * k / g : -std::min(rx, ry);
          return EdgeCoverage(d, b);
        });
}

void RasterCanvas::FillPolygon(std::span<const Vec2> points, Color c) {
  if (points.size() < 3) return;
  std::vector<Vec2> p(points.size());
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (size_t i = 0; i < points.size(); ++i) {
    p[i] = m_.Apply(points[i]);
    x0 = std::min(x0, p[i].x), y0 = std::min(y0, p[i].y), x1 = std::max(x1, p[i].x), y1 = std::max(y1, p[i].y);
  }
  Shade(int(std::floor(x0 - 1)), int(std::floor(y0 - 1)), int(std::ceil(x1 + 1)), int(std::ceil(y1 + 1)), c,
        [&](float x, float y) {
          bool inside = false;
          float d = 1e9f;
          // j trails i by one and starts at the last point, which closes the outline.
          for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
            const Vec2 &a = p[i], &b = p[j];
            // An edge counts when its ends lie on different sides of the row, so a horizontal edge
            // is skipped and the division cannot be by zero. Each crossing to the right of the
            // pixel flips inside.
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
            d = std::min(d, SegmentDistance({x, y}, a, b));
          }
          return EdgeCoverage(inside ? -d : d, 0);
        });
}

void RasterCanvas::StrokeLine(Vec2 a, Vec2 b, float width, Color c) {
  Vec2 pa = m_.Apply(a), pb = m_.Apply(b);
  // Taking half the width off the distance to the centre line gives the distance to the stroke's
  // edge; equal end points draw a round dot.
  float hw = width * ScaleAvg() * 0.5f;
  Shade(int(std::floor(std::min(pa.x, pb.x) - hw - 1)), int(std::floor(std::min(pa.y, pb.y) - hw - 1)),
        int(std::ceil(std::max(pa.x, pb.x) + hw + 1)), int(std::ceil(std::max(pa.y, pb.y) + hw + 1)), c,
        [&](float x, float y) { return EdgeCoverage(SegmentDistance({x, y}, pa, pb) - hw, 0); });
}

void RasterCanvas::StrokeArc(Vec2 center, float radius, float fromDeg, float toDeg, float width, Color c) {
  Vec2 o = m_.Apply(center);
  float s = ScaleAvg(), r = radius * s, hw = width * s * 0.5f;
  // The angles may come in either order, and a span beyond 360 degrees is drawn as one full ring.
  if (toDeg < fromDeg) std::swap(fromDeg, toDeg);
  float span = std::min(toDeg - fromDeg, 360.f);
  // The surface is y down: local counter-clockwise angles turn clockwise here.
  float mid = -(fromDeg + span * 0.5f) * kPi / 180.f, half = span * 0.5f * kPi / 180.f;
  Shade(int(std::floor(o.x - r - hw - 1)), int(std::floor(o.y - r - hw - 1)), int(std::ceil(o.x + r + hw + 1)),
        int(std::ceil(o.y + r + hw + 1)), c, [&](float x, float y) {
          float dx = x - o.x, dy = y - o.y;
          float ring = std::fabs(std::sqrt(dx * dx + dy * dy) - r) - hw;
          float ang = std::atan2(dy, dx) - mid;
          // Brings the difference back into -180 to 180 degrees, so an arc across the atan2 seam
          // stays whole: 340 degrees becomes -20.
          ang = std::remainder(ang, 2 * kPi);
          float along = (std::fabs(ang) - half) * r;  // distance past the arc's end, roughly
          // The larger of the two distances keeps what is inside both the ring and the angle
          // range. A full ring ignores the ends, which would otherwise leave a seam.
          return EdgeCoverage(span >= 360.f ? ring : std::max(ring, along), 0);
        });
}

void RasterCanvas::DrawText(std::string_view text, const Rect& r, const TextStyle& style) {
  if (!text_ || text.empty() || style.color.a <= 0) return;
  float pxSize = style.size * ScaleAvg();
  if (pxSize < 2) return;
  TextCoverage cov;
  // A hook that fails or returns an empty bitmap leaves the canvas as it was.
  if (!text_(text, pxSize, style.bold, cov) || cov.w <= 0 || cov.h <= 0) return;
  PixRect p = ToPixels(r);
  int ox;
  if (style.align == engine::TextAlign::Left) ox = int(std::lround(p.x0));
  else if (style.align == engine::TextAlign::Right) ox = int(std::lround(p.x1)) - cov.w;
  else ox = int(std::lround((p.x0 + p.x1 - cov.w) * 0.5f));
  // Centres the bitmap's height, not the baseline. Text larger than r spills over it and is cut at
  // the surface's edge.
  int oy = int(std::lround((p.y0 + p.y1 - cov.h) * 0.5f));
  Color c = style.color;
  float pc[4] = {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
  for (int y = 0; y < cov.h; ++y) {
    int ty = oy + y;
    if (ty < 0 || ty >= h_) continue;
    for (int x = 0; x < cov.w; ++x) {
      int tx = ox + x;
      uint8_t a = cov.alpha[static_cast<size_t>(y) * cov.w + x];
      if (a && tx >= 0 && tx < w_) Blend(tx, ty, pc, a / 255.f);
    }
  }
}

// Rows start pitchPixels words apart, so out must hold that many for the rows before the last.
// Colour is divided by alpha to undo the premultiplication: 0.25 at alpha 0.5 becomes 0.5, stored
// as 128. A fully transparent pixel is written as 0.
void RasterCanvas::ToARGB(uint32_t* out, int pitchPixels) const {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      const float* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
      float a = std::clamp(p[3], 0.f, 1.f);
      uint32_t A = uint32_t(a * 255.f + 0.5f), R = 0, G = 0, B = 0;
      if (a > 0) {
        R = uint32_t(std::clamp(p[0] / a, 0.f, 1.f) * 255.f + 0.5f);
        G = uint32_t(std::clamp(p[1] / a, 0.f, 1.f) * 255.f + 0.5f);
        B = uint32_t(std::clamp(p[2] / a, 0.f, 1.f) * 255.f + 0.5f);
      }
      out[static_cast<size_t>(y) * pitchPixels + x] = (A << 24) | (R << 16) | (G << 8) | B;
    }
}

bool RasterCanvas::Opaque() const {
  // The limit sits slightly below 1 to allow for float rounding left by blending.
  for (size_t i = 3; i < px_.size(); i += 4)
    if (px_[i] < 0.998f) return false;
  return true;
}

namespace {

// The largest box of opaque pixels around the centre of a w x h bitmap.
template <class Opaque>
RasterCanvas::Box CoreOf(int w_, int h_, Opaque&& opaque) {
  const int cx = w_ / 2, cy = h_ / 2;
  // The box has to contain the centre, so a picture with a hole there gets an empty box even if it
  // is opaque elsewhere.
  if (!opaque(cx, cy)) return {};
  // The opaque span of each row around the centre column.
  int y0 = cy, y1 = cy;
  while (y0 > 0 && opaque(cx, y0 - 1)) --y0;
  while (y1 < h_ - 1 && opaque(cx, y1 + 1)) ++y1;
  std::vector<int> left(static_cast<size_t>(h_)), right(static_cast<size_t>(h_));
  for (int y = y0; y <= y1; ++y) {
    // Spans grow outwards from the centre column and stop at the first pixel that is not opaque,
    // so what they enclose has no gaps.
    int l = cx, r = cx;
    while (l > 0 && opaque(l - 1, y)) --l;
    while (r < w_ - 1 && opaque(r + 1, y)) ++r;
    left[static_cast<size_t>(y)] = l, right[static_cast<size_t>(y)] = r;
  }
  // Trim rows symmetrically; keep the widest box (rounded corners cost a few rows).
  RasterCanvas::Box best;
  // Tall bitmaps are tried in coarser steps to limit the work: 640 rows between the ends give a
  // step of 10 and 33 tries. The result may miss the best box by a few rows but stays opaque.
  int step = std::max(1, (y1 - y0) / 64);
  for (int k = 0; y0 + k <= y1 - k; k += step) {
    int a = y0 + k, b = y1 - k, l = 0, r = w_ - 1;
    // The box may be no wider than the narrowest row it keeps, so the spans of its rows are
    // intersected.
    for (int y = a; y <= b; ++y) l = std::max(l, left[static_cast<size_t>(y)]), r = std::min(r, right[static_cast<size_t>(y)]);
    RasterCanvas::Box box{l, a, r + 1, b + 1};
    if (r >= l && box.area() > best.area()) best = box;
  }
  return best;
}

}  // namespace

RasterCanvas::Box RasterCanvas::OpaqueCore() const {
  return CoreOf(w_, h_, [&](int x, int y) { return px_[(static_cast<size_t>(y) * w_ + x) * 4 + 3] >= 0.998f; });
}

// The size is checked before alpha is read. Unlike the float version, this one demands exactly
// 255.
RasterCanvas::Box OpaqueCoreOf(const uint8_t* alpha, int w, int h) {
  if (w <= 0 || h <= 0) return {};
  return CoreOf(w, h, [&](int x, int y) { return alpha[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] == 255; });
}

}  // namespace art
