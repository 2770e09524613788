#include "backends/sdl/TextEngine.h"

#include <algorithm>
#include <cmath>

#include "backends/sdl/QuitSignal.h"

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

int TextEngine::MeasureRange(std::u32string_view s, const std::vector<Face>& faces, int b, int e, int px, bool bold,
                             int limit) {
  // A long range is first measured in pieces, stopping as soon as it is clearly too wide:
  // asking whether a line fits then costs about the line, not the rest of the text. The
  // pieces lose the kerning and shaping across their seams, hence the margin.
  constexpr int kPiece = 128;
  if (limit != INT_MAX && e - b > kPiece) {
    const int clearly = limit + limit / 4 + px;
    int sum = 0;
    for (int i = b; i < e; i += kPiece) {
      sum += MeasureRange(s, faces, i, std::min(i + kPiece, e), px, bold);
      if (sum > clearly) return sum;
    }
  }
  int total = 0;
  for (int i = b; i < e;) {
    int j = i;
    while (j < e && faces[j] == faces[i]) ++j;
    TTF_Font* f = fonts_.Get(faces[i], px, bold);
    int w = 0, h = 0;
    measured_ += static_cast<uint64_t>(j - i);
    if (f && TTF_SizeUTF8(f, text::EncodeUtf8(s.substr(i, j - i)).c_str(), &w, &h) == 0) total += w;
    i = j;
  }
  return total;
}

TextLayoutResult TextEngine::LayoutAt(const TextRequest& r, int px, bool cutWords) {
  TextLayoutResult out;
  out.pixelSize = px;
  TTF_Font* latin = fonts_.Get(Face::Latin, px, r.bold);
  if (!latin) return out;
  out.ascent = TTF_FontAscent(latin);
  out.descent = -TTF_FontDescent(latin);
  out.advance = static_cast<int>(std::lround(px * 1.25f));
  std::string_view rest = r.text;
  for (int paragraph = 0;; ++paragraph) {
    size_t nl = rest.find('\n');
    std::u32string para = text::DecodeUtf8(rest.substr(0, nl));
    auto faces = text::AssignFaces(para, language_);
    auto levels = text::BidiLevels(para);
    auto breaks = text::BreakPositions(para);
    const int limit = r.wrapWidth > 0 ? static_cast<int>(std::ceil(r.wrapWidth)) : INT_MAX;
    auto measure = [&](int b, int e) { return static_cast<float>(MeasureRange(para, faces, b, e, px, r.bold, limit)); };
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
        measured_ += static_cast<uint64_t>(run.end - run.begin);
        if (f) TTF_SizeUTF8(f, line.utf8.back().c_str(), &w, &h);
        line.widths.push_back(w);
        line.width += w;
      }
      out.width = std::max(out.width, line.width);
      out.lines.push_back(std::move(line));
    }
    if (nl == std::string_view::npos || QuitSignalled()) break;
    rest = rest.substr(nl + 1);
  }
  int n = static_cast<int>(out.lines.size());
  out.height = n > 0 ? (n - 1) * out.advance + out.ascent + out.descent : 0;
  return out;
}

std::vector<TextEngine::GlyphBox> TextEngine::GlyphBoxes(const TextRequest& r) {
  TextLayoutResult l = LayoutOnce(r);
  auto split = [](std::string_view rest) {
    std::vector<std::u32string> out;
    for (;;) {
      size_t nl = rest.find('\n');
      out.push_back(text::DecodeUtf8(rest.substr(0, nl)));
      if (nl == std::string_view::npos) break;
      rest = rest.substr(nl + 1);
    }
    return out;
  };
  // The layout is of the text as bounded; the boxes are by the code points of the whole text
  // (those cut off are not laid).
  const std::string bounded = Bounded(r);
  const std::vector<std::u32string> whole = split(r.text);
  const std::vector<std::u32string> paras = bounded.empty() ? whole : split(bounded);
  std::vector<int> start(whole.size(), 0);
  size_t total = 0;
  for (size_t p = 0; p < whole.size(); ++p) start[p] = static_cast<int>(total), total += whole[p].size() + 1;
  std::vector<GlyphBox> out(total > 0 ? total - 1 : 0);
  const int px = l.pixelSize;
  std::vector<Face> faces;
  size_t facesOf = SIZE_MAX;
  for (size_t li = 0; li < l.lines.size(); ++li) {
    const TextLine& line = l.lines[li];
    const auto p = static_cast<size_t>(line.paragraph);
    const std::u32string& para = paras[p];
    if (facesOf != p) faces = text::AssignFaces(para, language_), facesOf = p;
    int x = r.align == TextAlign::Left ? 0 : r.align == TextAlign::Right ? l.width - line.width : (l.width - line.width) / 2;
    const int y0 = static_cast<int>(li) * l.advance, y1 = y0 + l.ascent + l.descent;
    for (size_t k = 0; k < line.runs.size(); ++k) {
      const text::Run& run = line.runs[k];
      const int runW = line.widths[k];
      // The pen after each code point, measured from the run's start; a long run from the
      // start of its stretch of kPiece letters instead, so that it costs its length, not its
      // square (the seams lose a pixel of kerning at most).
      constexpr int kPiece = 256;
      int next = 0, from = run.begin, base = 0;
      for (int i = run.begin; i < run.end; ++i) {
        if (i - from == kPiece) from = i, base = next;
        int a = next;
        int b = next = base + MeasureRange(para, faces, from, i + 1, px, r.bold);
        if (run.level % 2) a = runW - a, b = runW - b, std::swap(a, b);
        auto idx = static_cast<size_t>(start[p] + i);
        if (i < static_cast<int>(whole[p].size()) && idx < out.size()) out[idx] = {x + a, y0, x + b, y1, true};
      }
      x += runW;
    }
  }
  return out;
}

