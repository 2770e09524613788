#include "backends/web/CanvasRenderer.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "art/RasterCanvas.h"
#include "art/Skin.h"
#include "art/SpriteNames.h"
#include "engine/Node.h"
#include "engine/Presentation.h"

// The page side lives in web/runtime.js (Module.ppGfx); these only forward.
EM_JS(void, pp_gfx_begin, (int w, int h, float r, float g, float b, float vx, float vy, float vw, float vh),
      { Module.ppGfx.begin(w, h, r, g, b, vx, vy, vw, vh); });
EM_JS(void, pp_gfx_clip, (float x, float y, float w, float h), { Module.ppGfx.clip(x, y, w, h); });
EM_JS(void, pp_gfx_unclip, (), { Module.ppGfx.unclip(); });
EM_JS(void, pp_gfx_fill,
      (float a, float b, float c, float d, float e, float f, float x0, float y0, float x1, float y1, float r, float g,
       float bl, float al),
      { Module.ppGfx.fill(a, b, c, d, e, f, x0, y0, x1, y1, r, g, bl, al); });
// Rows [y, y + rows) of an image of w x h pixels drawn as one of lw x lh (a draft is smaller
// than its place). The image replaces the one shown under `id` when its last row arrives.
EM_JS(void, pp_gfx_image_rows, (int id, const uint8_t* rgba, int w, int h, int y, int rows, int lw, int lh),
      { Module.ppGfx.imageRows(id, rgba, w, h, y, rows, lw, lh); });
EM_JS(void, pp_gfx_image,
      (int id, float a, float b, float c, float d, float e, float f, float alpha),
      { Module.ppGfx.image(id, a, b, c, d, e, f, alpha); });
EM_JS(void, pp_gfx_text_new,
      (int id, const char* text, int px, int bold, float wrapW, int shrink, float boxW, float boxH, int minPx,
       int align, float r, float g, float b),
      { Module.ppGfx.textNew(id, UTF8ToString(text), px, bold, wrapW, shrink, boxW, boxH, minPx, align, r, g, b); });
EM_JS(void, pp_gfx_text,
      (int id, float a, float b, float c, float d, float e, float f, float x0, float y0, float x1, float y1, float k,
       int align, int valign, float alpha),
      { Module.ppGfx.text(id, a, b, c, d, e, f, x0, y0, x1, y1, k, align, valign, alpha); });
EM_JS(void, pp_gfx_drop, (), { Module.ppGfx.drop(); });
EM_JS(void, pp_gfx_language, (const char* name), { Module.ppGfx.setLanguage(UTF8ToString(name)); });
// One line of text as 8-bit coverage: a malloc'd block of [int32 w, int32 h, w*h bytes], or 0.
EM_JS(uint8_t*, pp_gfx_coverage, (const char* text, float px, int bold),
      { return Module.ppGfx.coverage(UTF8ToString(text), px, bold); });

