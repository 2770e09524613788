#include "backends/sdl/Renderer.h"

#include "engine/Bitmaps.h"

#include <algorithm>
#include <cmath>

#include "art/RasterCanvas.h"
#include "art/Skin.h"
#include "art/SpriteNames.h"
#include "engine/Localization.h"
#include "engine/Node.h"
#include "engine/Presentation.h"

namespace backends::sdl {

using namespace engine;
namespace {

constexpr float kRadToDeg = 57.2957795f;

// Clamps, then rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
Uint8 U8(float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

// The product of the node chain's own scales (what a scale tween changes).
Vec2 ChainScale(const Node* n) {
  Vec2 s{1, 1};
  for (; n; n = n->parent()) s = {s.x * std::fabs(n->localScale.x), s.y * std::fabs(n->localScale.y)};
  return s;
}

std::string Num(float v) { return std::to_string(static_cast<int>(std::lround(v))); }

// `a` minus `b` as up to four rects.
int SubtractRect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect out[4]) {
  SDL_Rect i;
  if (!SDL_IntersectRect(&a, &b, &i)) {
    out[0] = a;
    return 1;
  }
  // The top and bottom strips take the full width and the side strips only the height between
  // them, so no two overlap. Taking a 50x40 hole at (20, 30) out of a 100x100 rect leaves 100x30,
  // 100x30, 20x40 and 30x40. The count is 0 when b covers a.
  int n = 0;
  if (i.y > a.y) out[n++] = {a.x, a.y, a.w, i.y - a.y};
  if (i.y + i.h < a.y + a.h) out[n++] = {a.x, i.y + i.h, a.w, a.y + a.h - i.y - i.h};
  if (i.x > a.x) out[n++] = {a.x, i.y, i.x - a.x, i.h};
  if (i.x + i.w < a.x + a.w) out[n++] = {i.x + i.w, i.y, a.x + a.w - i.x - i.w, i.h};
  return n;
}

// The colour a copy may carry in its pixels: all of it, unless a group fade dims the item,
// whose alpha then changes frame by frame and stays a blit's.
Color LastingTint(const DrawItem& item) {
  // An item whose own alpha is 0.5 but whose colour arrives with 0.2 is being faded by something
  // else: its tint gets alpha 1 and the blit applies the 0.2. If the colour arrives with 0.5, the
  // tint keeps it.
  const float own = item.image ? item.image->color.a : item.label ? item.label->color.a : 1.f;
  Color c = item.color;
  if (std::fabs(c.a - own) > 1e-4f) c.a = 1;
  return c;
}

bool Unrotated(const Affine& full) { return std::fabs(full.b) < 1e-5f && std::fabs(full.c) < 1e-5f; }

// Unrotated and unmirrored (the view flips y, so an upright item has d < 0).
bool Upright(const Affine& full) { return Unrotated(full) && full.a > 0 && full.d < 0; }

// The whole pixel an edge lands on; shared edges of neighbours computed along different
// paths may differ in the last bits, so a half rounds the same way for both.
int SnapEdge(float v) {
  // The clamp keeps the conversion to int in range, as a float too large for int is undefined
  // there. The extra thousandth sends both 10.4995 and 10.5 to 11.
  constexpr float kFar = 1 << 24;
  return static_cast<int>(std::floor(std::clamp(v, -kFar, kFar) + 0.5f + 1e-3f));
}

// The whole-pixel rect of an upright local rect; false when it would be empty.
bool SnapRect(const Affine& full, float x0, float y0, float x1, float y1, SDL_Rect& out) {
  Vec2 a = full.Apply({x0, y1}), b = full.Apply({x1, y0});  // top left, bottom right
  int X0 = SnapEdge(a.x), Y0 = SnapEdge(a.y), X1 = SnapEdge(b.x), Y1 = SnapEdge(b.y);
  // Something thinner than a pixel can vanish: edges at 10.1 and 10.4 both snap to 10.
  if (X1 <= X0 || Y1 <= Y0) return false;
  out = {X0, Y0, X1 - X0, Y1 - Y0};
  return true;
}

// Whether a blit of a tw x th texture onto a w x h box is a plain copy (see Blit): unrotated,
// unmirrored and at the texture's own size.
bool PlainCopy(const Affine& full, float w, float h, int tw, int th) {
  float angle = std::atan2(full.b, full.a) * kRadToDeg;
  // The view flips y, so an ordinary item has a negative determinant and a positive one means
  // mirrored.
  bool mirrored = full.a * full.d - full.b * full.c > 0;
  return std::fabs(angle) < 0.01f && !mirrored && std::fabs(w - tw) < 0.5f && std::fabs(h - th) < 0.5f;
}

// The pixels a local rect may touch, 2 px wider for smoothing and rounding.
SDL_Rect Bounds(const Affine& full, float x0, float y0, float x1, float y1) {
  // All four corners are needed because a rotated rect can have its extremes at any of them.
  Vec2 p[4] = {full.Apply({x0, y0}), full.Apply({x1, y0}), full.Apply({x1, y1}), full.Apply({x0, y1})};
  float lx = p[0].x, hx = p[0].x, ly = p[0].y, hy = p[0].y;
  for (const Vec2& q : p) lx = std::min(lx, q.x), hx = std::max(hx, q.x), ly = std::min(ly, q.y), hy = std::max(hy, q.y);
  if (!(lx <= hx && ly <= hy)) return {0, 0, 0, 0};  // NaN
  constexpr float kFar = 1 << 24;
  // Clamped before the cast, since converting an out-of-range float to int is undefined.
  auto px = [&](float v) { return static_cast<int>(std::clamp(v, -kFar, kFar)); };
  int x0i = px(std::floor(lx)) - 2, y0i = px(std::floor(ly)) - 2, x1i = px(std::ceil(hx)) + 2, y1i = px(std::ceil(hy)) + 2;
  return {x0i, y0i, x1i - x0i, y1i - y0i};
}

}  // namespace

std::string Renderer::SpriteKey(const std::string& name, int pw, int ph, float fill, bool sliced) {
  // A sliced texture is narrower than its picture, so it must not share a key with the full
  // picture of the same name and size.
  std::string key = art::Skin::PictureKey(name, pw, ph, fill);
  if (sliced) key += "|s";
  return key;
}

std::string Renderer::KeyOf(const Laid& l, const std::string& name, float fill) {
  std::string key = SpriteKey(name, l.pw, l.ph, fill, l.capPx > 0);
  if (l.soft) key += "|q";
  return key;
}

Renderer::Renderer(SDL_Renderer* target)
    : r_(target), band_(1, 1, [this](std::string_view s, float px, bool bold, art::TextCoverage& out) {
        return text_.RenderCoverage(s, px, bold, out);
      }) {}
struct Renderer::Banded {
  std::string key, name;
  float fill = 1;
  Laid l;
  CachedTexture ct;
  int y = 0, band = 1;
  bool opaque = true;
  std::vector<uint8_t> alpha;  // of the whole sprite, when it takes several bands
  art::RasterCanvas::Box core;
  ~Banded() {
    if (ct.texture) SDL_DestroyTexture(ct.texture);
  }
};

Renderer::~Renderer() {
  if (softBand_) SDL_DestroyTexture(softBand_);
}

void Renderer::KeepOnly(const DrawList& list) {
  // Lays out only texts already made: a new screen's own are made as it shows.
  ahead_ = true, aheadDeadline_ = 0;
  Prepare(list);
  ahead_ = false;
  std::vector<std::string> shown;
  for (size_t i = 0; i < list.items.size(); ++i) {
    const DrawItem& item = list.items[i];
    const Laid& l = laid_[i];
    if (!l.visible || l.fill) continue;
    if (item.kind == DrawItem::Kind::Text) {
      texts_.Find(l.key);
    } else if (item.image) {
      shown.push_back(KeyOf(l, item.image->sprite, std::clamp(item.image->fillAmount, 0.f, 1.f)));
      sprites_.Find(shown.back());
    }
  }
  // Half-painted pictures of the screens left behind go too.
  std::erase_if(banded_, [&](const auto& b) { return std::find(shown.begin(), shown.end(), b->key) == shown.end(); });
  list_ = nullptr;
  sprites_.DropUnusedSince(frame_);
  texts_.DropUnusedSince(frame_);
  latestFill_.clear();
  latestText_.clear();
  std::erase_if(draftRows_, [&](const auto& kv) {
    return std::none_of(banded_.begin(), banded_.end(), [&](const auto& b) { return b->key == kv.first; });
  });
}

void Renderer::ReleaseScratch() {
  if (!banded_.empty()) return;
  band_.Release();
  std::vector<uint32_t>().swap(argb_);
}

// Takes effect at the next Prepare, which compares languages and drops the label textures if they
// differ.
void Renderer::SetTextLanguage(std::string_view language) { language_ = language; }

void Renderer::Retarget(SDL_Renderer* target) {
  banded_.clear();
  if (softBand_) SDL_DestroyTexture(softBand_), softBand_ = nullptr, softBandW_ = 0;
  draftRows_.clear();
  sprites_.Clear();
  latestFill_.clear();
  texts_.Clear();
  latestText_.clear();
  r_ = target;
  list_ = nullptr;
}

// A language set explicitly wins over the game table's current one. While there is no table, the
// last language followed stays in force.
const std::string& Renderer::CurrentLanguage() {
  if (!language_.empty()) return language_;
  if (Localization::HasTable(Localization::kGameTable)) followed_ = Localization::Table(Localization::kGameTable).currentLanguage();
  return followed_;
}

void Renderer::Render(const DrawList& list) {
  Prepare(list);
  Draw(nullptr);
}

void Renderer::Prepare(const DrawList& list) {
  ++frame_;
  stats_ = {};
  textReset_ = false;
  const std::string& lang = CurrentLanguage();
  if (lang != text_.language()) {
    // Only labels change face with the language; sprites carry Latin digits.
    text_.SetLanguage(lang);
    texts_.Clear();
    textReset_ = true;
  }
  int W = 0, H = 0;
  if (r_) SDL_GetRendererOutputSize(r_, &W, &H);
  targets_ = r_ && SDL_RenderTargetSupported(r_);
  outW_ = W, outH_ = H;
  SizeBudgets(W, H);
  sprites_.BeginFrame(frame_);
  texts_.BeginFrame(frame_);
  Vec2 cs = list.canvasSize;
  if (cs.x <= 0 || cs.y <= 0) cs = {static_cast<float>(W), static_cast<float>(H)};
  float s = std::min(W / cs.x, H / cs.y);
  float ox = (W - cs.x * s) * 0.5f, oy = (H - cs.y * s) * 0.5f;
  view_ = {s, 0, 0, -s, ox, oy + cs.y * s};
  viewport_ = {static_cast<int>(std::lround(ox)), static_cast<int>(std::lround(oy)),
               static_cast<int>(std::lround(cs.x * s)), static_cast<int>(std::lround(cs.y * s))};
  list_ = &list;
  const size_t n = list.items.size();
  laid_.resize(n);
  placed_.assign(n, Placement{});
  const SDL_Rect target{0, 0, W, H};
  for (size_t i = 0; i < n; ++i) {
    const DrawItem& item = list.items[i];
    Laid& l = laid_[i];
    Placement& p = placed_[i];
    l.visible = false;
    l.snapped = false;
    l.resized = false;
    l.capPx = 0;
    l.soft = false;
    if (item.color.a <= 0.002f) continue;
    l.full = view_ * item.toWorld;
    l.sx = l.full.ScaleX();
    l.sy = l.full.ScaleY();
    if (l.sx < 1e-4f || l.sy < 1e-4f) continue;
    if (!(item.kind == DrawItem::Kind::Text ? LayOutText(item, l, p) : LayOutSprite(item, l, p))) continue;
    SDL_Rect b = l.snapped || l.resized ? l.dst : Bounds(l.full, l.x0, l.y0, l.x1, l.y1);
    SDL_Rect shown;
    if (!SDL_IntersectRect(&b, &target, &shown)) continue;
    if (item.clip >= 0 && item.clip < static_cast<int>(list.clips.size())) {
      SDL_Rect c = ClipPixels(list, item.clip), cut;
      if (!SDL_IntersectRect(&shown, &c, &cut)) continue;
      shown = cut;
    }
    p.bounds = shown;
    l.visible = true;
  }
  if (frame_ % 256 == 0) {
    std::erase_if(seen_, [&](const auto& kv) { return kv.second.frame + 2 < frame_; });
    std::erase_if(latestText_, [&](const auto& kv) { return kv.second.frame + 2 < frame_; });
  }
}

bool Renderer::PaintAhead(const DrawList& list, double seconds) {
  const Uint64 start = SDL_GetPerformanceCounter();
  const auto limit = static_cast<Uint64>(seconds * static_cast<double>(SDL_GetPerformanceFrequency()));
  ahead_ = true, aheadShort_ = false, aheadDeadline_ = start + limit;
  Prepare(list);
  ahead_ = false;
  bool done = !aheadShort_;
  const Uint64 deadline = start + limit;
  PaintQueued(deadline);
  for (size_t i = 0; i < list.items.size(); ++i) {
    const DrawItem& item = list.items[i];
    const Laid& l = laid_[i];
    if (!l.visible || l.fill || item.kind != DrawItem::Kind::Sprite || !item.image) continue;
    const std::string& name = item.image->sprite;
    if (art::Skin::UsesFill(name) || engine::Bitmaps::IsBitmapSprite(name)) continue;  // bars change as they show
    const float fill = std::clamp(item.image->fillAmount, 0.f, 1.f);
    const std::string key = KeyOf(l, name, fill);
    if (sprites_.Find(key)) continue;
    if (SDL_GetPerformanceCounter() - start > limit) {
      done = false;
      break;
    }
    if (l.soft) {
      ++stats_.spritesPainted;
      PaintSoft(key, name, fill, l);
      continue;
    }
    if (l.capPx == 0 && l.pw * l.ph >= kDraftPixels) {
      QueueBands(key, name, fill, l);
      // A screen about to show need not wait for its backdrop: its draft stands in.
      if (drafts_ && l.snapped && DraftRows(key, name, fill, l)) continue;
      PaintQueued(deadline);
      if (!banded_.empty()) {
        done = false;
        break;
      }
      continue;
    }
    ++stats_.spritesPainted;
    const CachedTexture* t = l.capPx > 0 ? PaintSliced(key, name, fill, l) : nullptr;
    if (!t) PaintSprite(key, name, fill, l);
  }
  if (done) done = MakeStepsAhead(list, deadline);
  list_ = nullptr;  // nothing to draw from this list
  return done;
}

bool Renderer::MakeStepsAhead(const DrawList& list, Uint64 deadline) {
  if (!targets_) return true;
  for (size_t i = 0; i < list.items.size(); ++i) {
    const DrawItem& item = list.items[i];
    const Laid& l = laid_[i];
    const bool text = item.kind == DrawItem::Kind::Text;
    const Vec2 range = text ? (item.label ? item.label->aheadScales : Vec2{}) : (item.image ? item.image->aheadScales : Vec2{});
    if (!l.visible || l.fill || l.capPx > 0 || l.soft || range.y <= 0) continue;
    // The same copies a scaling item is shown from (LayOutResized, CopyResized).
    std::string key = text ? l.key : SpriteKey(item.image->sprite, l.pw, l.ph, std::clamp(item.image->fillAmount, 0.f, 1.f));
    const CachedTexture* t = text ? texts_.Find(key) : sprites_.Find(key);
    if (!t) continue;
    const Color tint = LastingTint(item);
    const int last = static_cast<int>(std::floor(range.y * kScaleSteps));
    for (int s = static_cast<int>(std::ceil(range.x * kScaleSteps)); s <= last; ++s) {
      const float q = static_cast<float>(s) / kScaleSteps;
      const long w = std::lround(static_cast<float>(t->w) * q), h = std::lround(static_cast<float>(t->h) * q);
      if (w < 1 || h < 1 || w > 4096 || h > 4096) continue;
      if (SDL_GetPerformanceCounter() > deadline) return false;
      Resized(key, *t, static_cast<int>(w), static_cast<int>(h), tint);
    }
  }
  return true;
}

// Paints from the last Prepare: everything for a null region, otherwise only the items that touch
// the region, clipped to it. It does nothing before the first Prepare or after PaintAhead and
// Retarget, which drop the list.
void Renderer::Draw(const SDL_Rect* region) {
  if (!list_ || !r_) return;
  const DrawList& list = *list_;
  partial_ = region != nullptr;
  if (partial_) region_ = *region;
  SDL_RenderSetClipRect(r_, partial_ ? &region_ : nullptr);
  clip_ = -1;
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
  if (viewport_.x > 0 || viewport_.y > 0 || viewport_.w < outW_ || viewport_.h < outH_) {
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);  // letterbox bars
    // A clear ignores the clip.
    if (partial_) SDL_RenderFillRect(r_, &region_);
    else SDL_RenderClear(r_);
  }
  // The background waits until something needs it, so an opaque first sprite covering the viewport
  // can spare the fill.
  backgroundPending_ = true;
  for (index_ = 0; index_ < list.items.size() && index_ < laid_.size(); ++index_) {
    const Laid& l = laid_[index_];
    if (!l.visible || (partial_ && !SDL_HasIntersection(&placed_[index_].bounds, &region_))) continue;
    const DrawItem& item = list.items[index_];
    // The clip is set before the background is filled; FillBackground widens it for its own fill
    // and puts it back.
    SetClip(list, item.clip);
    ++stats_.items;
    if (item.kind == DrawItem::Kind::Text) {
      FillBackground();
      DrawText(item, l);
    } else {
      // DrawSprite decides about the background itself, since only it knows whether its picture
      // covers the viewport.
      DrawSprite(item, l);
    }
  }
  // Covers lists where nothing drawn so far asked for the background, an empty one included.
  FillBackground();
  SDL_RenderSetClipRect(r_, nullptr);
  // clip_ mirrors the clip set in SDL and has to be reset with it, or SetClip would skip a needed
  // change.
  clip_ = -1;
}

