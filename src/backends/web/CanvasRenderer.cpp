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
#include "engine/Bitmaps.h"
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
// `box` receives the laid-out block's width and height, its padding and the image's size.
EM_JS(void, pp_gfx_text_new,
      (int id, const char* text, int px, int bold, float wrapW, int shrink, float boxW, float boxH, int minPx,
       int align, float r, float g, float b, float* box),
      { Module.ppGfx.textNew(id, UTF8ToString(text), px, bold, wrapW, shrink, boxW, boxH, minPx, align, r, g, b, box); });
// A part of the canvas repainted on its own: clipped to it and cleared to the background.
EM_JS(void, pp_gfx_region,
      (float x, float y, float w, float h, float r, float g, float b, float vx, float vy, float vw, float vh),
      { Module.ppGfx.region(x, y, w, h, r, g, b, vx, vy, vw, vh); });
EM_JS(void, pp_gfx_region_end, (), { Module.ppGfx.regionEnd(); });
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
// Past this share of the canvas a repaint of the changed parts saves little over a whole one.
constexpr float kMaxPartialShare = 0.3f;
// Changed parts closer than this (canvas pixels) are repainted as one.
constexpr int kRegionGap = 48;
// Pixels a first paint may take before it becomes a draft, and the most any picture takes
// (a full-screen picture at a phone's 3x density is soft enough at this size).
constexpr float kDraftPixels = 40'000;
constexpr float kMaxPixels = 1'300'000;
// Pixels of a full picture painted per band; an idle frame paints bands for a few milliseconds,
// so a frame that paints one stays short.
constexpr int kBandPixels = 16'000;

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
  whole_ = true;
  textBoxes_.clear();
  pp_gfx_language(language.c_str());
  // Only labels change face with the language.
  for (auto it = texts_.begin(); it != texts_.end();) it = texts_.erase(it);
}

void CanvasRenderer::DropImagesIfFull() {
  if (sprites_.size() + texts_.size() >= kMaxImages) DropAll();
}