namespace backends::web {

using namespace engine;
namespace {

// Past this many cached images (sprites at many sizes, many texts) all are dropped and
// repainted on demand, so a long session does not grow without bound.
constexpr size_t kMaxImages = 4000;
// Pixels a first paint may take before it becomes a draft, and the most any picture takes
// (a full-screen picture at a phone's 3x density is soft enough at this size).
constexpr float kDraftPixels = 40'000;
constexpr float kMaxPixels = 1'300'000;
// Pixels of a full picture painted per idle frame.
constexpr int kBandPixels = 60'000;

std::string Num(float v) { return std::to_string(static_cast<int>(std::lround(v))); }

int Byte(float v) { return static_cast<int>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

Vec2 ChainScale(const Node* n) {
  Vec2 s{1, 1};
  for (; n; n = n->parent()) s = {s.x * std::fabs(n->localScale.x), s.y * std::fabs(n->localScale.y)};
  return s;
}

bool TextCoverage(std::string_view text, float px, bool bold, art::TextCoverage& out) {
  std::string s(text);
  uint8_t* block = pp_gfx_coverage(s.c_str(), px, bold ? 1 : 0);
  if (!block) return false;
  int32_t wh[2];
  std::memcpy(wh, block, sizeof wh);
  out.w = wh[0];
  out.h = wh[1];
  out.alpha.assign(block + 8, block + 8 + static_cast<size_t>(out.w) * static_cast<size_t>(out.h));
  std::free(block);
  return true;
}

}  // namespace

void CanvasRenderer::SetOutputSize(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
}

void CanvasRenderer::FollowLanguage(const std::string& language) {
  if (language == language_) return;
  language_ = language;
  pp_gfx_language(language.c_str());
  // Only labels change face with the language.
  for (auto it = texts_.begin(); it != texts_.end();) it = texts_.erase(it);
}

void CanvasRenderer::DropImagesIfFull() {
  if (sprites_.size() + texts_.size() < kMaxImages) return;
  sprites_.clear();
  texts_.clear();
  drafts_.clear();
  lastUse_.clear();
  bandRow_ = 0;
  pp_gfx_drop();
}

float CanvasRenderer::PaintScale(const DrawItem& item, float current) {
  // A scale animation keeps the picture painted at rest rather than one per step.
  const void* key = item.kind == DrawItem::Kind::Text ? static_cast<const void*>(item.label)
                                                       : static_cast<const void*>(item.image);
  if (!key) return current;
  auto [it, fresh] = seen_.try_emplace(key, Seen{current, frame_});
  bool still = fresh || std::fabs(it->second.scale - current) < 1e-3f * current;
  it->second = {current, frame_};
  if (still || !item.node) return current;
  Vec2 chain = ChainScale(item.node);
  float k = std::max(chain.x, chain.y);
  return k > 1e-3f ? current / k : current;
}

void CanvasRenderer::Render(const DrawList& list) {
  ++frame_;
  ++stats_.frames;
  stats_.items = stats_.spritesPainted = stats_.textsMade = 0;
  DropImagesIfFull();
  const float W = static_cast<float>(width_), H = static_cast<float>(height_);
  Vec2 cs = list.canvasSize;
  if (cs.x <= 0 || cs.y <= 0) cs = {W, H};
  const float s = std::min(W / cs.x, H / cs.y);
  const float ox = (W - cs.x * s) * 0.5f, oy = (H - cs.y * s) * 0.5f;
  view_ = {s, 0, 0, -s, ox, oy + cs.y * s};
  const Color bg = list.background;
  pp_gfx_begin(width_, height_, bg.r, bg.g, bg.b, ox, oy, cs.x * s, cs.y * s);
  int clip = -1;
  for (const DrawItem& item : list.items) {
    if (item.color.a <= 0.002f) continue;
    const Affine full = view_ * item.toWorld;
    if (full.ScaleX() < 1e-4f || full.ScaleY() < 1e-4f) continue;
    int want = item.clip >= 0 && item.clip < static_cast<int>(list.clips.size()) ? item.clip : -1;
    if (want != clip) {
      if (clip >= 0) pp_gfx_unclip();
      clip = want;
      if (clip >= 0) {
        const ClipRect& c = list.clips[static_cast<size_t>(clip)];
        Vec2 a = view_.Apply(c.min), b = view_.Apply(c.max);
        float x0 = std::round(std::min(a.x, b.x)), x1 = std::round(std::max(a.x, b.x));
        float y0 = std::round(std::min(a.y, b.y)), y1 = std::round(std::max(a.y, b.y));
        pp_gfx_clip(x0, y0, x1 - x0, y1 - y0);
      }
    }
    ++stats_.items;
    if (item.kind == DrawItem::Kind::Text) DrawText(item, full);
    else DrawSprite(item, full);
  }
  if (clip >= 0) pp_gfx_unclip();
  if (frame_ % 256 == 0) std::erase_if(seen_, [&](const auto& kv) { return kv.second.frame + 2 < frame_; });
}

int CanvasRenderer::SpriteImage(const std::string& key, const DrawItem& item, int pw, int ph, float fill) {
  if (auto it = sprites_.find(key); it != sprites_.end()) return it->second;
  ++stats_.spritesPainted;
  Picture p{item.image->sprite, item.rectMin, item.rectMax, item.color, fill, pw, ph};
  // Canvas 2D has no colour multiply at draw time: the tint is painted in; the alpha is not.
  p.tint.a = 1;
  const float area = static_cast<float>(pw) * static_cast<float>(ph);
  const int id = nextId_++;
  sprites_.emplace(key, id);
  if (area > kDraftPixels) {
    Paint(id, p, std::sqrt(kDraftPixels / area));
    drafts_.emplace_back(id, std::move(p));
    lastUse_[id] = frame_;
  } else {
    Paint(id, p, 1);
  }
  return id;
}

bool CanvasRenderer::PaintDraftBand() {
  // Drafts no longer on screen (a bar that has filled on) are dropped unpainted.
  while (!drafts_.empty() && bandRow_ == 0 && lastUse_[drafts_.front().first] + 1 < frame_) {
    lastUse_.erase(drafts_.front().first);
    drafts_.pop_front();
  }
  if (drafts_.empty()) return false;
  const auto& [id, p] = drafts_.front();
  const float area = static_cast<float>(p.pw) * static_cast<float>(p.ph);
  const float scale = std::min(1.f, std::sqrt(kMaxPixels / area));
  const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(p.pw) * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(p.ph) * scale)));
  const int rows = std::max(1, kBandPixels / w);
  Paint(id, p, scale, bandRow_, rows);
  bandRow_ += rows;
  if (bandRow_ < h) return false;
  bandRow_ = 0;
  lastUse_.erase(id);
  drafts_.pop_front();
  return true;
}

