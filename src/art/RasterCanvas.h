#pragma once
// A Canvas2D that rasterizes into memory with analytic anti-aliasing (signed distances).
// Used to paint sprites once into cached bitmaps, so any SDL renderer just blits them.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "art/Canvas2D.h"

namespace art {

// One line of text as 8-bit coverage, from the backend's text engine.
struct TextCoverage {
  int w = 0, h = 0;
  std::vector<uint8_t> alpha;  // w*h, row 0 at the top
};
// Renders `text` at `pixelSize` (em, pixels); false when it cannot.
using TextHook = std::function<bool(std::string_view text, float pixelSize, bool bold, TextCoverage& out)>;

class RasterCanvas : public Canvas2D {
 public:
  RasterCanvas(int width, int height, TextHook text = {});
  // Starts over blank at a new size, keeping its memory: one canvas paints band after band
  // without a fresh buffer (and its page faults) each time.
  void Reset(int width, int height);
  // Hands its memory back (an idle renderer keeps none).
  void Release();
  int width() const { return w_; }
  int height() const { return h_; }

  // Only scale and translation are honoured (sprites are painted upright, then rotated by
  // the blit); the surface is y down.
  void SetTransform(const engine::Affine& localToCanvas) override { m_ = localToCanvas; }
  void FillRoundRect(const Rect& r, float radius, Color c, float blur = 0) override;
  void FillRoundRectGradient(const Rect& r, float radius, Color top, Color bottom) override;
  void FillEllipse(Vec2 center, Vec2 radii, Color c, float blur = 0) override;
  void FillPolygon(std::span<const Vec2> points, Color c) override;
  void StrokeLine(Vec2 a, Vec2 b, float width, Color c) override;
  void StrokeArc(Vec2 center, float radius, float fromDeg, float toDeg, float width, Color c) override;
  void DrawText(std::string_view text, const Rect& r, const TextStyle& style) override;

  // Straight (not premultiplied) ARGB8888 words, row 0 at the top.
  void ToARGB(uint32_t* out, int pitchPixels) const;
  // True when every pixel is fully opaque (can be blitted without blending).
  bool Opaque() const;
  // A large box of fully opaque pixels around the centre, [x0, x1) x [y0, y1): blitting it
  // without blending is much cheaper on software renderers. Empty when there is none.
  struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int area() const { return (x1 - x0) * (y1 - y0); }
  };
  Box OpaqueCore() const;

 private:
  struct PixRect {
    float x0, y0, x1, y1;
  };
  PixRect ToPixels(const Rect& r) const;
  float ScaleAvg() const;
  // Blends premultiplied colour `c` scaled by coverage into pixel (x, y).
  void Blend(int x, int y, const float c[4], float coverage);
  template <class Coverage>
  void Shade(int x0, int y0, int x1, int y1, Color c, Coverage&& cov);

  int w_, h_;
  std::vector<float> px_;  // premultiplied RGBA
  engine::Affine m_;
  TextHook text_;
};

// The same box for a bitmap given by its 8-bit alpha (w*h, row 0 at the top), 255 opaque.
RasterCanvas::Box OpaqueCoreOf(const uint8_t* alpha, int w, int h);

}  // namespace art