namespace {
// A texture larger than this on either side is not drawn by every renderer.
constexpr float kMostPixels = 4096;
// No glyph that advances the pen is narrower than this part of an em; marks that do not
// advance it are far fewer than letters in any real text.
constexpr float kNarrowestGlyph = 0.1f;

struct Room {
  size_t lines, perLine;
};
Room RoomOf(const TextRequest& r) {
  const float smallest = static_cast<float>(std::max(1, std::min(r.minPixelSize, r.pixelSize)));
  const float height = r.shrink && r.boxHeight > 0 ? std::min(r.boxHeight, kMostPixels) : kMostPixels;
  const float width = r.wrapWidth > 0 ? std::min(r.wrapWidth, kMostPixels) : kMostPixels;
  return {1 + static_cast<size_t>(height / (smallest * 1.25f)), 8 + static_cast<size_t>(width / (smallest * kNarrowestGlyph))};
}

size_t Utf8Length(unsigned char lead) { return lead < 0x80 ? 1 : lead >> 5 == 6 ? 2 : lead >> 4 == 14 ? 3 : lead >> 3 == 30 ? 4 : 1; }
}  // namespace

size_t TextEngine::MostShown(const TextRequest& r) {
  const Room room = RoomOf(r);
  return room.lines * room.perLine;
}

std::string TextEngine::Bounded(const TextRequest& r) {
  const Room room = RoomOf(r);
  size_t budget = room.lines * room.perLine, paragraphs = room.lines;
  const std::string_view t = r.text;
  if (t.size() <= std::min(budget, room.perLine)) return {};  // bytes >= code points: nothing to cut
  std::string out;
  size_t inParagraph = 0;
  for (size_t i = 0; i < t.size();) {
    if (t[i] == '\n') {
      if (--paragraphs == 0) break;
      out += '\n';
      inParagraph = 0;
      ++i;
      continue;
    }
    // One line a paragraph without wrapping.
    if (budget == 0 || (r.wrapWidth <= 0 && inParagraph == room.perLine)) {
      // Skip to the next paragraph, or stop.
      const size_t nl = t.find('\n', i);
      out += "\xE2\x80\xA6";  // …
      if (budget == 0 || nl == std::string_view::npos) return out;
      i = nl;
      continue;
    }
    const size_t n = std::min(Utf8Length(static_cast<unsigned char>(t[i])), t.size() - i);
    out.append(t.substr(i, n));
    i += n;
    --budget;
    ++inParagraph;
  }
  if (out.size() == t.size()) return {};
  if (!out.ends_with("\xE2\x80\xA6")) out += "\xE2\x80\xA6";
  return out;
}

TextLayoutResult TextEngine::LayoutOnce(const TextRequest& r) {
  const std::string bounded = Bounded(r);
  if (bounded.empty()) return LayoutAt(r, std::max(r.pixelSize, 1), false);
  TextRequest q = r;
  q.text = bounded;
  return LayoutAt(q, std::max(r.pixelSize, 1), false);
}