void Renderer::SizeBudgets(int w, int h) {
  if (w == budgetW_ && h == budgetH_) return;
  budgetW_ = w, budgetH_ = h;
  // Four bytes a pixel: a 1920x1080 output counts as 8,294,400 bytes. The budgets grow with the
  // output but do not fall below their minimums.
  const size_t screen = static_cast<size_t>(std::max(w, 0)) * static_cast<size_t>(std::max(h, 0)) * 4;
  sprites_.SetBudget(std::max(kMinSpriteBudget, kSpriteScreens * screen));
  texts_.SetBudget(std::max(kMinTextBudget, screen));
}

void Renderer::FillBackground() {
  if (!backgroundPending_) return;
  backgroundPending_ = false;
  const Color bg = list_->background;
  SDL_Rect clip;
  bool clipped = SDL_RenderIsClipEnabled(r_);
  if (clipped) SDL_RenderGetClipRect(r_, &clip);
  // The item's clip is lifted, though not the region's, because the background belongs under the
  // whole viewport. Restoring it through SDL keeps clip_ valid.
  SDL_RenderSetClipRect(r_, partial_ ? &region_ : nullptr);
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r_, U8(bg.r), U8(bg.g), U8(bg.b), 255);
  SDL_RenderFillRect(r_, &viewport_);
  SDL_RenderSetClipRect(r_, clipped ? &clip : nullptr);
}