void CanvasRenderer::Paint(int id, const Picture& p, float scale, int row0, int rows) {
  const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(p.pw) * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(p.ph) * scale)));
  if (rows < 0 || row0 + rows > h) rows = h - row0;
  if (rows <= 0) return;
  const float x0 = p.min.x, y0 = p.min.y, x1 = p.max.x, y1 = p.max.y;
  art::RasterCanvas canvas(w, rows, TextCoverage);
  const float ax = static_cast<float>(w) / (x1 - x0), ay = static_cast<float>(h) / (y1 - y0);
  canvas.SetTransform({ax, 0, 0, -ay, -x0 * ax, y1 * ay - static_cast<float>(row0)});
  art::Skin::Paint(canvas, p.sprite, {x0, y0, x1, y1}, p.tint, p.fill);
  const size_t n = static_cast<size_t>(w) * static_cast<size_t>(rows);
  std::vector<uint32_t> argb(n);
  canvas.ToARGB(argb.data(), w);
  std::vector<uint8_t> rgba(n * 4);
  for (size_t i = 0; i < n; ++i) {
    uint32_t px = argb[i];
    rgba[i * 4 + 0] = static_cast<uint8_t>(px >> 16);
    rgba[i * 4 + 1] = static_cast<uint8_t>(px >> 8);
    rgba[i * 4 + 2] = static_cast<uint8_t>(px);
    rgba[i * 4 + 3] = static_cast<uint8_t>(px >> 24);
  }
  pp_gfx_image_rows(id, rgba.data(), w, h, row0, rows, p.pw, p.ph);
}