TextLayoutResult TextEngine::Layout(const TextRequest& request) {
  if (QuitSignalled()) return {};
  const std::string bounded = Bounded(request);
  TextRequest r = request;
  if (!bounded.empty()) r.text = bounded;
  int px = std::max(r.pixelSize, 1);
  const int minPx = std::clamp(r.minPixelSize, 1, px);
  if (r.shrink && r.boxHeight > 0) {
    // Sizes at which the box cannot hold so many letters are not tried.
    size_t count = 0;
    for (char c : r.text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    TextRequest at = r;
    for (; px > minPx; --px) {
      at.pixelSize = at.minPixelSize = px;
      if (MostShown(at) >= count) break;
    }
  }
  TextLayoutResult l = LayoutAt(r, px, false);
  // A word wider than the wrap width shrinks the text rather than being split; a shrinking
  // label also shrinks until the whole text fits its box.
  auto wordsFit = [&](const TextLayoutResult& t) { return r.wrapWidth <= 0 || t.width <= r.wrapWidth + 0.5f; };
  auto boxFits = [&](const TextLayoutResult& t) {
    return (r.boxWidth <= 0 || t.width <= r.boxWidth + 0.5f) && (r.boxHeight <= 0 || t.height <= r.boxHeight + 0.5f);
  };
  auto ok = [&](const TextLayoutResult& t) { return wordsFit(t) && (!r.shrink || boxFits(t)); };
  if (ok(l)) return l;
  while (!ok(l) && px > minPx && !QuitSignalled()) {
    float ratio = 1;
    if (r.wrapWidth > 0 && l.width > r.wrapWidth) ratio = std::min(ratio, r.wrapWidth / l.width);
    if (r.shrink && r.boxWidth > 0 && l.width > r.boxWidth) ratio = std::min(ratio, r.boxWidth / l.width);
    if (r.shrink && r.boxHeight > 0 && l.height > r.boxHeight) ratio = std::min(ratio, std::sqrt(r.boxHeight / l.height));
    int next = std::min(px - 1, static_cast<int>(std::floor(px * ratio)));
    px = std::max(next, minPx);
    l = LayoutAt(r, px, false);
  }
  // Last resort at the smallest size: cut between characters rather than draw past the box.
  const bool cut = !wordsFit(l);
  if (cut) l = LayoutAt(r, px, true);
  if (QuitSignalled()) return {};
  return FitLines(r, std::move(l), cut);
}

TextLayoutResult TextEngine::FitLines(const TextRequest& r, TextLayoutResult l, bool cutWords) {
  if (!r.shrink || r.boxHeight <= 0 || l.height <= r.boxHeight + 0.5f || l.lines.size() < 2) return l;
  const float spare = r.boxHeight - static_cast<float>(l.ascent + l.descent);
  const size_t keep = 1 + static_cast<size_t>(std::max(0.f, std::floor(spare / static_cast<float>(l.advance))));
  if (keep >= l.lines.size()) return l;
  // The text up to the last line kept, shortened until an ellipsis fits after it.
  std::vector<std::u32string> paras;
  std::string_view rest = r.text;
  for (;;) {
    const size_t nl = rest.find('\n');
    paras.push_back(text::DecodeUtf8(rest.substr(0, nl)));
    if (nl == std::string_view::npos) break;
    rest = rest.substr(nl + 1);
  }
  const TextLine& last = l.lines[keep - 1];
  const std::u32string& para = paras[static_cast<size_t>(last.paragraph)];
  const float width = r.wrapWidth > 0 ? r.wrapWidth : r.boxWidth > 0 ? r.boxWidth : static_cast<float>(l.width);
  auto fits = [&](int e) {
    std::u32string s = para.substr(static_cast<size_t>(last.begin), static_cast<size_t>(e - last.begin));
    while (!s.empty() && text::ScriptOf(s.back()) == text::Script::Space) s.pop_back();
    s += U'\u2026';
    auto faces = text::AssignFaces(s, language_);
    return MeasureRange(s, faces, 0, static_cast<int>(s.size()), l.pixelSize, r.bold) <= width;
  };
  int lo = last.begin, hi = last.end + 1;  // lo: kept (the ellipsis alone at worst)
  while (hi - lo > 1) {
    const int mid = lo + (hi - lo) / 2;
    if (fits(mid)) lo = mid;
    else hi = mid;
  }
  std::u32string cutText;
  for (int p = 0; p < last.paragraph; ++p) cutText += paras[static_cast<size_t>(p)] + U'\n';
  std::u32string tail = para.substr(0, static_cast<size_t>(lo));
  while (tail.size() > static_cast<size_t>(last.begin) && text::ScriptOf(tail.back()) == text::Script::Space) tail.pop_back();
  cutText += tail + U'\u2026';
  const std::string utf8 = text::EncodeUtf8(cutText);
  TextRequest q = r;
  q.text = utf8;
  TextLayoutResult fitted = LayoutAt(q, l.pixelSize, cutWords);
  if (fitted.lines.size() > keep) fitted.lines.resize(keep);
  const int n = static_cast<int>(fitted.lines.size());
  fitted.width = 0;
  for (const auto& line : fitted.lines) fitted.width = std::max(fitted.width, line.width);
  fitted.height = n > 0 ? (n - 1) * fitted.advance + fitted.ascent + fitted.descent : 0;
  return fitted;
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
