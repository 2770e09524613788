#pragma once
// Lays out and renders label text with SDL_ttf: a font per script run, bidi order, Thai
// word breaks, wrapping, alignment and shrinking. Output is white glyphs with alpha, so the
// renderer colours them with a texture colour mod.
#include <SDL.h>

#include <algorithm>
#include <climits>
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

  // Never more than the request can show: a text longer than its box (or a texture) could
  // hold at its smallest size is cut with an ellipsis first, and a shrinking label whose text
  // is still taller than its box at the smallest size keeps the lines that fit, the last one
  // ending in an ellipsis. Empty once a quit signal came (the frame is the last one).
  TextLayoutResult Layout(const TextRequest& r);
  // At the requested size exactly, words kept whole (no shrinking); bounded as Layout.
  TextLayoutResult LayoutOnce(const TextRequest& r);
  // The code points a request can show at most, and the text cut to them with an ellipsis
  // (empty when nothing had to be cut).
  static size_t MostShown(const TextRequest& r);
  static std::string Bounded(const TextRequest& r);
  // The box of every code point of LayoutOnce's layout (block origin top-left, y down).
  struct GlyphBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool laid = false;
  };
  std::vector<GlyphBox> GlyphBoxes(const TextRequest& r);
  TextBlock Render(const TextRequest& r);
  // One line as coverage, for numbers painted inside sprites.
  bool RenderCoverage(std::string_view text, float pixelSize, bool bold, art::TextCoverage& out);
  // Code points handed to the font for measuring so far: the work of layout.
  uint64_t measuredCodePoints() const { return measured_; }

 private:
  TextLayoutResult LayoutAt(const TextRequest& r, int px, bool cutWords);
  TextLayoutResult FitLines(const TextRequest& r, TextLayoutResult l, bool cutWords);
  // The width of [b, e); with a `limit`, a range far wider than it may answer early with a
  // width that is still above the limit.
  int MeasureRange(std::u32string_view s, const std::vector<text::Face>& faces, int b, int e, int px, bool bold,
                   int limit = INT_MAX);
  Fonts fonts_;
  std::string language_ = "English";
  uint64_t measured_ = 0;
};

}  // namespace backends::sdl
