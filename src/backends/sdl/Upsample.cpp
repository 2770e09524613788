#include "backends/sdl/Upsample.h"

#include <algorithm>

namespace backends::sdl {
namespace {

// Pixel centres line up: output pixel i sits (i + 0.5) / full of the way along.
using Tap = UpsampleTap;
Tap TapOf(int i, int full, int small) {
  const int64_t u = (static_cast<int64_t>(2 * i + 1) * small * 128) / full - 128;  // 1/256 units
  if (u <= 0) return {0, 0, 0};
  int i0 = static_cast<int>(u >> 8);
  if (i0 >= small - 1) return {small - 1, small - 1, 0};
  return {i0, i0 + 1, static_cast<uint32_t>(u & 255)};
}

// a + (b - a) * f / 256 on all four channels, two at a time.
inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t f) {
  const uint32_t g = 256 - f;
  const uint32_t rb = (((a & 0xFF00FFu) * g + (b & 0xFF00FFu) * f) >> 8) & 0xFF00FFu;
  const uint32_t ag = (((a >> 8) & 0xFF00FFu) * g + ((b >> 8) & 0xFF00FFu) * f) & 0xFF00FF00u;
  return rb | ag;
}

}  // namespace

void Upsample(const SmallPicture& src, int fullW, int fullH, int x, int y, int w, int h, uint32_t* out, int outPitch,
              UpsampleScratch& scratch) {
  if (!src.argb || src.w <= 0 || src.h <= 0 || fullW <= 0 || fullH <= 0 || w <= 0 || h <= 0) return;
  auto& taps = scratch.taps;
  taps.resize(static_cast<size_t>(w));
  for (int col = 0; col < w; ++col) taps[static_cast<size_t>(col)] = TapOf(std::clamp(x + col, 0, fullW - 1), fullW, src.w);
  // The small picture's columns this box reads, blended between two of its rows per output row.
  const int c0 = taps.front().i0, c1 = taps.back().i1;
  for (Tap& t : taps) t.i0 -= c0, t.i1 -= c0;
  auto& line = scratch.row;
  line.resize(static_cast<size_t>(c1 - c0 + 1));
  for (int row = 0; row < h; ++row) {
    const Tap ty = TapOf(std::clamp(y + row, 0, fullH - 1), fullH, src.h);
    const uint32_t* a = src.argb + static_cast<size_t>(ty.i0) * static_cast<size_t>(src.w) + c0;
    const uint32_t* b = src.argb + static_cast<size_t>(ty.i1) * static_cast<size_t>(src.w) + c0;
    for (size_t c = 0; c < line.size(); ++c) line[c] = Lerp(a[c], b[c], ty.f);
    uint32_t* o = out + static_cast<size_t>(row) * static_cast<size_t>(outPitch);
    for (int col = 0; col < w; ++col) {
      const Tap& tx = taps[static_cast<size_t>(col)];
      o[col] = Lerp(line[static_cast<size_t>(tx.i0)], line[static_cast<size_t>(tx.i1)], tx.f);
    }
  }
}

}  // namespace backends::sdl