bool Renderer::ExactRect(const CachedTexture& t, const Affine& full, float x0, float y0, float x1, float y1,
                         SDL_Rect& out) const {
  if (std::fabs(full.b) > 1e-5f || std::fabs(full.c) > 1e-5f || full.a <= 0 || full.d >= 0) return false;
  Vec2 a = full.Apply({x0, y1}), b = full.Apply({x1, y0});
  // Only a box within half a pixel of the texture's size counts as a 1:1 copy.
  if (std::fabs(b.x - a.x - t.w) >= 0.5f || std::fabs(b.y - a.y - t.h) >= 0.5f) return false;
  float cx = (a.x + b.x) * 0.5f, cy = (a.y + b.y) * 0.5f;
  // Rounds around the centre: a 100 px wide texture centred at 60.2 starts at pixel 10.
  out = {static_cast<int>(std::round(cx - t.w * 0.5f)), static_cast<int>(std::round(cy - t.h * 0.5f)), t.w, t.h};
  return true;
}

bool Renderer::ExactDst(const CachedTexture& t, const Laid& l, SDL_Rect& out) const {
  if (!l.snapped) return ExactRect(t, l.full, l.x0, l.y0, l.x1, l.y1, out);
  out = l.dst;
  // A snapped item has its place already, but the texture still has to match that size to be
  // copied 1:1.
  return t.w == l.dst.w && t.h == l.dst.h;
}

bool Renderer::OpaqueCoreAfter(size_t index, SDL_Rect& best) const {
  const float minArea = 0.05f * viewport_.w * viewport_.h;
  int bestArea = 0;
  for (size_t j = index + 1; j < list_->items.size() && j < laid_.size(); ++j) {
    const DrawItem& it = list_->items[j];
    const Laid& l = laid_[j];
    if (!l.visible || l.fill || it.kind != DrawItem::Kind::Sprite || !it.image || it.clip >= 0 || it.color.a < 0.999f ||
        !placed_[j].cuttable)
      continue;
    if ((l.x1 - l.x0) * l.sx * (l.y1 - l.y0) * l.sy < minArea) continue;
    const CachedTexture* t = sprites_.Peek(KeyOf(l, it.image->sprite, std::clamp(it.image->fillAmount, 0.f, 1.f)));
    SDL_Rect dst;
    if (!t || !ExactDst(*t, l, dst)) continue;
    int area = (t->coreX1 - t->coreX0) * (t->coreY1 - t->coreY0);
    if (area > bestArea) {
      bestArea = area;
      best = {dst.x + t->coreX0, dst.y + t->coreY0, t->coreX1 - t->coreX0, t->coreY1 - t->coreY0};
    }
  }
  return bestArea > 0;
}

