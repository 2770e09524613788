#pragma once
// A software surface with its own renderer, read back pixel by pixel: what the renderer
// tests paint on instead of a window.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sdl_test {

struct SoftTarget {
  SDL_Surface* s;
  SDL_Renderer* r;
  SoftTarget(int w, int h)
      : s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_XRGB8888)), r(SDL_CreateSoftwareRenderer(s)) {}
  ~SoftTarget() {
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
  }
  SoftTarget(const SoftTarget&) = delete;
  SoftTarget& operator=(const SoftTarget&) = delete;

  uint32_t At(int x, int y) const { return static_cast<const uint32_t*>(s->pixels)[y * s->pitch / 4 + x] & 0xFFFFFF; }
  int DifferentPixels(const SoftTarget& o) const {
    int n = 0;
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x) n += At(x, y) != o.At(x, y);
    return n;
  }
  std::vector<uint8_t> Pixels() const {
    const auto* p = static_cast<const uint8_t*>(s->pixels);
    return {p, p + static_cast<size_t>(s->pitch) * static_cast<size_t>(s->h)};
  }
};

}  // namespace sdl_test
