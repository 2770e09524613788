/*
 * Turns UTF-8 label text into measured lines and then into a white ARGB surface. LayoutAt does the
 * work at one pixel size: it splits paragraphs, picks faces, bidi levels and break positions,
 * wraps, and measures the visual runs. Layout calls it again at smaller sizes until the text fits,
 * Render draws that result, and RenderCoverage keeps only its alpha. GlyphBoxes works from a
 * single unshrunk layout instead. The language set on the engine steers face choice, so it must be
 * set before laying out.
 */
#include "backends/sdl/TextEngine.h"

#include <algorithm>
#include <cmath>

namespace backends::sdl {

using namespace engine;

using text::Face;

TextEngine::TextEngine() = default;

namespace {
// Arabic-script digits sit in left-to-right runs; letters in right-to-left ones.
TTF_Font* ForRun(Fonts& fonts, const text::Run& run, int px, bool bold) {
  TTF_Font* f = fonts.Get(run.face, px, bold);
  // Direction is state kept on the TTF_Font, so an Arabic run gets it set again before measuring
  // and before drawing. Odd bidi levels run right to left.
  if (f && run.face == Face::Arabic) TTF_SetFontDirection(f, run.level % 2 ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
  return f;
}
}  // namespace

// Sums the widths of stretches of [b, e) that share a face, since one font cannot measure them
// together. A stretch whose font is missing or fails to measure adds 0.
int TextEngine::MeasureRange(std::u32string_view s, const std::vector<Face>& faces, int b, int e, int px, bool bold) {
  int total = 0;
  for (int i = b; i < e;) {
    int j = i;
    while (j < e && faces[j] == faces[i]) ++j;
    TTF_Font* f = fonts_.Get(faces[i], px, bold);
    int w = 0, h = 0;
    if (f && TTF_SizeUTF8(f, text::EncodeUtf8(s.substr(i, j - i)).c_str(), &w, &h) == 0) total += w;
    i = j;
  }
  return total;
}

// Without a Latin font the result has no lines and zero width, which Render turns into a null
// surface.
TextLayoutResult TextEngine::LayoutAt(const TextRequest& r, int px, bool cutWords) {
  TextLayoutResult out;
  out.pixelSize = px;
  TTF_Font* latin = fonts_.Get(Face::Latin, px, r.bold);
  if (!latin) return out;
  out.ascent = TTF_FontAscent(latin);
  // SDL_ttf reports descent as a negative number below the baseline; it is kept positive here so
  // heights can be added up.
  out.descent = -TTF_FontDescent(latin);
  out.advance = static_cast<int>(std::lround(px * 1.25f));
  std::string_view rest = r.text;
  // Runs at least once, and a trailing '\n' opens one more, empty paragraph.
  for (int paragraph = 0;; ++paragraph) {
    size_t nl = rest.find('\n');
    std::u32string para = text::DecodeUtf8(rest.substr(0, nl));
    auto faces = text::AssignFaces(para, language_);
    auto levels = text::BidiLevels(para);
    auto breaks = text::BreakPositions(para);
    auto measure = [&](int b, int e) { return static_cast<float>(MeasureRange(para, faces, b, e, px, r.bold)); };
    for (const auto& ln : text::WrapLines(para, breaks, r.wrapWidth, measure, cutWords)) {
      TextLine line;
      line.paragraph = paragraph;
      line.begin = ln.begin;
      line.end = ln.end;
      line.runs = text::VisualRuns(faces, levels, ln.begin, ln.end);
      for (const auto& run : line.runs) {
        line.utf8.push_back(text::EncodeUtf8(text::RunText(para, run)));
        int w = 0, h = 0;
        TTF_Font* f = ForRun(fonts_, run, px, r.bold);
        if (f) TTF_SizeUTF8(f, line.utf8.back().c_str(), &w, &h);
        // Pushed even when the font is missing (as 0), so runs, utf8 and widths keep matching
        // indices.
        line.widths.push_back(w);
        line.width += w;
      }
      out.width = std::max(out.width, line.width);
      out.lines.push_back(std::move(line));
    }
    if (nl == std::string_view::npos) break;
    rest = rest.substr(nl + 1);
  }
  int n = static_cast<int>(out.lines.size());
  // The last line adds its glyph height, not a full advance: three lines with advance 40, ascent
  // 30 and descent 8 give 2 * 40 + 38 = 118.
  out.height = n > 0 ? (n - 1) * out.advance + out.ascent + out.descent : 0;
  return out;
}

// Boxes are indexed by code point over the whole text, newlines included. Entries that no run
// covers, such as newlines, keep laid false.
std::vector<TextEngine::GlyphBox> TextEngine::GlyphBoxes(const TextRequest& r) {
  TextLayoutResult l = LayoutOnce(r);
  std::vector<std::u32string> paras;
  std::string_view rest = r.text;
  for (;;) {
    size_t nl = rest.find('\n');
    paras.push_back(text::DecodeUtf8(rest.substr(0, nl)));
    if (nl == std::string_view::npos) break;
    rest = rest.substr(nl + 1);
  }
  std::vector<int> start(paras.size(), 0);
  size_t total = 0;
  // The + 1 reserves a slot for the '\n': "ab\ncd" starts its paragraphs at 0 and 3, and the
  // output has 5 entries.
  for (size_t p = 0; p < paras.size(); ++p) start[p] = static_cast<int>(total), total += paras[p].size() + 1;
  std::vector<GlyphBox> out(total > 0 ? total - 1 : 0);
  const int px = l.pixelSize;
  for (size_t li = 0; li < l.lines.size(); ++li) {
    const TextLine& line = l.lines[li];
    const auto p = static_cast<size_t>(line.paragraph);
    const std::u32string& para = paras[p];
    auto faces = text::AssignFaces(para, language_);
    int x = r.align == TextAlign::Left ? 0 : r.align == TextAlign::Right ? l.width - line.width : (l.width - line.width) / 2;
    const int y0 = static_cast<int>(li) * l.advance, y1 = y0 + l.ascent + l.descent;
    for (size_t k = 0; k < line.runs.size(); ++k) {
      const text::Run& run = line.runs[k];
      const int runW = line.widths[k];
      for (int i = run.begin; i < run.end; ++i) {
        // Edges are differences of prefix widths from the run's start, so kerning between
        // neighbours is counted.
        int a = MeasureRange(para, faces, run.begin, i, px, r.bold);
        int b = MeasureRange(para, faces, run.begin, i + 1, px, r.bold);
        // Right-to-left runs are mirrored: in a run 50 wide, prefixes 10 and 20 become 40 and 30,
        // swapped to 30..40.
        if (run.level % 2) a = runW - a, b = runW - b, std::swap(a, b);
        auto idx = static_cast<size_t>(start[p] + i);
        if (idx < out.size()) out[idx] = {x + a, y0, x + b, y1, true};
      }
      x += runW;
    }
  }
  return out;
}

TextLayoutResult TextEngine::Layout(const TextRequest& r) {
  int px = std::max(r.pixelSize, 1);
  TextLayoutResult l = LayoutAt(r, px, false);
  // A word wider than the wrap width shrinks the text rather than being split; a shrinking
  // label also shrinks until the whole text fits its box.
  auto wordsFit = [&](const TextLayoutResult& t) { return r.wrapWidth <= 0 || t.width <= r.wrapWidth + 0.5f; };
  auto boxFits = [&](const TextLayoutResult& t) {
    return (r.boxWidth <= 0 || t.width <= r.boxWidth + 0.5f) && (r.boxHeight <= 0 || t.height <= r.boxHeight + 0.5f);
  };
  auto ok = [&](const TextLayoutResult& t) { return wordsFit(t) && (!r.shrink || boxFits(t)); };
  if (ok(l)) return l;
  // A minimum above the requested size is lowered to it, so text never grows. Text still too tall
  // for its box at the minimum is returned as it is.
  int minPx = std::clamp(r.minPixelSize, 1, px);
  while (!ok(l) && px > minPx) {
    float ratio = 1;
    if (r.wrapWidth > 0 && l.width > r.wrapWidth) ratio = std::min(ratio, r.wrapWidth / l.width);
    if (r.shrink && r.boxWidth > 0 && l.width > r.boxWidth) ratio = std::min(ratio, r.boxWidth / l.width);
    // Smaller glyphs also fit more per line, so wrapped height falls roughly with the square of
    // the size: height 200 in a box of 50 tries half the size, not a quarter.
    if (r.shrink && r.boxHeight > 0 && l.height > r.boxHeight) ratio = std::min(ratio, std::sqrt(r.boxHeight / l.height));
    // At least one pixel smaller each round, so the loop ends even when the ratio rounds to no
    // change.
    int next = std::min(px - 1, static_cast<int>(std::floor(px * ratio)));
    px = std::max(next, minPx);
    l = LayoutAt(r, px, false);
  }
  // Last resort at the smallest size: cut between characters rather than draw past the box.
  if (!wordsFit(l)) l = LayoutAt(r, px, true);
  return l;
}

TextBlock TextEngine::Render(const TextRequest& r) {
  TextBlock block;
  TextLayoutResult l = Layout(r);
  block.pixelSize = l.pixelSize;
  block.width = l.width;
  block.height = l.height;
  block.lines = static_cast<int>(l.lines.size());
  if (l.width <= 0 || l.height <= 0) return block;
  // Fallback faces can reach above or below the Latin metrics. The surface grows by that excess
  // while block.height stays the logical height.
  int padTop = 0, padBottom = 0;
  for (const auto& line : l.lines)
    for (const auto& run : line.runs)
      if (TTF_Font* f = fonts_.Get(run.face, l.pixelSize, r.bold)) {
        padTop = std::max(padTop, TTF_FontAscent(f) - l.ascent);
        padBottom = std::max(padBottom, -TTF_FontDescent(f) - l.descent);
      }
  SurfacePtr surf(SDL_CreateRGBSurfaceWithFormat(0, l.width, l.height + padTop + padBottom, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surf) return block;
  // Transparent white, so blending white glyphs keeps the colour channels white.
  SDL_FillRect(surf.get(), nullptr, 0x00FFFFFF);
  const SDL_Color white{255, 255, 255, 255};
  for (size_t i = 0; i < l.lines.size(); ++i) {
    const TextLine& line = l.lines[i];
    int baseline = padTop + static_cast<int>(i) * l.advance + l.ascent;
    int x = r.align == TextAlign::Left ? 0 : r.align == TextAlign::Right ? l.width - line.width : (l.width - line.width) / 2;
    for (size_t k = 0; k < line.runs.size(); ++k) {
      TTF_Font* f = ForRun(fonts_, line.runs[k], l.pixelSize, r.bold);
      // Runs of spaces draw nothing but still move x by their width below.
      bool blank = line.utf8[k].find_first_not_of(' ') == std::string::npos;
      if (f && !blank) {
        SurfacePtr g(TTF_RenderUTF8_Blended(f, line.utf8[k].c_str(), white));
        if (g) {
          SDL_SetSurfaceBlendMode(g.get(), SDL_BLENDMODE_BLEND);
          // A rendered run has its baseline one font ascent below its top, so this lines up
          // different faces on one baseline.
          SDL_Rect dst{x, baseline - TTF_FontAscent(f), g->w, g->h};
          SDL_BlitSurface(g.get(), nullptr, surf.get(), &dst);
        }
      }
      x += line.widths[k];
    }
  }
  block.padTop = padTop;
  block.surface = std::move(surf);
  return block;
}

// On failure, including empty text, returns false and leaves `out` untouched.
bool TextEngine::RenderCoverage(std::string_view s, float pixelSize, bool bold, art::TextCoverage& out) {
  TextRequest r;
  r.text = s;
  r.pixelSize = std::max(1, static_cast<int>(std::lround(pixelSize)));
  r.bold = bold;
  TextBlock b = Render(r);
  if (!b.surface) return false;
  SDL_Surface* sf = b.surface.get();
  out.w = sf->w;
  out.h = b.height;
  out.alpha.assign(static_cast<size_t>(out.w) * out.h, 0);
  SDL_LockSurface(sf);
  for (int y = 0; y < out.h; ++y) {
    // Skips the padTop rows, so coverage spans just the logical height and overhanging ink is
    // cropped.
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(sf->pixels) + (y + b.padTop) * sf->pitch);
    for (int x = 0; x < out.w; ++x) out.alpha[static_cast<size_t>(y) * out.w + x] = static_cast<uint8_t>(row[x] >> 24);
  }
  SDL_UnlockSurface(sf);
  return true;
}

}  // namespace backends::sdl
