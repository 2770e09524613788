// Run-time pictures in the Canvas renderer: a downloaded icon or a playing video that the page
// keeps itself (web/media.js) is drawn straight from there; RGBA pictures are uploaded once
// per version, as sprites are.
#include <emscripten/emscripten.h>

#include "backends/web/CanvasRenderer.h"
#include "engine/Bitmaps.h"
#include "engine/Presentation.h"

EM_JS(void, pp_media_draw, (int id, float a, float b, float c, float d, float e, float f, float alpha),
      { Module.ppMedia.draw(id, a, b, c, d, e, f, alpha); });
EM_JS(void, pp_bitmap_rows, (int id, const uint8_t* rgba, int w, int h),
      { Module.ppGfx.imageRows(id, rgba, w, h, 0, h, w, h); });
EM_JS(void, pp_bitmap_image, (int id, float a, float b, float c, float d, float e, float f, float alpha),
      { Module.ppGfx.image(id, a, b, c, d, e, f, alpha); });

namespace backends::web {

void CanvasRenderer::DrawBitmap(const DrawItem& item, const Affine& full) {
  const Bitmap* b = Bitmaps::FromSprite(item.image->sprite);
  if (!b || b->width <= 0 || b->height <= 0) return;  // gone: nothing to show
  const float x0 = item.rectMin.x, y0 = item.rectMin.y, x1 = item.rectMax.x, y1 = item.rectMax.y;
  if (b->external) {
    // The page draws it onto the unit square, y down; that square onto the local rect.
    const Affine m = full * Affine{x1 - x0, 0, 0, -(y1 - y0), x0, y1};
    pp_media_draw(b->external->id, m.a, m.b, m.c, m.d, m.tx, m.ty, item.color.a);
    return;
  }
  const size_t bytes = static_cast<size_t>(b->width) * static_cast<size_t>(b->height) * 4;
  if (b->rgba.size() != bytes) return;
  int id = 0;
  if (auto it = sprites_.find(item.image->sprite); it != sprites_.end()) {
    id = it->second;
  } else {
    id = nextId_++;
    ++stats_.spritesPainted;
    pp_bitmap_rows(id, b->rgba.data(), b->width, b->height);
    sprites_.emplace(item.image->sprite, id);
  }
  const Affine m = full * Affine{(x1 - x0) / static_cast<float>(b->width), 0, 0,
                                 -(y1 - y0) / static_cast<float>(b->height), x0, y1};
  pp_bitmap_image(id, m.a, m.b, m.c, m.d, m.tx, m.ty, item.color.a);
}

}  // namespace backends::web
