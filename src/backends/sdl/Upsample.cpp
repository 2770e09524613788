#include "backends/sdl/Upsample.h"

#include <algorithm>
#include <cstring>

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

// Plain byte loops the compiler vectorizes (this file is built with -O3): a * (256 - f) + b * f
// never passes 65535, so 16-bit lanes hold it.
// out[i] = a[i] + (b[i] - a[i]) * f / 256 for each byte.
void LerpBytes(const uint8_t* __restrict a, const uint8_t* __restrict b, uint16_t f, uint8_t* __restrict out, size_t n) {
  const uint16_t g = static_cast<uint16_t>(256 - f);
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(static_cast<uint16_t>(a[i] * g + b[i] * f) >> 8);
}

// The same with a weight for each byte.
void LerpBytes(const uint8_t* __restrict a, const uint8_t* __restrict b, const uint16_t* __restrict f,
               uint8_t* __restrict out, size_t n) {
  for (size_t i = 0; i < n; ++i)
    out[i] = static_cast<uint8_t>(static_cast<uint16_t>(a[i] * (256 - f[i]) + b[i] * f[i]) >> 8);
}

}  // namespace

void Upsample(const SmallPicture& src, int fullW, int fullH, int x, int y, int w, int h, uint32_t* out, int outPitch,
              UpsampleScratch& scratch) {
  if (!src.argb || src.w <= 0 || src.h <= 0 || fullW <= 0 || fullH <= 0 || w <= 0 || h <= 0) return;
  auto& taps = scratch.taps;
  if (scratch.of != src.argb || scratch.ofW != src.w || scratch.ofH != src.h || scratch.ofFullW != fullW ||
      scratch.ofX != x || scratch.ofWidth != w) {
    scratch.of = src.argb, scratch.ofW = src.w, scratch.ofH = src.h, scratch.ofFullW = fullW, scratch.ofX = x, scratch.ofWidth = w;
    scratch.wideRow[0] = scratch.wideRow[1] = -1;
    taps.resize(static_cast<size_t>(w));
    scratch.weights.resize(static_cast<size_t>(w) * 4);
    for (int col = 0; col < w; ++col) {
      const Tap t = TapOf(std::clamp(x + col, 0, fullW - 1), fullW, src.w);
      taps[static_cast<size_t>(col)] = t;
      for (size_t k = 0; k < 4; ++k) scratch.weights[static_cast<size_t>(col) * 4 + k] = static_cast<uint16_t>(t.f);
    }
    scratch.left.resize(static_cast<size_t>(w));
    scratch.right.resize(static_cast<size_t>(w));
  }
  // A row of the small picture widened to the box once, then each output row blended
  // between two of them with one weight: both inner loops are plain bytes.
  // `keep`: the row that must stay (the other one of this output row, or the next one).
  auto wide = [&](int j, int keep) -> const uint32_t* {
    for (int k = 0; k < 2; ++k)
      if (scratch.wideRow[k] == j) return scratch.wide[k].data();
    const int k = scratch.wideRow[0] == keep ? 1 : 0;
    auto& row = scratch.wide[k];
    row.resize(static_cast<size_t>(w));
    const uint32_t* s = src.argb + static_cast<size_t>(j) * static_cast<size_t>(src.w);
    for (size_t col = 0; col < taps.size(); ++col) scratch.left[col] = s[taps[col].i0], scratch.right[col] = s[taps[col].i1];
    LerpBytes(reinterpret_cast<const uint8_t*>(scratch.left.data()), reinterpret_cast<const uint8_t*>(scratch.right.data()),
              scratch.weights.data(), reinterpret_cast<uint8_t*>(row.data()), row.size() * 4);
    scratch.wideRow[k] = j;
    return row.data();
  };
  for (int r = 0; r < h; ++r) {
    const Tap ty = TapOf(std::clamp(y + r, 0, fullH - 1), fullH, src.h);
    uint32_t* o = out + static_cast<size_t>(r) * static_cast<size_t>(outPitch);
    const uint32_t* a = wide(ty.i0, ty.i1);
    if (ty.f == 0) {
      std::memcpy(o, a, static_cast<size_t>(w) * 4);
      continue;
    }
    const uint32_t* b = wide(ty.i1, ty.i0);
    LerpBytes(reinterpret_cast<const uint8_t*>(a), reinterpret_cast<const uint8_t*>(b), static_cast<uint16_t>(ty.f), reinterpret_cast<uint8_t*>(o),
              static_cast<size_t>(w) * 4);
  }
}

}  // namespace backends::sdl
