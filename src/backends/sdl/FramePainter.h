#pragma once
// Repaints only what changed since the previous frame on a target that keeps its pixels
// (a software renderer on a surface: the desktop window's own one, or any SDL_Surface).
// A timer ticking on a still screen then costs a few hundred pixels, not the whole window.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "backends/sdl/Renderer.h"
#include "engine/Draw.h"
#include "engine/Presentation.h"

namespace backends::sdl {

using namespace engine;

class FramePainter {
 public:
  // Paints through `renderer`, whose target must still hold the previous Paint's pixels.
  explicit FramePainter(Renderer& renderer) : r_(renderer) {}

  // Draws `list` and returns the target rects whose pixels may have changed: the whole
  // target, one region around each group of changes, or nothing when nothing did. `whole` repaints
  // everything (first frame, exposed or resized window).
  const std::vector<SDL_Rect>& Paint(const DrawList& list, bool whole = false);
  // The next Paint repaints everything (the target was replaced or lost its pixels).
  void Invalidate() { valid_ = false; }
  bool lastWasPartial() const { return partial_; }

  // Past this share of the target a partial repaint saves little over a whole one.
  static constexpr float kMaxPartialShare = 0.6f;
  // Changed parts closer than this (pixels) are repainted as one region.
  static constexpr int kRegionGap = 48;

 private:
  // Everything of an item that decides its pixels.
  struct Shot {
    const void* id = nullptr;  // the component drawn: pairs an item with its last frame's
    DrawItem::Kind kind = DrawItem::Kind::Sprite;
    Affine toWorld;
    Vec2 rectMin, rectMax;
    Color color;
    bool clipped = false;
    ClipRect clip;
    bool image = false, label = false;
    std::string sprite, text;
    float fill = 1, fontSize = 0, minFontSize = 0;
    TextAlign align = TextAlign::Center;
    TextVAlign valign = TextVAlign::Middle;
    uint8_t flags = 0;
    Renderer::Placement placed;
  };
  static void Take(Shot& s, const DrawItem& item, const DrawList& list, const Renderer::Placement& placed);
  static bool Same(const Shot& a, const Shot& b);

  Renderer& r_;
  std::vector<Shot> last_, next_;
  std::unordered_map<const void*, size_t> lastAt_;  // first place of each id in last_
  std::vector<char> kept_;                          // last_ items found again unchanged
  Vec2 canvas_;
  Color background_;
  int w_ = 0, h_ = 0;
  bool valid_ = false, partial_ = false;
  std::vector<SDL_Rect> rects_;
};

}  // namespace backends::sdl