SDL_Rect Renderer::ClipPixels(const DrawList& list, int clip) const {
  const ClipRect& c = list.clips[static_cast<size_t>(clip)];
  // The view flips y, so the clip's min and max trade places vertically and are sorted again
  // below.
  Vec2 a = view_.Apply(c.min), b = view_.Apply(c.max);
  int x0 = static_cast<int>(std::lround(std::min(a.x, b.x))), x1 = static_cast<int>(std::lround(std::max(a.x, b.x)));
  int y0 = static_cast<int>(std::lround(std::min(a.y, b.y))), y1 = static_cast<int>(std::lround(std::max(a.y, b.y)));
  return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

void Renderer::SetClip(const DrawList& list, int clip) {
  // Items sharing a clip follow each other without touching SDL's state.
  if (clip == clip_) return;
  clip_ = clip;
  if (clip < 0 || clip >= static_cast<int>(list.clips.size())) {
    SDL_RenderSetClipRect(r_, partial_ ? &region_ : nullptr);
    return;
  }
  SDL_Rect rc = ClipPixels(list, clip);
  if (partial_ && !SDL_IntersectRect(&rc, &region_, &rc)) rc = {};
  if (rc.w == 0 || rc.h == 0) rc = {-2, -2, 1, 1};  // empty clip: nothing shows
  SDL_RenderSetClipRect(r_, &rc);
}

// Chooses the scale a picture is painted at, in pixels per local unit. An item holding its size
// gets its current scale; one in the middle of a scale animation gets a steady one, so a single
// picture serves the whole animation instead of a new one each frame. seen_ carries what this
// needs from frame to frame.
float Renderer::PaintScale(const DrawItem& item, float current, const Affine& full, bool* moved) {
  const void* key = item.kind == DrawItem::Kind::Text ? static_cast<const void*>(item.label)
                                                       : static_cast<const void*>(item.image);
  if (moved) *moved = false;
  if (!key) return current;
  // Freed components' addresses come back for new ones: the node tells them apart.
  const engine::NodeId owner = item.node ? item.node->id() : 0;
  const void* world = item.node ? static_cast<const void*>(&item.node->world()) : nullptr;
  auto [it, fresh] = seen_.try_emplace(key, Seen{current, frame_, full.tx, full.ty, 0, owner, world});
  Seen& seen = it->second;
  if (!fresh && (seen.owner != owner || seen.world != world)) {
    seen = {current, frame_, full.tx, full.ty, 0, owner, world};
    fresh = true;
  }
  // A change under a thousandth of the scale counts as holding still, which absorbs float noise.
  const bool still = fresh || std::fabs(seen.scale - current) < 1e-3f * current;
  // Only an item also met in the previous frame can be moving; one that returns after a gap starts
  // at rest.
  if (moved) *moved = !fresh && seen.frame + 1 == frame_ && (seen.tx != full.tx || seen.ty != full.ty);
  // Held for two frames in a row: the size a later pop or shrink starts from.
  if (!fresh && still && seen.frame + 1 == frame_) seen.rest = current;
  // Stored after the comparisons above, which need last frame's values.
  seen.scale = current, seen.frame = frame_, seen.tx = full.tx, seen.ty = full.ty;
  if (still || !item.node) return current;
  // A pop of something shown at rest is drawn from its picture at rest. Dividing by the whole
  // chain would also take out the layout's own scales (a board shown smaller), and the pop
  // would be stretched from a smaller picture.
  if (seen.rest > 0 && current <= kMostUpscale * seen.rest) return seen.rest;
  // With no usable resting size, the nodes' own scales are divided out: a current scale of 0.9
  // under a chain of 0.45 is painted at 2 px per unit, its size once the chain reaches 1.
  Vec2 chain = ChainScale(item.node);
  float k = std::max(chain.x, chain.y);
  return k > 1e-3f ? current / k : current;
}

// Fills a local rect without a texture. An unrotated one is a plain rect, sorted because y is
// flipped; a rotated one is drawn as two triangles sharing the diagonal from corner 0 to corner 2.
void Renderer::FillQuad(const Affine& full, float x0, float y0, float x1, float y1, Color c) {
  SDL_SetRenderDrawBlendMode(r_, c.a >= 0.999f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_Color col{U8(c.r), U8(c.g), U8(c.b), U8(c.a)};
  if (std::fabs(full.b) < 1e-5f && std::fabs(full.c) < 1e-5f) {
    Vec2 a = full.Apply({x0, y0}), b = full.Apply({x1, y1});
    SDL_SetRenderDrawColor(r_, col.r, col.g, col.b, col.a);
    SDL_FRect rc{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    SDL_RenderFillRectF(r_, &rc);
    return;
  }
  Vec2 p[4] = {full.Apply({x0, y0}), full.Apply({x1, y0}), full.Apply({x1, y1}), full.Apply({x0, y1})};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = {{p[i].x, p[i].y}, col, {0, 0}};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(r_, nullptr, v, 4, idx, 6);
}

// Copies a texture into the item's rect by the cheapest way that gives the right pixels. At its
// own size and upright it is a whole-pixel copy, with hidden parts left out or the opaque core
// unblended; otherwise it is stretched or rotated with filtering.
void Renderer::Blit(const CachedTexture& t, const Laid& l, Color c) {
  const Affine& full = l.full;
  const float x0 = l.x0, y0 = l.y0, x1 = l.x1, y1 = l.y1;
  SDL_Texture* tex = t.texture;
  SDL_SetTextureColorMod(tex, U8(c.r), U8(c.g), U8(c.b));
  SDL_SetTextureAlphaMod(tex, U8(c.a));
  // Opaque pixels at full alpha overwrite what lies below, so blending would give the same result
  // for more work.
  SDL_SetTextureBlendMode(tex, t.opaque && c.a >= 0.999f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  float sx = full.ScaleX(), sy = full.ScaleY();
  Vec2 ctr = full.Apply({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f});
  float w = (x1 - x0) * sx, h = (y1 - y0) * sy;
  // The box is built unrotated around the centre, because SDL_RenderCopyExF with a null centre
  // turns it about its middle.
  SDL_FRect dst{ctr.x - w * 0.5f, ctr.y - h * 0.5f, w, h};
  float angle = std::atan2(full.b, full.a) * kRadToDeg;
  bool mirrored = full.a * full.d - full.b * full.c > 0;
  if (std::fabs(angle) < 0.01f && !mirrored) {
    // Snap unrotated, unscaled blits to whole pixels: crisp and the fastest copy.
    bool exact;
    if (l.snapped) {
      exact = t.w == l.dst.w && t.h == l.dst.h;
      if (exact) dst = {static_cast<float>(l.dst.x), static_cast<float>(l.dst.y), static_cast<float>(t.w), static_cast<float>(t.h)};
    } else {
      exact = std::fabs(w - t.w) < 0.5f && std::fabs(h - t.h) < 0.5f;
      if (exact) dst = {std::round(dst.x), std::round(dst.y), static_cast<float>(t.w), static_cast<float>(t.h)};
    }
    // Slices are laid out pixel for pixel, so they are used only when the picture is shown at
    // exactly its own size.
    if (exact && t.capW > 0) {
      BlitSliced(t, {static_cast<int>(dst.x), static_cast<int>(dst.y), t.w, t.h}, c);
      return;
    }
    int coreArea = (t.coreX1 - t.coreX0) * (t.coreY1 - t.coreY0);
    SDL_Rect occ, whole;
    if (exact && t.opaque && c.a >= 0.999f && clip_ < 0 && ExactDst(t, l, whole) && OpaqueCoreAfter(index_, occ)) {
      // Skip what a later opaque sprite will cover anyway (big backgrounds under boards).
      SDL_Rect parts[4];
      // Source and target pieces have the same size, so only the offset differs. If the later
      // sprite covers everything, n is 0 and nothing is copied.
      int n = SubtractRect(whole, occ, parts);
      for (int i = 0; i < n; ++i) {
        SDL_Rect src{parts[i].x - whole.x, parts[i].y - whole.y, parts[i].w, parts[i].h};
        SDL_RenderCopy(r_, tex, &src, &parts[i]);
      }
      return;
    }
    // Five copies pay off only for a large core. In a 100x100 texture a 40x40 core gives 6400 <
    // 10000 and one blended copy; a 60x60 core gives 14400 and is split.
    if (!exact || t.opaque || c.a < 0.999f || coreArea * 4 < t.w * t.h) {
      if (!exact) ++stats_.resampled;
      SDL_RenderCopyF(r_, tex, nullptr, &dst);
      return;
    }
    // The opaque core as a plain copy, the four strips around it blended.
    auto piece = [&](int x0, int y0, int x1, int y1, bool blend) {
      if (x1 <= x0 || y1 <= y0) return;
      SDL_SetTextureBlendMode(tex, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
      SDL_Rect src{x0, y0, x1 - x0, y1 - y0};
      SDL_FRect d{dst.x + x0, dst.y + y0, static_cast<float>(x1 - x0), static_cast<float>(y1 - y0)};
      SDL_RenderCopyF(r_, tex, &src, &d);
    };
    // The side strips span only the core's rows, so no pixel is blended twice.
    piece(0, 0, t.w, t.coreY0, true);
    piece(0, t.coreY1, t.w, t.h, true);
    piece(0, t.coreY0, t.coreX0, t.coreY1, true);
    piece(t.coreX1, t.coreY0, t.w, t.coreY1, true);
    piece(t.coreX0, t.coreY0, t.coreX1, t.coreY1, false);
  } else {
    ++stats_.resampled;
    SDL_RenderCopyExF(r_, tex, nullptr, &dst, angle, nullptr, mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
  }
}

bool Renderer::LayOutSprite(const DrawItem& item, Laid& l, Placement& p) {
  const std::string empty;
  const std::string& name = item.image ? item.image->sprite : empty;
  float fill = item.image ? std::clamp(item.image->fillAmount, 0.f, 1.f) : 1.f;
  l.x0 = item.rectMin.x, l.y0 = item.rectMin.y, l.x1 = item.rectMax.x, l.y1 = item.rectMax.y;
  l.fill = art::Skin::IsPlainRect(name) || name == art::sprite::kDimMask;
  if (l.fill) {
    l.color = item.color;
    if (name == art::sprite::kDimMask) l.color = {0, 0, 0, l.color.a * 0.62f};
    if (art::Skin::IsPlainRect(name) && fill < 1) l.x1 = l.x0 + (l.x1 - l.x0) * fill;
    p.cuttable = Unrotated(l.full);
    l.snapped = Upright(l.full) && SnapRect(l.full, l.x0, l.y0, l.x1, l.y1, l.dst);
    return true;
  }
  // Paint at a uniform pixel scale; a non-uniform one is absorbed by the blit.
  float cur = std::max(l.sx, l.sy);
  bool moved = false;
  float k = PaintScale(item, cur, l.full, &moved);
  // Run-time pictures keep their own size and are scaled by the blit.
  if (k == cur && !engine::Bitmaps::IsBitmapSprite(name) && Upright(l.full) &&
      SnapRect(l.full, l.x0, l.y0, l.x1, l.y1, l.dst) && l.dst.w <= 4096 && l.dst.h <= 4096) {
    // At rest and upright: painted at the whole pixels it covers and copied 1:1. On the move
    // (a sliding tile) its edges would round to a size that changes with the fraction of a
    // pixel it is at: it keeps its rounded size and only its place snaps, one picture.
    if (moved) {
      const Vec2 a = l.full.Apply({l.x0, l.y1});
      const int w = std::max(1, static_cast<int>(std::lround((l.x1 - l.x0) * l.sx)));
      const int h = std::max(1, static_cast<int>(std::lround((l.y1 - l.y0) * l.sy)));
      l.dst = {SnapEdge(a.x), SnapEdge(a.y), std::min(w, 4096), std::min(h, 4096)};
    }
    l.snapped = true;
    l.pw = l.dst.w, l.ph = l.dst.h;
    p.scale = k;
    p.cuttable = true;
    if (float cap = slicing_ ? art::Skin::SideCap(name, {l.x0, l.y0, l.x1, l.y1}) : 0.f; cap > 0) {
      const int px = static_cast<int>(std::ceil(cap * l.pw / (l.x1 - l.x0))) + 1;
      if (l.pw >= 2 * px + 2 * kTileW) l.capPx = px;
    }
    l.soft = softPictures_ && l.capPx == 0 && l.pw * l.ph >= kSoftPixels && art::Skin::IsSoft(name);
    return true;
  }
  l.pw = std::max(1, static_cast<int>(std::lround((l.x1 - l.x0) * k * l.sx / cur)));
  l.ph = std::max(1, static_cast<int>(std::lround((l.y1 - l.y0) * k * l.sy / cur)));
  if (l.pw > 4096 || l.ph > 4096) return false;
  p.scale = k;
  p.cuttable = LayOutResized(l, l.pw, l.ph) || PlainCopy(l.full, (l.x1 - l.x0) * l.sx, (l.y1 - l.y0) * l.sy, l.pw, l.ph);
  return true;
}

bool Renderer::LayOutText(const DrawItem& item, Laid& l, Placement& p) {
  const Label* lb = item.label;
  if (!lb || lb->text.empty()) return false;
  float x0 = item.rectMin.x, y0 = item.rectMin.y, x1 = item.rectMax.x, y1 = item.rectMax.y;
  float k = PaintScale(item, l.sy, l.full, nullptr);  // pixels per local unit to lay out at
  l.px = std::max(1, static_cast<int>(std::lround(lb->fontSize * k)));
  l.boxW = (x1 - x0) * k, l.boxH = (y1 - y0) * k;
  l.minPx = std::max(1, static_cast<int>(std::lround(lb->minFontSize * k)));
  std::string& key = l.key;
  key = lb->text;
  key += '\x1f';
  key += std::to_string(l.px);
  key += lb->bold ? 'b' : 'r';
  key += lb->wrap ? Num(l.boxW) + 'm' + std::to_string(l.minPx) : std::string("-");
  if (lb->shrinkToFit) {
    key += 's';
    key += Num(l.boxW);
    key += 'x';
    key += Num(l.boxH);
    key += 'm';
    key += std::to_string(l.minPx);
  }
  key += static_cast<char>('0' + static_cast<int>(lb->align));
  if (ahead_ && !texts_.Peek(key) && SDL_GetPerformanceCounter() > aheadDeadline_) {
    aheadShort_ = true;  // the rest in the next slice
    return false;
  }
  const CachedTexture* t = TextTexture(item, l);
  if (!ahead_) {
    LastText& last = latestText_[lb];
    if (last.text != lb->text) {
      // Only a label shown frame after frame (a counter, a percentage), not one coming back
      // from a pool with a new text, whose old picture another may be about to show. A
      // label popping through its sizes keeps them all.
      if (!last.key.empty() && last.frame + 1 >= frame_ && !texts_.UsedThisFrame(last.key)) texts_.Erase(last.key);
      last.text = lb->text;
    }
    last.key = key;
    last.frame = frame_;
  }
  if (!t || !t->texture) return false;
  // Place the logical box in the rect by the label's alignment (local units).
  float bw = t->boxW / k, bh = t->boxH / k;
  float bx = lb->align == TextAlign::Left ? x0 : lb->align == TextAlign::Right ? x1 - bw : (x0 + x1 - bw) * 0.5f;
  float by = lb->valign == TextVAlign::Top ? y1 - bh : lb->valign == TextVAlign::Bottom ? y0 : (y0 + y1 - bh) * 0.5f;
  float top = by + bh + t->padTop / k;
  l.x0 = bx, l.y0 = top - t->h / k, l.x1 = bx + t->w / k, l.y1 = top;
  p.scale = k;
  p.cuttable = (k != l.sy && LayOutResized(l, t->w, t->h)) || PlainCopy(l.full, (l.x1 - l.x0) * l.sx, (l.y1 - l.y0) * l.sy, t->w, t->h);
  return true;
}

// Finds or renders a label's texture. Prepare and Draw both come through here with the same key,
// so text dropped from the cache in between is simply rendered again. An entry is put in even if
// no texture came out, so callers have to test the texture as well as the pointer.
const CachedTexture* Renderer::TextTexture(const DrawItem& item, const Laid& l) {
  if (const CachedTexture* t = texts_.Find(l.key)) return t;
  const Label* lb = item.label;
  ++stats_.textsRendered;
  TextRequest rq;
  rq.text = lb->text;
  rq.pixelSize = l.px;
  rq.bold = lb->bold;
  // A width of 0 stands for no wrapping.
  rq.wrapWidth = lb->wrap ? l.boxW : 0;
  rq.shrink = lb->shrinkToFit;
  rq.boxWidth = l.boxW;
  rq.boxHeight = l.boxH;
  rq.minPixelSize = l.minPx;
  rq.align = lb->align;
  TextBlock b = text_.Render(rq);
  CachedTexture ct;
  if (b.surface) {
    ct.texture = SDL_CreateTextureFromSurface(r_, b.surface.get());
    ct.w = b.surface->w, ct.h = b.surface->h;
    if (ct.texture) SDL_SetTextureScaleMode(ct.texture, SDL_ScaleModeLinear);
  }
  ct.pixelSize = b.pixelSize, ct.boxW = b.width, ct.boxH = b.height, ct.padTop = b.padTop;
  return texts_.Put(l.key, ct);
}

void Renderer::DrawSprite(const DrawItem& item, const Laid& l) {
  if (l.fill) {
    FillBackground();
    if (l.snapped) {
      const Color c = l.color;
      SDL_SetRenderDrawBlendMode(r_, c.a >= 0.999f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(r_, U8(c.r), U8(c.g), U8(c.b), U8(c.a));
      SDL_RenderFillRect(r_, &l.dst);
    } else {
      FillQuad(l.full, l.x0, l.y0, l.x1, l.y1, l.color);
    }
    return;
  }
  const std::string empty;
  const std::string& name = item.image ? item.image->sprite : empty;
  float fill = item.image ? std::clamp(item.image->fillAmount, 0.f, 1.f) : 1.f;
  std::string key = KeyOf(l, name, fill);
  const CachedTexture* t = sprites_.Find(key);
  if (!t && engine::Bitmaps::IsBitmapSprite(name)) t = BitmapTexture(name, key);
  if (!t && l.soft) {
    ++stats_.spritesPainted;
    t = PaintSoft(key, name, fill, l);
    if (!t) return;
  }
  if (!t && drafts_ && l.snapped && l.capPx == 0 && !l.soft && l.pw * l.ph >= kDraftPixels && !art::Skin::UsesFill(name) &&
      !engine::Bitmaps::IsBitmapSprite(name)) {
    // Painting it now would stall this frame: its colours now, its pixels over the next frames.
    FillBackground();
    if (DrawDraft(key, name, fill, l, item.color)) {
      QueueBands(key, name, fill, l);
      return;
    }
  }
  if (!t) {
    if (engine::Bitmaps::IsBitmapSprite(name)) return;  // gone: nothing to show
    // Being painted in bands: finish it now rather than paint it twice.
    for (auto it = banded_.begin(); it != banded_.end() && !t; ++it)
      if ((*it)->key == key) {
        PaintBands(**it, ~Uint64{0});
        t = FinishBands(**it);
        banded_.erase(it);
        break;
      }
  }
  if (!t) {
    ++stats_.spritesPainted;
    if (l.capPx > 0) t = PaintSliced(key, name, fill, l);
    if (!t) t = PaintSprite(key, name, fill, l);
    if (!t) return;
    if (art::Skin::UsesFill(name)) {
      std::string& latest = latestFill_[SpriteKey(name, l.pw, l.ph, 1) + '#'];
      if (!latest.empty() && latest != key && !sprites_.UsedThisFrame(latest)) sprites_.Erase(latest);
      latest = key;
    }
  }
  if (l.resized) {
    FillBackground();
    CopyResized(key, *t, l, item);
    return;
  }
  if (backgroundPending_) {
    // A first sprite that covers the whole viewport opaquely makes the fill useless.
    SDL_Rect d;
    bool covers = t->opaque && item.color.a >= 0.999f && item.clip < 0 && ExactDst(*t, l, d) &&
                  d.x <= viewport_.x && d.y <= viewport_.y && d.x + d.w >= viewport_.x + viewport_.w &&
                  d.y + d.h >= viewport_.y + viewport_.h;
    if (covers) backgroundPending_ = false;
    else FillBackground();
  }
  if (t->small) DrawSoft(*t, l, item.color);
  else Blit(*t, l, item.color);
}

const CachedTexture* Renderer::PaintSoft(const std::string& key, const std::string& name, float fill, const Laid& l) {
  const int qw = std::max(2, (l.pw + kSoftScale - 1) / kSoftScale), qh = std::max(2, (l.ph + kSoftScale - 1) / kSoftScale);
  auto pixels = std::make_shared<std::vector<uint32_t>>(static_cast<size_t>(qw) * static_cast<size_t>(qh));
  const float ax = qw / (l.x1 - l.x0), ay = qh / (l.y1 - l.y0);
  bool opaque = true;
  const int band = std::clamp(kBandPixels / qw, 1, qh);
  for (int y0 = 0; y0 < qh; y0 += band) {
    const int rows = std::min(band, qh - y0);
    band_.Reset(qw, rows);
    band_.SetTransform({ax, 0, 0, -ay, -l.x0 * ax, l.y1 * ay - static_cast<float>(y0)});
    art::Skin::Paint(band_, name, {l.x0, l.y0, l.x1, l.y1}, Color::White(), fill);
    band_.ToARGB(pixels->data() + static_cast<size_t>(y0) * static_cast<size_t>(qw), qw);
    opaque = opaque && band_.Opaque();
  }
  CachedTexture ct;
  ct.w = l.pw, ct.h = l.ph, ct.opaque = opaque;
  if (opaque) ct.coreX1 = l.pw, ct.coreY1 = l.ph;
  ct.small = std::move(pixels);
  ct.smallW = qw, ct.smallH = qh;
  return sprites_.Put(key, ct);
}

void Renderer::DrawSoft(const CachedTexture& t, const Laid& l, Color c) {
  SDL_Rect area = l.dst, clip;
  const SDL_Rect target{0, 0, outW_, outH_};
  if (!SDL_IntersectRect(&area, &target, &area)) return;
  if (SDL_RenderIsClipEnabled(r_)) {
    SDL_RenderGetClipRect(r_, &clip);
    if (!SDL_IntersectRect(&area, &clip, &area)) return;
  }
  if (!softBand_ || softBandW_ < area.w) {
    if (softBand_) SDL_DestroyTexture(softBand_);
    softBandW_ = std::max(area.w, outW_);
    softBand_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, softBandW_, kSoftBandRows);
    if (!softBand_) {
      softBandW_ = 0;
      return;
    }
  }
  const bool opaque = t.opaque && c.a >= 0.999f;
  SDL_SetTextureColorMod(softBand_, U8(c.r), U8(c.g), U8(c.b));
  SDL_SetTextureAlphaMod(softBand_, U8(c.a));
  SDL_SetTextureBlendMode(softBand_, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  // Not what a later opaque sprite covers anyway (a board over the backdrop).
  SDL_Rect parts[4] = {area}, occ;
  const int n = opaque && clip_ < 0 && OpaqueCoreAfter(index_, occ) ? SubtractRect(area, occ, parts) : 1;
  const SmallPicture small{t.small->data(), t.smallW, t.smallH};
  upsample_.Forget();
  for (int i = 0; i < n; ++i) {
    const SDL_Rect& part = parts[i];
    for (int y = part.y; y < part.y + part.h; y += kSoftBandRows) {
      const int rows = std::min(kSoftBandRows, part.y + part.h - y);
      const SDL_Rect src{0, 0, part.w, rows}, dst{part.x, y, part.w, rows};
      void* pixels = nullptr;
      int pitch = 0;
      if (SDL_LockTexture(softBand_, &src, &pixels, &pitch) != 0) return;
      Upsample(small, t.w, t.h, part.x - l.dst.x, y - l.dst.y, part.w, rows, static_cast<uint32_t*>(pixels), pitch / 4,
               upsample_);
      SDL_UnlockTexture(softBand_);
      SDL_RenderCopy(r_, softBand_, &src, &dst);
    }
  }
}

// Paints a whole sprite at once with the same steps as the queue, so both ways give the same
// picture.
const CachedTexture* Renderer::PaintSprite(const std::string& key, const std::string& name, float fill, const Laid& l) {
  auto b = StartBands(key, name, fill, l, kBandPixels);
  if (!b) return nullptr;
  PaintBands(*b, ~Uint64{0});
  return FinishBands(*b);
}

std::unique_ptr<Renderer::Banded> Renderer::StartBands(const std::string& key, const std::string& name, float fill,
                                                       const Laid& l, int bandPixels) {
  auto b = std::make_unique<Banded>();
  b->ct.texture = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, l.pw, l.ph);
  if (!b->ct.texture) return nullptr;
  b->key = key, b->name = name, b->fill = fill, b->l = l;
  b->band = std::clamp(bandPixels / l.pw, 1, l.ph);
  if (b->band < l.ph) b->alpha.resize(static_cast<size_t>(l.pw) * static_cast<size_t>(l.ph));
  return b;
}

bool Renderer::PaintBands(Banded& b, Uint64 deadline) {
  const Laid& l = b.l;
  const int pw = l.pw, ph = l.ph;
  // Local rect -> texture pixels, y down.
  const float ax = pw / (l.x1 - l.x0), ay = ph / (l.y1 - l.y0);
  while (b.y < ph && SDL_GetPerformanceCounter() < deadline) {
    const int y0 = b.y, rows = std::min(b.band, ph - y0);
    art::RasterCanvas& canvas = band_;
    canvas.Reset(pw, rows);
    canvas.SetTransform({ax, 0, 0, -ay, -l.x0 * ax, l.y1 * ay - static_cast<float>(y0)});
    art::Skin::Paint(canvas, b.name, {l.x0, l.y0, l.x1, l.y1}, Color::White(), b.fill);
    argb_.resize(static_cast<size_t>(pw) * static_cast<size_t>(rows));
    canvas.ToARGB(argb_.data(), pw);
    b.opaque = b.opaque && canvas.Opaque();
    if (b.alpha.empty()) {
      b.core = canvas.OpaqueCore();
    } else {
      uint8_t* a = b.alpha.data() + static_cast<size_t>(y0) * static_cast<size_t>(pw);
      for (size_t i = 0, n = static_cast<size_t>(pw) * static_cast<size_t>(rows); i < n; ++i)
        a[i] = static_cast<uint8_t>(argb_[i] >> 24);
    }
    const SDL_Rect rows_rc{0, y0, pw, rows};
    SDL_UpdateTexture(b.ct.texture, &rows_rc, argb_.data(), pw * 4);
    b.y += rows;
  }
  return b.y >= ph;
}

// Turns a completed painting into a cache entry. Call it only after PaintBands has returned true,
// or the unfinished rows would be cached as well.
const CachedTexture* Renderer::FinishBands(Banded& b) {
  const int pw = b.l.pw, ph = b.l.ph;
  if (!b.alpha.empty()) b.core = art::OpaqueCoreOf(b.alpha.data(), pw, ph);
  CachedTexture ct = b.ct;
  b.ct.texture = nullptr;  // the cache owns it now
  ct.w = pw, ct.h = ph, ct.opaque = b.opaque;
  ct.coreX0 = b.core.x0, ct.coreY0 = b.core.y0, ct.coreX1 = b.core.x1, ct.coreY1 = b.core.y1;
  SDL_SetTextureScaleMode(ct.texture, SDL_ScaleModeLinear);
  // The real picture replaces the draft, whose colours are no longer needed.
  draftRows_.erase(b.key);
  return sprites_.Put(b.key, ct);
}

// DrawSprite asks for this in each frame that shows a draft, so a sprite already queued is left as
// it is.
void Renderer::QueueBands(const std::string& key, const std::string& name, float fill, const Laid& l) {
  for (const auto& b : banded_)
    if (b->key == key) return;
  if (auto b = StartBands(key, name, fill, l, kSliceBandPixels)) banded_.push_back(std::move(b));
}

// Works through the queue from the front, finishing one sprite before starting the next. True
// means at least one picture became ready, so drafts on screen may be out of date.
bool Renderer::PaintQueued(Uint64 deadline) {
  bool finished = false;
  while (!banded_.empty() && SDL_GetPerformanceCounter() < deadline) {
    Banded& b = *banded_.front();
    // The deadline fell in the middle of this sprite; it stays at the front with its progress.
    if (!PaintBands(b, deadline)) break;
    ++stats_.spritesPainted;
    FinishBands(b);
    banded_.pop_front();
    finished = true;
  }
  return finished;
}

bool Renderer::ContinuePainting(double seconds) {
  // A negative time counts as zero, for which nothing is painted.
  const auto limit = static_cast<Uint64>(std::max(seconds, 0.0) * static_cast<double>(SDL_GetPerformanceFrequency()));
  return PaintQueued(SDL_GetPerformanceCounter() + limit);
}

const std::vector<SDL_Color>* Renderer::DraftRows(const std::string& key, const std::string& name, float fill,
                                                  const Laid& l) {
  constexpr int kCols = 8;
  auto& rows = draftRows_[key];
  if (rows.empty()) {
    // The sprite painted 8 pixels wide and a quarter of its height: one colour per 4 rows.
    const int h = std::max(1, (l.ph + kDraftRowPx - 1) / kDraftRowPx);
    art::RasterCanvas& canvas = band_;
    canvas.Reset(kCols, h);
    const float ax = kCols / (l.x1 - l.x0), ay = h / (l.y1 - l.y0);
    canvas.SetTransform({ax, 0, 0, -ay, -l.x0 * ax, l.y1 * ay});
    art::Skin::Paint(canvas, name, {l.x0, l.y0, l.x1, l.y1}, Color::White(), fill);
    std::vector<uint32_t> argb(static_cast<size_t>(kCols) * static_cast<size_t>(h));
    canvas.ToARGB(argb.data(), kCols);
    rows.resize(static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
      unsigned sum[4] = {};
      for (int x = 0; x < kCols; ++x) {
        const uint32_t v = argb[static_cast<size_t>(y) * kCols + static_cast<size_t>(x)];
        for (int k = 0; k < 4; ++k) sum[k] += (v >> (8 * k)) & 0xFF;
      }
      rows[static_cast<size_t>(y)] = {static_cast<Uint8>(sum[2] / kCols), static_cast<Uint8>(sum[1] / kCols),
                                      static_cast<Uint8>(sum[0] / kCols), static_cast<Uint8>(sum[3] / kCols)};
    }
  }
  // Rows of colour stand in well only for what covers its whole rect.
  if (std::any_of(rows.begin(), rows.end(), [](const SDL_Color& rc) { return rc.a < 255; })) return nullptr;
  return &rows;
}

bool Renderer::DrawDraft(const std::string& key, const std::string& name, float fill, const Laid& l, Color c) {
  const std::vector<SDL_Color>* draft = DraftRows(key, name, fill, l);
  if (!draft) return false;
  const auto& rows = *draft;
  constexpr int kRowPx = kDraftRowPx;
  for (size_t y = 0; y < rows.size(); ++y) {
    const SDL_Color& rc = rows[y];
    const int top = l.dst.y + static_cast<int>(y) * kRowPx;
    // The last band is cut to the sprite's bottom edge when its height is not a multiple of the
    // row size.
    const SDL_Rect band{l.dst.x, top, l.dst.w, std::min(kRowPx, l.dst.y + l.dst.h - top)};
    const Uint8 a = static_cast<Uint8>(rc.a * c.a);
    SDL_SetRenderDrawBlendMode(r_, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r_, static_cast<Uint8>(rc.r * c.r), static_cast<Uint8>(rc.g * c.g),
                           static_cast<Uint8>(rc.b * c.b), a);
    SDL_RenderFillRect(r_, &band);
  }
  return true;
}

// Uploads a picture made at run time and caches it under the sprite key. The size check also
// guards the upload, which reads width * height * 4 bytes straight from the buffer.
const CachedTexture* Renderer::BitmapTexture(const std::string& sprite, const std::string& key) {
  const engine::Bitmap* b = engine::Bitmaps::FromSprite(sprite);
  // A picture without pixels here (another platform's own) is not drawn by this renderer.
  if (!b || b->width <= 0 || b->height <= 0 ||
      b->rgba.size() != static_cast<size_t>(b->width) * static_cast<size_t>(b->height) * 4)
    return nullptr;
  // The surface only points at the bitmap's pixels and copies nothing, so the bitmap must stay in
  // place until the texture exists. The cast is there because SDL asks for a non-const pointer.
  SurfacePtr surf(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(b->rgba.data()), b->width, b->height, 32,
                                                     b->width * 4, SDL_PIXELFORMAT_ABGR8888));
  if (!surf) return nullptr;
  CachedTexture ct;
  ct.texture = SDL_CreateTextureFromSurface(r_, surf.get());
  if (!ct.texture) return nullptr;
  ct.w = b->width, ct.h = b->height;
  SDL_SetTextureScaleMode(ct.texture, SDL_ScaleModeLinear);
  return sprites_.Put(key, ct);
}

void Renderer::DrawText(const DrawItem& item, const Laid& l) {
  const CachedTexture* t = TextTexture(item, l);
  if (!t || !t->texture) return;
  if (l.resized) {
    CopyResized(l.key, *t, l, item);
    return;
  }
  // A coloured text is copied from a tinted copy of its white texture (see Resized).
  const Color tint = LastingTint(item);
  const bool white = tint.r >= 0.999f && tint.g >= 0.999f && tint.b >= 0.999f && tint.a >= 0.999f;
  // A label in full white needs no copy, and without render targets none can be made; the colour
  // is then applied in the blit.
  const CachedTexture* tinted = targets_ && !white ? Resized(l.key, *t, t->w, t->h, tint) : nullptr;
  // A tint alpha below 1 is already in the copy and must not be applied twice. Otherwise the blit
  // applies the item's alpha, which carries any fade.
  if (tinted) Blit(*tinted, l, {1, 1, 1, tint.a < 0.999f ? 1.f : item.color.a});
  else Blit(*t, l, item.color);
}

// Gives a scaled item a whole-pixel rect, to be filled 1:1 from a resized copy. False leaves l as
// it was, for the ordinary blit.
bool Renderer::LayOutResized(Laid& l, int tw, int th) const {
  if (!targets_ || !Upright(l.full) || tw <= 0 || th <= 0) return false;
  const float rx = (l.x1 - l.x0) * l.sx / static_cast<float>(tw), ry = (l.y1 - l.y0) * l.sy / static_cast<float>(th);
  // A stretch along one axis keeps its resampling blit.
  if (!(std::fabs(rx - ry) <= 0.01f * std::max(rx, ry))) return false;
  // Rounding to steps limits how many copies an animation makes. If kScaleSteps were 16, a scale
  // of 0.52 would become 8/16, and a 200 px texture would be shown 100 px wide.
  const float q = std::round(rx * kScaleSteps) / kScaleSteps;
  const long w = std::lround(static_cast<float>(tw) * q), h = std::lround(static_cast<float>(th) * q);
  if (w < 1 || h < 1 || w > 4096 || h > 4096) return false;
  // Anchored at the centre, so a pop grows evenly to all sides although its size moves in steps.
  const Vec2 c = l.full.Apply({(l.x0 + l.x1) * 0.5f, (l.y0 + l.y1) * 0.5f});
  l.dst = {SnapEdge(c.x - static_cast<float>(w) * 0.5f), SnapEdge(c.y - static_cast<float>(h) * 0.5f), static_cast<int>(w),
           static_cast<int>(h)};
  l.resized = true;
  return true;
}

// Returns a copy of t at another size or colour, made on the graphics side and cached, or t itself
// when neither changes. Copies of labels go into the sprite cache too; size and tint are added to
// the source key to tell them apart. Null means no copy could be made, and callers then draw t
// directly.
const CachedTexture* Renderer::Resized(const std::string& key, const CachedTexture& t, int w, int h, Color tint) {
  const Uint8 tr = U8(tint.r), tg = U8(tint.g), tb = U8(tint.b), ta = U8(tint.a);
  const bool white = tr == 255 && tg == 255 && tb == 255 && ta == 255;
  if (w == t.w && h == t.h && white) return &t;
  std::string rk = key;
  rk += '@';
  rk += std::to_string(w);
  rk += 'x';
  rk += std::to_string(h);
  if (!white) {
    // The tint is packed at 8 bits a channel, as it is applied, so colours that round alike share
    // a copy.
    rk += '#';
    rk += std::to_string((static_cast<uint32_t>(ta) << 24) | (tr << 16) | (tg << 8) | tb);
  }
  if (const CachedTexture* c = sprites_.Find(rk)) return c;
  SDL_Texture* tex = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!tex) return nullptr;
  ++stats_.copiesMade;
  // Saved because drawing may already go to a texture rather than the window; the earlier target
  // is put back below.
  SDL_Texture* was = SDL_GetRenderTarget(r_);
  if (SDL_SetRenderTarget(r_, tex) != 0) {
    SDL_DestroyTexture(tex);
    return nullptr;
  }
  // Every channel resampled as it is, alpha too; the target's clip and viewport come back
  // with it.
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
  SDL_RenderClear(r_);
  // The tint goes into the copy: a plain blend of it is about twice as fast as a modulated one.
  SDL_SetTextureColorMod(t.texture, tr, tg, tb);
  SDL_SetTextureAlphaMod(t.texture, ta);
  // These settings stay on the source texture, so each drawing path sets its own before copying
  // from it.
  SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(r_, t.texture, nullptr, nullptr);
  SDL_SetRenderTarget(r_, was);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  CachedTexture ct;
  ct.texture = tex;
  ct.w = w, ct.h = h;
  ct.opaque = t.opaque && ta == 255;
  // The opaque core shrinks by the filter's reach, so no resampled edge counts as opaque.
  if (ta == 255 && t.coreX1 > t.coreX0 && t.coreY1 > t.coreY0) {
    const float ax = static_cast<float>(w) / static_cast<float>(t.w), ay = static_cast<float>(h) / static_cast<float>(t.h);
    // Halving a 100 px texture with a core from 10 to 90 gives a reach of 3, and the core becomes
    // 5 + 3 = 8 to 45 - 3 = 42.
    const int reach = 2 + static_cast<int>(std::ceil(std::max(ax, ay)));
    ct.coreX0 = static_cast<int>(std::ceil(static_cast<float>(t.coreX0) * ax)) + reach;
    ct.coreY0 = static_cast<int>(std::ceil(static_cast<float>(t.coreY0) * ay)) + reach;
    ct.coreX1 = static_cast<int>(std::floor(static_cast<float>(t.coreX1) * ax)) - reach;
    ct.coreY1 = static_cast<int>(std::floor(static_cast<float>(t.coreY1) * ay)) - reach;
    // A core used up by the margin is zeroed, which later copies read as having none.
    if (ct.coreX1 <= ct.coreX0 || ct.coreY1 <= ct.coreY0) ct.coreX0 = ct.coreY0 = ct.coreX1 = ct.coreY1 = 0;
  }
  return sprites_.Put(rk, ct);
}

// Draws an item from its resized copy into the whole-pixel rect LayOutResized chose, making the
// copy if needed.
void Renderer::CopyResized(const std::string& key, const CachedTexture& t, const Laid& l, const DrawItem& item) {
  const Color c = item.color, tint = LastingTint(item);
  const CachedTexture* r = Resized(key, t, l.dst.w, l.dst.h, tint);
  if (!r) {
    // No copy to be had: t stretched into the same pixels.
    ++stats_.resampled;
    SDL_SetTextureColorMod(t.texture, U8(c.r), U8(c.g), U8(c.b));
    SDL_SetTextureAlphaMod(t.texture, U8(c.a));
    SDL_SetTextureBlendMode(t.texture, t.opaque && c.a >= 0.999f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(r_, t.texture, nullptr, &l.dst);
    return;
  }
  // The copy carries the colour, all but a fade's alpha.
  SDL_Texture* tex = r->texture;
  // The two alphas differ only when LastingTint left a fade out of the copy. A colour alpha of 0.2
  // against a tint of 1 is applied here; equal alphas are in the copy already, so fade is 1.
  const float fade = tint.a < c.a - 1e-4f || tint.a > c.a + 1e-4f ? c.a : 1.f;
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, U8(fade));
  const SDL_Rect& d = l.dst;
  // With a fade or without a core there is nothing to gain from splitting, so the copy goes out in
  // one piece.
  if (r->opaque || fade < 0.999f || r->coreX1 <= r->coreX0) {
    SDL_SetTextureBlendMode(tex, r->opaque && fade >= 0.999f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(r_, tex, nullptr, &d);
    return;
  }
  // The opaque core as a plain copy, the four strips around it blended.
  auto piece = [&](int x0, int y0, int x1, int y1, bool blend) {
    if (x1 <= x0 || y1 <= y0) return;
    SDL_SetTextureBlendMode(tex, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    const SDL_Rect src{x0, y0, x1 - x0, y1 - y0}, to{d.x + x0, d.y + y0, x1 - x0, y1 - y0};
    SDL_RenderCopy(r_, tex, &src, &to);
  };
  piece(0, 0, r->w, r->coreY0, true);
  piece(0, r->coreY1, r->w, r->h, true);
  piece(0, r->coreY0, r->coreX0, r->coreY1, true);
  piece(r->coreX1, r->coreY0, r->w, r->coreY1, true);
  piece(r->coreX0, r->coreY0, r->coreX1, r->coreY1, false);
}

}  // namespace backends::sdl

namespace backends::sdl {

const CachedTexture* Renderer::PaintSliced(const std::string& key, const std::string& name, float fill, const Laid& l) {
  const int pw = l.pw, ph = l.ph, cap = l.capPx, tw = 2 * cap + kTileW;
  // Texture columns -> picture columns: the left cap, a tile from the middle, the right cap.
  const int tileX = (pw - kTileW) / 2;
  struct Piece {
    int from, to, x;  // texture columns [from, to) show picture columns from x
  } pieces[3] = {{0, cap, 0}, {cap, cap + kTileW, tileX}, {cap + kTileW, tw, pw - cap}};
  const float ax = pw / (l.x1 - l.x0), ay = ph / (l.y1 - l.y0);
  const int band = std::clamp(kBandPixels / tw, 1, ph);
  std::vector<uint32_t>& argb = argb_;
  argb.resize(static_cast<size_t>(tw) * static_cast<size_t>(band));
  std::vector<uint8_t> rowOpaque(static_cast<size_t>(ph), 1);  // every tile pixel of the row opaque
  SDL_Texture* tex = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, tw, ph);
  if (!tex) return nullptr;
  for (int y0 = 0; y0 < ph; y0 += band) {
    const int rows = std::min(band, ph - y0);
    for (const Piece& pc : pieces) {
      const int w = pc.to - pc.from;
      art::RasterCanvas& canvas = band_;
      canvas.Reset(w, rows);
      canvas.SetTransform({ax, 0, 0, -ay, -l.x0 * ax - static_cast<float>(pc.x), l.y1 * ay - static_cast<float>(y0)});
      art::Skin::Paint(canvas, name, {l.x0, l.y0, l.x1, l.y1}, Color::White(), fill);
      canvas.ToARGB(argb.data() + pc.from, tw);
    }
    // The middle must repeat: every tile column and both caps' inner columns alike.
    for (int y = 0; y < rows; ++y) {
      const uint32_t* row = argb.data() + static_cast<size_t>(y) * static_cast<size_t>(tw);
      const uint32_t v = row[cap];
      bool same = row[cap - 1] == v && row[cap + kTileW] == v;
      for (int x = cap; same && x < cap + kTileW; ++x) same = row[x] == v;
      if (!same) {
        SDL_DestroyTexture(tex);
        return nullptr;
      }
      rowOpaque[static_cast<size_t>(y0 + y)] = (v >> 24) == 255;
    }
    const SDL_Rect rc{0, y0, tw, rows};
    SDL_UpdateTexture(tex, &rc, argb.data(), tw * 4);
  }
  CachedTexture ct;
  ct.texture = tex;
  ct.w = pw, ct.h = ph, ct.capW = cap, ct.tileW = kTileW;
  // The longest run of opaque rows around the middle: the tiles there need no blending.
  int cy = ph / 2, oy0 = cy, oy1 = cy;
  if (rowOpaque[static_cast<size_t>(cy)]) {
    while (oy0 > 0 && rowOpaque[static_cast<size_t>(oy0 - 1)]) --oy0;
    oy1 = cy + 1;
    while (oy1 < ph && rowOpaque[static_cast<size_t>(oy1)]) ++oy1;
  }
  ct.tileOpaqueY0 = oy0, ct.tileOpaqueY1 = oy1;
  // An opaque box of the picture as a whole: the middle columns of those rows.
  if (oy1 > oy0) ct.coreX0 = cap, ct.coreX1 = pw - cap, ct.coreY0 = oy0, ct.coreY1 = oy1;
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
  return sprites_.Put(key, ct);
}

// Puts a sliced picture together at dst from its caps and repeated tiles. Blit has set the colour
// and alpha on the texture before calling; only the blend mode changes from piece to piece.
void Renderer::BlitSliced(const CachedTexture& t, const SDL_Rect& dst, Color c) {
  SDL_Texture* tex = t.texture;
  const bool solid = c.a >= 0.999f;
  auto copy = [&](int sx, int sy, int w, int h, int dx, int dy, bool blend) {
    if (w <= 0 || h <= 0) return;
    SDL_SetTextureBlendMode(tex, blend || !solid ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_Rect src{sx, sy, w, h}, to{dx, dy, w, h};
    SDL_RenderCopy(r_, tex, &src, &to);
  };
  copy(0, 0, t.capW, t.h, dst.x, dst.y, true);
  // The right cap is stored after the tile and placed against the picture's right edge.
  copy(t.capW + t.tileW, 0, t.capW, t.h, dst.x + t.w - t.capW, dst.y, true);
  const int y0 = t.tileOpaqueY0, y1 = t.tileOpaqueY1;
  for (int x = t.capW; x < t.w - t.capW; x += t.tileW) {
    // The last tile is cut to what is left: with 16 px tiles, a 518 px middle takes 32 whole ones
    // and 6 px of another.
    const int w = std::min(t.tileW, t.w - t.capW - x);
    copy(t.capW, 0, w, y0, dst.x + x, dst.y, true);
    // The opaque rows are the bulk of a wide panel and go out as plain copies, unless the item is
    // translucent.
    copy(t.capW, y0, w, y1 - y0, dst.x + x, dst.y + y0, false);
    copy(t.capW, y1, w, t.h - y1, dst.x + x, dst.y + y1, true);
  }
}

}  // namespace backends::sdl
