#include "art/AppIcon.h"

#include "art/RasterCanvas.h"
#include "art/Skin.h"
#include "art/SpriteNames.h"

namespace art {

std::vector<uint32_t> PaintAppIcon(int size, float badge) {
  const float s = static_cast<float>(size);
  RasterCanvas canvas(size, size);
  canvas.SetTransform({1, 0, 0, -1, 0, s});  // local units y up, as the engine draws
  Skin::Paint(canvas, sprite::kHubBackground, {0, 0, s, s}, {1, 1, 1, 1});
  // The logo's badge fills the upper 64 % of its rect, the title (not drawn here) the rest.
  const float h = s * badge / 0.64f, top = s / 2 + 0.32f * h;
  Skin::Paint(canvas, sprite::kLoadingLogo, {s / 2 - h / 2, top - h, s / 2 + h / 2, top}, {1, 1, 1, 1});
  std::vector<uint32_t> argb(static_cast<size_t>(size) * static_cast<size_t>(size));
  canvas.ToARGB(argb.data(), size);
  for (uint32_t& p : argb) p |= 0xFF000000u;  // the sky is opaque everywhere
  return argb;
}

}  // namespace art