void CanvasRenderer::DropAll() {
  sprites_.clear();
  texts_.clear();
  textBoxes_.clear();
  fullPainted_.clear();
  drafts_.clear();
  whole_ = true;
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

void CanvasRenderer::Render(const DrawList& list) { RenderBy(list, kNoDeadline); }

bool CanvasRenderer::RenderBy(const DrawList& list, double deadlineMs) {
  ++frame_;
  if (!holding_) stats_.items = stats_.spritesPainted = stats_.textsMade = 0;
  stats_.items = 0;
  DropImagesIfFull();
  paintDeadline_ = deadlineMs;
  paintShort_ = paintedAny_ = false;
  const float W = static_cast<float>(width_), H = static_cast<float>(height_);
  Vec2 cs = list.canvasSize;
  if (cs.x <= 0 || cs.y <= 0) cs = {W, H};
  const float s = std::min(W / cs.x, H / cs.y);
  const float ox = (W - cs.x * s) * 0.5f, oy = (H - cs.y * s) * 0.5f;
  view_ = {s, 0, 0, -s, ox, oy + cs.y * s};
  const Color bg = list.background;
  clips_.clear();
  for (const ClipRect& c : list.clips) {
    Vec2 a = view_.Apply(c.min), b = view_.Apply(c.max);
    clips_.push_back({static_cast<int>(std::lround(std::min(a.x, b.x))), static_cast<int>(std::lround(std::min(a.y, b.y))),
                      static_cast<int>(std::lround(std::max(a.x, b.x))), static_cast<int>(std::lround(std::max(a.y, b.y)))});
  }
  ops_.clear();
  for (const DrawItem& item : list.items) {
    if (item.color.a <= 0.002f) continue;
    const Affine full = view_ * item.toWorld;
    if (full.ScaleX() < 1e-4f || full.ScaleY() < 1e-4f) continue;
    const int clip = item.clip >= 0 && item.clip < static_cast<int>(list.clips.size()) ? item.clip : -1;
    ++stats_.items;
    if (item.kind == DrawItem::Kind::Text) DrawText(item, full, clip);
    else DrawSprite(item, full, clip);
  }
  paintDeadline_ = kNoDeadline;
  // Pictures still to paint: the last frame stays on the canvas and the next call goes on where
  // this one stopped. One that waited for them and ran late painting the last ones draws in the
  // next call, so no frame both paints a slice and draws a whole screen; it waits so only once.
  const bool late = heldShort_ && paintedAny_ && emscripten_get_now() > deadlineMs;
  holding_ = paintShort_ || late;
  heldShort_ = paintShort_;
  if (holding_) return false;
  ++stats_.frames;
  // The frame's own look (size, background, letterbox) takes part in every item's fingerprint.
  Fnv look;
  look.Pod(width_);
  look.Pod(height_);
  look.Pod(bg);
  look.Pod(view_);
  for (Op& op : ops_) {
    Fnv f = look;
    f.Pod(op.kind);
    f.Pod(op.id);
    if (op.kind == Op::Kind::Image)
      if (auto it = fullPainted_.find(op.id); it != fullPainted_.end()) f.Pod(it->second);
    f.Pod(op.m);
    f.Pod(op.p);
    if (op.clip >= 0) f.Pod(clips_[static_cast<size_t>(op.clip)]);
    f.Pod(op.x0);
    f.Pod(op.y0);
    f.Pod(op.x1);
    f.Pod(op.y1);
    f.Pod(op.version);
    op.hash = f.h;
  }
  std::vector<Box> boxes;
  if (ChangedBoxes(boxes)) {
    stats_.regions = static_cast<int>(boxes.size());
    for (const Box& b : boxes) {
      pp_gfx_region(static_cast<float>(b.x0), static_cast<float>(b.y0), static_cast<float>(b.x1 - b.x0),
                    static_cast<float>(b.y1 - b.y0), bg.r, bg.g, bg.b, ox, oy, cs.x * s, cs.y * s);
      IssueAll(&b);
      pp_gfx_region_end();
    }
  } else {
    stats_.regions = 0;
    pp_gfx_begin(width_, height_, bg.r, bg.g, bg.b, ox, oy, cs.x * s, cs.y * s);
    IssueAll(nullptr);
  }
  std::swap(lastOps_, ops_);
  whole_ = false;
  if (frame_ % 256 == 0) std::erase_if(seen_, [&](const auto& kv) { return kv.second.frame + 2 < frame_; });
  return true;
}

void CanvasRenderer::Bound(Op& op, const Affine& full, float x0, float y0, float x1, float y1) {
  const Vec2 c[4] = {full.Apply({x0, y0}), full.Apply({x1, y0}), full.Apply({x0, y1}), full.Apply({x1, y1})};
  float a = c[0].x, b = c[0].y, d = c[0].x, e = c[0].y;
  for (const Vec2& v : c) {
    a = std::min(a, v.x), b = std::min(b, v.y), d = std::max(d, v.x), e = std::max(e, v.y);
  }
  // Smoothed drawing reaches a pixel past the exact edge.
  op.x0 = std::floor(a) - 1, op.y0 = std::floor(b) - 1, op.x1 = std::ceil(d) + 1, op.y1 = std::ceil(e) + 1;
  if (op.clip >= 0) {
    const Box& k = clips_[static_cast<size_t>(op.clip)];
    op.x0 = std::max(op.x0, static_cast<float>(k.x0)), op.y0 = std::max(op.y0, static_cast<float>(k.y0));
    op.x1 = std::min(op.x1, static_cast<float>(k.x1)), op.y1 = std::min(op.y1, static_cast<float>(k.y1));
  }
}

bool CanvasRenderer::ChangedBoxes(std::vector<Box>& boxes) {
  if (whole_ || lastW_ != width_ || lastH_ != height_) {
    lastW_ = width_, lastH_ = height_;
    return false;
  }
  const int W = width_, H = height_;
  auto add = [&](const Op& op) {
    Box b{std::max(0, static_cast<int>(op.x0)), std::max(0, static_cast<int>(op.y0)), std::min(W, static_cast<int>(op.x1)),
          std::min(H, static_cast<int>(op.y1))};
    if (b.x1 > b.x0 && b.y1 > b.y0) boxes.push_back(b);
  };
  // The same calls in the same order keep their pixels; a call that came, went or changed
  // repaints where it was and where it is. The unchanged ones are matched past the changes by
  // their fingerprints; if they changed order among themselves, everything is repainted.
  const size_t n = ops_.size(), m = lastOps_.size();
  size_t pre = 0;
  while (pre < n && pre < m && ops_[pre].hash == lastOps_[pre].hash) ++pre;
  size_t suf = 0;
  while (suf < n - pre && suf < m - pre && ops_[n - 1 - suf].hash == lastOps_[m - 1 - suf].hash) ++suf;
  if (pre + suf < n || pre + suf < m) {
    struct Queue {
      std::vector<size_t> at;
      size_t next = 0;
    };
    std::unordered_map<uint64_t, Queue> old;
    for (size_t i = pre; i < m - suf; ++i) old[lastOps_[i].hash].at.push_back(i);
    std::vector<char> kept(m - suf - pre, 0);
    size_t last = 0;
    bool any = false;
    for (size_t j = pre; j < n - suf; ++j) {
      auto it = old.find(ops_[j].hash);
      if (it == old.end() || it->second.next >= it->second.at.size()) {
        add(ops_[j]);
        continue;
      }
      const size_t i = it->second.at[it->second.next++];
      if (any && i < last) return false;
      last = i, any = true;
      kept[i - pre] = 1;
    }
    for (size_t i = pre; i < m - suf; ++i)
      if (!kept[i - pre]) add(lastOps_[i]);
  }
  // Parts near each other become one, so no pixel is painted twice with blending.
  auto near = [](const Box& a, const Box& b) {
    return a.x0 - kRegionGap < b.x1 && b.x0 < a.x1 + kRegionGap && a.y0 - kRegionGap < b.y1 && b.y0 < a.y1 + kRegionGap;
  };
  for (bool grew = true; grew;) {
    grew = false;
    for (size_t a = 0; a < boxes.size(); ++a)
      for (size_t b = a + 1; b < boxes.size();) {
        if (near(boxes[a], boxes[b])) {
          Box& u = boxes[a];
          const Box& v = boxes[b];
          u = {std::min(u.x0, v.x0), std::min(u.y0, v.y0), std::max(u.x1, v.x1), std::max(u.y1, v.y1)};
          boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(b));
          grew = true;
        } else {
          ++b;
        }
      }
  }
  double area = 0;
  for (const Box& b : boxes) area += static_cast<double>(b.x1 - b.x0) * (b.y1 - b.y0);
  return area <= kMaxPartialShare * static_cast<double>(W) * H;
}

