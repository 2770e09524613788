#pragma once
// Lays out and renders label text with SDL_ttf: a font per script run, bidi order, Thai
// word breaks, wrapping, alignment and shrinking. Output is white glyphs with alpha, so the
// renderer colours them with a texture colour mod.
#include <SDL.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "art/RasterCanvas.h"
#include "backends/sdl/Fonts.h"
#include "backends/sdl/TextLayout.h"
#include "engine/Presentation.h"

namespace backends::sdl {

using namespace engine;

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct TextRequest {
  std::string_view text;
  int pixelSize = 32;     // em, pixels
  bool bold = false;
  float wrapWidth = 0;    // pixels; 0: one line per paragraph
  float boxWidth = 0;     // pixels, for shrinking; 0: unbounded
  float boxHeight = 0;    // pixels, for shrinking; 0: unbounded
  bool shrink = false;
  int minPixelSize = 8;
  TextAlign align = TextAlign::Center;
};

struct TextLine {
  int paragraph = 0;               // index of the paragraph ('\n'-separated) it belongs to
  int begin = 0, end = 0;          // logical code point range within that paragraph
  std::vector<text::Run> runs;     // visual order
  std::vector<std::string> utf8;   // per run, as handed to the shaper
  std::vector<int> widths;         // per run, pixels
  int width = 0;
};

struct TextLayoutResult {
  std::vector<TextLine> lines;
  int pixelSize = 0;
  int width = 0, height = 0;  // logical box
  int ascent = 0, descent = 0, advance = 0;
};

struct TextBlock {
  SurfacePtr surface;  // null for empty text
  int pixelSize = 0;
  int width = 0, height = 0;  // logical box; the surface is taller by padTop + padBottom
  int padTop = 0;
  int lines = 0;
};

class TextEngine {
 public:
  TextEngine();
  // A language name of the game ("Japanese", "ChineseTraditional" ...): picks the CJK face.
  void SetLanguage(std::string language) { language_ = std::move(language); }
  const std::string& language() const { return language_; }
  bool HasFonts() { return fonts_.Get(text::Face::Latin, 16, false) != nullptr; }
  Fonts& fonts() { return fonts_; }

  TextLayoutResult Layout(const TextRequest& r);
  // At the requested size exactly, words kept whole (no shrinking).
  TextLayoutResult LayoutOnce(const TextRequest& r) { return LayoutAt(r, std::max(r.pixelSize, 1), false); }
  // The box of every code point of LayoutOnce's layout (block origin top-left, y down).
  struct GlyphBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool laid = false;
  };
  std::vector<GlyphBox> GlyphBoxes(const TextRequest& r);
  TextBlock Render(const TextRequest& r);
  // One line as coverage, for numbers painted inside sprites.
  bool RenderCoverage(std::string_view text, float pixelSize, bool bold, art::TextCoverage& out);

 private:
  TextLayoutResult LayoutAt(const TextRequest& r, int px, bool cutWords);
  int MeasureRange(std::u32string_view s, const std::vector<text::Face>& faces, int b, int e, int px, bool bold);
  Fonts fonts_;
  std::string language_ = "English";
};

}  // namespace backends::sdl