void CanvasRenderer::DrawSprite(const DrawItem& item, const Affine& full) {
  const std::string empty;
  const std::string& name = item.image ? item.image->sprite : empty;
  const float fill = item.image ? std::clamp(item.image->fillAmount, 0.f, 1.f) : 1.f;
  float x0 = item.rectMin.x, y0 = item.rectMin.y, x1 = item.rectMax.x, y1 = item.rectMax.y;
  if (x1 <= x0 || y1 <= y0) return;
  const bool dim = name == art::sprite::kDimMask;
  if (!item.image || art::Skin::IsPlainRect(name) || dim) {
    Color c = dim ? Color{0, 0, 0, item.color.a * 0.62f} : item.color;
    if (!dim && fill < 1) x1 = x0 + (x1 - x0) * fill;
    pp_gfx_fill(full.a, full.b, full.c, full.d, full.tx, full.ty, x0, y0, x1, y1, c.r, c.g, c.b, c.a);
    return;
  }
  const float sx = full.ScaleX(), sy = full.ScaleY(), cur = std::max(sx, sy);
  const float k = PaintScale(item, cur);
  const int pw = std::max(1, static_cast<int>(std::lround((x1 - x0) * k * sx / cur)));
  const int ph = std::max(1, static_cast<int>(std::lround((y1 - y0) * k * sy / cur)));
  if (pw > 4096 || ph > 4096) return;
  std::string key = name;
  key += '|';
  key += std::to_string(pw);
  key += 'x';
  key += std::to_string(ph);
  if (art::Skin::UsesFill(name)) {
    key += '|';
    key += Num(fill * static_cast<float>(pw));
  }
  const Color& t = item.color;
  if (t.r < 1 || t.g < 1 || t.b < 1) {
    key += '#';
    key += std::to_string((Byte(t.r) << 16) | (Byte(t.g) << 8) | Byte(t.b));
  }
  const int id = SpriteImage(key, item, pw, ph, fill);
  if (auto use = lastUse_.find(id); use != lastUse_.end()) use->second = frame_;
  // Image pixels (y down) onto the local rect, then the item's transform.
  const Affine toRect{(x1 - x0) / static_cast<float>(pw), 0, 0, -(y1 - y0) / static_cast<float>(ph), x0, y1};
  const Affine m = full * toRect;
  pp_gfx_image(id, m.a, m.b, m.c, m.d, m.tx, m.ty, item.color.a);
}

void CanvasRenderer::DrawText(const DrawItem& item, const Affine& full) {
  const Label* lb = item.label;
  if (!lb || lb->text.empty()) return;
  const float x0 = item.rectMin.x, y0 = item.rectMin.y, x1 = item.rectMax.x, y1 = item.rectMax.y;
  const float k = PaintScale(item, full.ScaleY());  // pixels per local unit to lay out at
  const int px = std::max(1, static_cast<int>(std::lround(lb->fontSize * k)));
  const float boxW = (x1 - x0) * k, boxH = (y1 - y0) * k;
  const int minPx = std::max(1, static_cast<int>(std::lround(lb->minFontSize * k)));
  const Color& c = item.color;
  std::string key = lb->text;
  key += '\x1f';
  key += std::to_string(px);
  key += lb->bold ? 'b' : 'r';
  key += lb->wrap ? Num(boxW) + 'm' + std::to_string(minPx) : std::string("-");
  if (lb->shrinkToFit) key += 's' + Num(boxW) + 'x' + Num(boxH) + 'm' + std::to_string(minPx);
  key += static_cast<char>('0' + static_cast<int>(lb->align));
  key += '#';
  key += std::to_string((Byte(c.r) << 16) | (Byte(c.g) << 8) | Byte(c.b));
  int id = 0;
  if (auto it = texts_.find(key); it != texts_.end()) {
    id = it->second;
  } else {
    ++stats_.textsMade;
    id = nextId_++;
    pp_gfx_text_new(id, lb->text.c_str(), px, lb->bold ? 1 : 0, lb->wrap ? boxW : 0.f, lb->shrinkToFit ? 1 : 0, boxW,
                    boxH, minPx, static_cast<int>(lb->align), c.r, c.g, c.b);
    texts_.emplace(std::move(key), id);
  }
  pp_gfx_text(id, full.a, full.b, full.c, full.d, full.tx, full.ty, x0, y0, x1, y1, k, static_cast<int>(lb->align),
              static_cast<int>(lb->valign), c.a);
}

}  // namespace backends::web
