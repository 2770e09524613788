#include "backends/sdl/FramePainter.h"

#include <cstring>
#include <utility>

namespace backends::sdl {

using namespace engine;
namespace {

bool Empty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

void Unite(SDL_Rect& into, const SDL_Rect& r) {
  if (Empty(r)) return;
  if (Empty(into)) {
    into = r;
    return;
  }
  SDL_UnionRect(&into, &r, &into);
}

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

template <class T>
bool Bits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

void FramePainter::Take(Shot& s, const DrawItem& item, const DrawList& list, const Renderer::Placement& placed) {
  s.id = item.image ? static_cast<const void*>(item.image)
         : item.label ? static_cast<const void*>(item.label) : static_cast<const void*>(item.node);
  s.kind = item.kind;
  s.toWorld = item.toWorld;
  s.rectMin = item.rectMin;
  s.rectMax = item.rectMax;
  s.color = item.color;
  s.clipped = item.clip >= 0 && item.clip < static_cast<int>(list.clips.size());
  s.clip = s.clipped ? list.clips[static_cast<size_t>(item.clip)] : ClipRect{};
  s.image = item.image != nullptr;
  s.label = item.label != nullptr;
  if (item.image) {
    s.sprite = item.image->sprite;
    s.fill = item.image->fillAmount;
  } else {
    s.sprite.clear();
    s.fill = 1;
  }
  if (const Label* l = item.label) {
    s.text = l->text;
    s.fontSize = l->fontSize;
    s.minFontSize = l->minFontSize;
    s.align = l->align;
    s.valign = l->valign;
    s.flags = (l->bold ? 1 : 0) | (l->wrap ? 2 : 0) | (l->shrinkToFit ? 4 : 0);
  } else {
    s.text.clear();
    s.fontSize = s.minFontSize = 0;
    s.flags = 0;
  }
  s.placed = placed;
}

bool FramePainter::Same(const Shot& a, const Shot& b) {
  return a.kind == b.kind && Bits(a.toWorld, b.toWorld) && a.rectMin == b.rectMin && a.rectMax == b.rectMax &&
         a.color == b.color && a.clipped == b.clipped && Bits(a.clip, b.clip) && a.image == b.image &&
         a.label == b.label && a.sprite == b.sprite && a.fill == b.fill && a.text == b.text &&
         a.fontSize == b.fontSize && a.minFontSize == b.minFontSize && a.align == b.align && a.valign == b.valign &&
         a.flags == b.flags && Bits(a.placed.bounds, b.placed.bounds) && a.placed.cuttable == b.placed.cuttable &&
         a.placed.scale == b.placed.scale;
}

const std::vector<SDL_Rect>& FramePainter::Paint(const DrawList& list, bool whole) {
  r_.Prepare(list);
  const int W = r_.width(), H = r_.height();
  const auto& placed = r_.placements();
  const size_t n = list.items.size();
  next_.resize(n);
  for (size_t i = 0; i < n; ++i) Take(next_[i], list.items[i], list, placed[i]);

  bool all = whole || !valid_ || W != w_ || H != h_ || !(list.canvasSize == canvas_) ||
             !(list.background == background_) || r_.textReset();
  const SDL_Rect target{0, 0, W, H};
  // Changes far apart (a label at the top, a tile sliding below) are repainted as separate
  // regions rather than one box spanning both.
  std::vector<SDL_Rect> regions;
  if (!all) {
    // Old and new places of every changed item: what was there must go, what is new must come.
    auto add = [&](const SDL_Rect& b) {
      SDL_Rect r;
      if (!Empty(b) && SDL_IntersectRect(&b, &target, &r)) regions.push_back(r);
    };
    // Items kept unchanged and in the same order as last frame show the same pixels; every
    // other one (new, gone, changed or moved in the order) is repainted where it was and is.
    // Items come and go (a flying text, a merged tile) without a whole repaint.
    lastAt_.clear();
    for (size_t j = 0; j < last_.size(); ++j) lastAt_.try_emplace(last_[j].id, j);
    kept_.assign(last_.size(), 0);
    size_t after = 0;  // a kept item must come after the one kept before it
    for (size_t i = 0; i < n; ++i) {
      const size_t j = i < last_.size() && last_[i].id == next_[i].id ? i : [&] {
        auto it = lastAt_.find(next_[i].id);
        return it == lastAt_.end() ? last_.size() : it->second;
      }();
      if (j < last_.size() && j >= after && Same(next_[i], last_[j])) {
        kept_[j] = 1;
        after = j + 1;
      } else {
        add(next_[i].placed.bounds);
      }
    }
    for (size_t j = 0; j < last_.size(); ++j)
      if (!kept_[j]) add(last_[j].placed.bounds);
    // A resampled blit gives other pixels when a region cuts it: take it in whole. Regions
    // that touch become one, so no pixel is painted twice with blending.
    for (bool grew = !regions.empty(); grew;) {
      grew = false;
      for (size_t a = 0; a < regions.size(); ++a)
        for (size_t b = a + 1; b < regions.size();) {
          SDL_Rect near = regions[a];
          near.x -= kRegionGap, near.y -= kRegionGap, near.w += 2 * kRegionGap, near.h += 2 * kRegionGap;
          if (SDL_HasIntersection(&near, &regions[b])) {
            Unite(regions[a], regions[b]);
            regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(b));
            grew = true;
          } else {
            ++b;
          }
        }
      for (size_t i = 0; i < n; ++i) {
        const SDL_Rect& b = placed[i].bounds;
        if (placed[i].cuttable || Empty(b)) continue;
        for (SDL_Rect& region : regions)
          if (SDL_HasIntersection(&b, &region) && !Contains(region, b)) {
            Unite(region, b);
            grew = true;
          }
      }
    }
    double area = 0;
    for (SDL_Rect& r : regions) {
      if (!SDL_IntersectRect(&r, &target, &r)) r = {0, 0, 0, 0};
      area += static_cast<double>(r.w) * r.h;
    }
    std::erase_if(regions, Empty);
    all = area > kMaxPartialShare * static_cast<double>(W) * H;
  }
  rects_.clear();
  if (all) {
    r_.Draw(nullptr);
    rects_.push_back(target);
  } else {
    for (const SDL_Rect& region : regions) {
      r_.Draw(&region);
      rects_.push_back(region);
    }
  }
  partial_ = !all && !rects_.empty();
  std::swap(last_, next_);
  canvas_ = list.canvasSize;
  background_ = list.background;
  w_ = W, h_ = H;
  valid_ = true;
  return rects_;
}

}  // namespace backends::sdl
