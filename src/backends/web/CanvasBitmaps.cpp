// Run-time pictures in the Canvas renderer: a downloaded icon or a playing video that the page
// keeps itself (web/media.js) is drawn straight from there; RGBA pictures are uploaded once
// per version, as sprites are.
#include <emscripten/emscripten.h>

#include <cstring>
#include <functional>
#include <string>

#include "backends/web/CanvasRenderer.h"
#include "engine/Bitmaps.h"
#include "engine/Presentation.h"

EM_JS(void, pp_media_draw, (int id, float a, float b, float c, float d, float e, float f, float alpha),
      { Module.ppMedia.draw(id, a, b, c, d, e, f, alpha); });
EM_JS(void, pp_bitmap_rows, (int id, const uint8_t* rgba, int w, int h),
      { Module.ppGfx.imageRows(id, rgba, w, h, 0, h, w, h); });

namespace backends::web {

void CanvasRenderer::DrawBitmap(const DrawItem& item, const Affine& full, int clip) {
  const Bitmap* b = Bitmaps::FromSprite(item.image->sprite);
  if (!b || b->width <= 0 || b->height <= 0) return;  // gone: nothing to show
  const float x0 = item.rectMin.x, y0 = item.rectMin.y, x1 = item.rectMax.x, y1 = item.rectMax.y;
  Affine m;
  int id = 0;
  if (b->external) {
    // The page draws it onto the unit square, y down; that square onto the local rect.
    m = full * Affine{x1 - x0, 0, 0, -(y1 - y0), x0, y1};
    id = b->external->id;
  } else {
    const size_t bytes = static_cast<size_t>(b->width) * static_cast<size_t>(b->height) * 4;
    if (b->rgba.size() != bytes) return;
    if (auto it = sprites_.find(item.image->sprite); it != sprites_.end()) {
      id = it->second;
    } else {
      id = nextId_++;
      ++stats_.spritesPainted;
      pp_bitmap_rows(id, b->rgba.data(), b->width, b->height);
      sprites_.emplace(item.image->sprite, id);
    }
    m = full * Affine{(x1 - x0) / static_cast<float>(b->width), 0, 0, -(y1 - y0) / static_cast<float>(b->height), x0, y1};
  }
  Op& op = ops_.emplace_back();
  op.kind = b->external ? Op::Kind::Picture : Op::Kind::Image;
  op.id = id;
  op.clip = clip;
  // The sprite names the picture's version: a new frame of a video is a new call.
  op.version = std::hash<std::string>{}(item.image->sprite);
  const float mm[6] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
  std::memcpy(op.m, mm, sizeof mm);
  op.p[0] = item.color.a;
  Bound(op, full, x0, y0, x1, y1);
}

void CanvasRenderer::IssuePicture(const Op& op) {
  pp_media_draw(op.id, op.m[0], op.m[1], op.m[2], op.m[3], op.m[4], op.m[5], op.p[0]);
}

}  // namespace backends::web