void CanvasRenderer::Issue(const Op& op) {
  const float* m = op.m;
  const float* p = op.p;
  switch (op.kind) {
    case Op::Kind::Fill:
      pp_gfx_fill(m[0], m[1], m[2], m[3], m[4], m[5], p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
      break;
    case Op::Kind::Image:
      pp_gfx_image(op.id, m[0], m[1], m[2], m[3], m[4], m[5], p[0]);
      break;
    case Op::Kind::Picture:
      IssuePicture(op);
      break;
    case Op::Kind::Text:
      pp_gfx_text(op.id, m[0], m[1], m[2], m[3], m[4], m[5], p[0], p[1], p[2], p[3], p[4], static_cast<int>(p[5]),
                  static_cast<int>(p[6]), p[7]);
      break;
  }
}

void CanvasRenderer::IssueAll(const Box* region) {
  int clip = -1;
  for (const Op& op : ops_) {
    if (region && (op.x1 <= static_cast<float>(region->x0) || op.x0 >= static_cast<float>(region->x1) ||
                   op.y1 <= static_cast<float>(region->y0) || op.y0 >= static_cast<float>(region->y1)))
      continue;
    if (op.clip != clip) {
      if (clip >= 0) pp_gfx_unclip();
      clip = op.clip;
      if (clip >= 0) {
        const Box& c = clips_[static_cast<size_t>(clip)];
        pp_gfx_clip(static_cast<float>(c.x0), static_cast<float>(c.y0), static_cast<float>(c.x1 - c.x0),
                    static_cast<float>(c.y1 - c.y0));
      }
    }
    Issue(op);
  }
  if (clip >= 0) pp_gfx_unclip();
}

bool CanvasRenderer::PastDeadline() {
  // The first new picture of a call is always made, so a slow frame still moves on.
  if (paintDeadline_ == kNoDeadline || !paintedAny_ || emscripten_get_now() < paintDeadline_) return false;
  paintShort_ = true;
  return true;
}

int CanvasRenderer::SpriteImage(const std::string& key, const DrawItem& item, int pw, int ph, float fill) {
  if (auto it = sprites_.find(key); it != sprites_.end()) return it->second;
  if (PastDeadline()) return -1;
  paintedAny_ = true;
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
  ++fullPainted_[id];  // the calls drawing it changed: a repaint of any part takes it whole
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

bool CanvasRenderer::SpriteKey(const DrawItem& item, const Affine& full, float k, int& pw, int& ph, std::string& key) const {
  const float x0 = item.rectMin.x, y0 = item.rectMin.y, x1 = item.rectMax.x, y1 = item.rectMax.y;
  const float sx = full.ScaleX(), sy = full.ScaleY(), cur = std::max(sx, sy);
  pw = std::max(1, static_cast<int>(std::lround((x1 - x0) * k * sx / cur)));
  ph = std::max(1, static_cast<int>(std::lround((y1 - y0) * k * sy / cur)));
  if (pw > 4096 || ph > 4096) return false;
  key = art::Skin::PictureKey(item.image->sprite, pw, ph, std::clamp(item.image->fillAmount, 0.f, 1.f));
  const Color& t = item.color;
  if (t.r < 1 || t.g < 1 || t.b < 1) {
    key += '#';
    key += std::to_string((Byte(t.r) << 16) | (Byte(t.g) << 8) | Byte(t.b));
  }
  return true;
}

std::string CanvasRenderer::TextKey(const Label& lb, float w, float h, float k, const Color& c) {
  const float boxW = w * k, boxH = h * k;
  const int px = std::max(1, static_cast<int>(std::lround(lb.fontSize * k)));
  const int minPx = std::max(1, static_cast<int>(std::lround(lb.minFontSize * k)));
  std::string key = lb.text;
  key += '\x1f';
  key += std::to_string(px);
  key += lb.bold ? 'b' : 'r';
  key += lb.wrap ? Num(boxW) + 'm' + std::to_string(minPx) : std::string("-");
  if (lb.shrinkToFit) key += 's' + Num(boxW) + 'x' + Num(boxH) + 'm' + std::to_string(minPx);
  key += static_cast<char>('0' + static_cast<int>(lb.align));
  key += '#';
  key += std::to_string((Byte(c.r) << 16) | (Byte(c.g) << 8) | Byte(c.b));
  return key;
}

int CanvasRenderer::TextImage(const std::string& key, const Label& lb, float w, float h, float k, const Color& c) {
  if (auto it = texts_.find(key); it != texts_.end()) return it->second;
  if (PastDeadline()) return -1;
  paintedAny_ = true;
  ++stats_.textsMade;
  const int id = nextId_++;
  const float boxW = w * k, boxH = h * k;
  const int px = std::max(1, static_cast<int>(std::lround(lb.fontSize * k)));
  const int minPx = std::max(1, static_cast<int>(std::lround(lb.minFontSize * k)));
  float box[5] = {0, 0, 0, 1, 1};
  pp_gfx_text_new(id, lb.text.c_str(), px, lb.bold ? 1 : 0, lb.wrap ? boxW : 0.f, lb.shrinkToFit ? 1 : 0, boxW, boxH,
                  minPx, static_cast<int>(lb.align), c.r, c.g, c.b, box);
  texts_.emplace(key, id);
  textBoxes_[id] = {box[0], box[1], box[2], box[3], box[4]};
  return id;
}

bool CanvasRenderer::PaintAhead(const DrawList& list, double budgetMs) {
  const double start = emscripten_get_now();
  DropImagesIfFull();
  // The same fit as Render's, so the pictures come out at the sizes it will ask for.
  const float W = static_cast<float>(width_), H = static_cast<float>(height_);
  Vec2 cs = list.canvasSize;
  if (cs.x <= 0 || cs.y <= 0) cs = {W, H};
  const float s = std::min(W / cs.x, H / cs.y);
  const Affine view{s, 0, 0, -s, (W - cs.x * s) * 0.5f, (H - cs.y * s) * 0.5f + cs.y * s};
  for (const DrawItem& item : list.items) {
    if (item.color.a <= 0.002f) continue;
    const Affine full = view * item.toWorld;
    if (full.ScaleX() < 1e-4f || full.ScaleY() < 1e-4f) continue;
    if (item.rectMax.x <= item.rectMin.x || item.rectMax.y <= item.rectMin.y) continue;
    if (item.kind == DrawItem::Kind::Text) {
      const Label* lb = item.label;
      if (!lb || lb->text.empty()) continue;
      const Vec2 size = item.rectMax - item.rectMin;
      const std::string key = TextKey(*lb, size.x, size.y, full.ScaleY(), item.color);
      if (texts_.count(key)) continue;
      if (emscripten_get_now() - start >= budgetMs) return false;
      TextImage(key, *lb, size.x, size.y, full.ScaleY(), item.color);
      continue;
    }
    if (!item.image) continue;
    const std::string& name = item.image->sprite;
    if (Bitmaps::IsBitmapSprite(name) || art::Skin::IsPlainRect(name) || name == art::sprite::kDimMask) continue;
    int pw = 0, ph = 0;
    std::string key;
    if (!SpriteKey(item, full, std::max(full.ScaleX(), full.ScaleY()), pw, ph, key) || sprites_.count(key)) continue;
    if (emscripten_get_now() - start >= budgetMs) return false;
    SpriteImage(key, item, pw, ph, std::clamp(item.image->fillAmount, 0.f, 1.f));
  }
  return true;
}

void CanvasRenderer::DrawSprite(const DrawItem& item, const Affine& full, int clip) {
  const std::string empty;
  const std::string& name = item.image ? item.image->sprite : empty;
  const float fill = item.image ? std::clamp(item.image->fillAmount, 0.f, 1.f) : 1.f;
  float x0 = item.rectMin.x, y0 = item.rectMin.y, x1 = item.rectMax.x, y1 = item.rectMax.y;
  if (x1 <= x0 || y1 <= y0) return;
  if (item.image && Bitmaps::IsBitmapSprite(name)) {
    DrawBitmap(item, full, clip);
    return;
  }
  const bool dim = name == art::sprite::kDimMask;
  if (!item.image || art::Skin::IsPlainRect(name) || dim) {
    Color c = dim ? Color{0, 0, 0, item.color.a * 0.62f} : item.color;
    if (!dim && fill < 1) x1 = x0 + (x1 - x0) * fill;
    Op& op = ops_.emplace_back();
    op.kind = Op::Kind::Fill;
    op.clip = clip;
    const float m[6] = {full.a, full.b, full.c, full.d, full.tx, full.ty};
    const float p[8] = {x0, y0, x1, y1, c.r, c.g, c.b, c.a};
    std::memcpy(op.m, m, sizeof m);
    std::memcpy(op.p, p, sizeof p);
    Bound(op, full, x0, y0, x1, y1);
    return;
  }
  const float k = PaintScale(item, std::max(full.ScaleX(), full.ScaleY()));
  int pw = 0, ph = 0;
  std::string key;
  if (!SpriteKey(item, full, k, pw, ph, key)) return;
  const int id = SpriteImage(key, item, pw, ph, fill);
  if (id < 0) return;
  if (auto use = lastUse_.find(id); use != lastUse_.end()) use->second = frame_;
  // Image pixels (y down) onto the local rect, then the item's transform.
  const Affine toRect{(x1 - x0) / static_cast<float>(pw), 0, 0, -(y1 - y0) / static_cast<float>(ph), x0, y1};
  const Affine m = full * toRect;
  Op& op = ops_.emplace_back();
  op.kind = Op::Kind::Image;
  op.id = id;
  op.clip = clip;
  const float mm[6] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
  std::memcpy(op.m, mm, sizeof mm);
  op.p[0] = item.color.a;
  Bound(op, full, x0, y0, x1, y1);
}

void CanvasRenderer::DrawText(const DrawItem& item, const Affine& full, int clip) {
  const Label* lb = item.label;
  if (!lb || lb->text.empty()) return;
  const float x0 = item.rectMin.x, y0 = item.rectMin.y, x1 = item.rectMax.x, y1 = item.rectMax.y;
  const float k = PaintScale(item, full.ScaleY());  // pixels per local unit to lay out at
  const Color& c = item.color;
  const std::string key = TextKey(*lb, x1 - x0, y1 - y0, k, c);
  const int id = TextImage(key, *lb, x1 - x0, y1 - y0, k, c);
  if (id < 0) return;
  const int align = static_cast<int>(lb->align), valign = static_cast<int>(lb->valign);
  Op& op = ops_.emplace_back();
  op.kind = Op::Kind::Text;
  op.id = id;
  op.clip = clip;
  const float m[6] = {full.a, full.b, full.c, full.d, full.tx, full.ty};
  const float p[8] = {x0, y0, x1, y1, k, static_cast<float>(align), static_cast<float>(valign), c.a};
  std::memcpy(op.m, m, sizeof m);
  std::memcpy(op.p, p, sizeof p);
  // Where the page puts the text's image (as Module.ppGfx.text does), in local units.
  const TextBox& t = textBoxes_[id];
  const float bw = t.w / k, bh = t.h / k;
  const float bx = align == 0 ? x0 : align == 2 ? x1 - bw : (x0 + x1 - bw) / 2;
  const float by = valign == 0 ? y1 - bh : valign == 2 ? y0 : (y0 + y1 - bh) / 2;
  const float left = bx - t.pad / k, top = by + bh + t.pad / k;
  Bound(op, full, left, top - t.ch / k, left + t.cw / k, top);
}

}  // namespace backends::web
