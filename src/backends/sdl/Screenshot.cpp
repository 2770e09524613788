#include "backends/sdl/Screenshot.h"

#include <SDL.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "backends/sdl/Renderer.h"

namespace backends::sdl {

using namespace engine;
namespace {

struct SoftwareTarget {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  ~SoftwareTarget() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
};

}  // namespace

bool RenderPixels(const DrawList& list, int w, int h, std::vector<uint32_t>& pixels, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  SoftwareTarget t;
  // XRGB so text blending does not eat the destination alpha.
  t.surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_XRGB8888);
  if (!t.surface) return fail(std::string("cannot make a surface: ") + SDL_GetError());
  t.renderer = SDL_CreateSoftwareRenderer(t.surface);
  if (!t.renderer) return fail(std::string("cannot make a software renderer: ") + SDL_GetError());
  // Cached textures belong to the SDL renderer that made them, so each picture has its own.
  Renderer renderer(t.renderer);
  renderer.Render(list);
  SDL_RenderPresent(t.renderer);
  pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(t.surface->pixels) + y * t.surface->pitch);
    for (int x = 0; x < w; ++x) pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = row[x] & 0xFFFFFFu;
  }
  return true;
}

bool SaveScreenshotPng(const World& world, const std::string& path, std::string* error) {
  Vec2 sz = world.screenSize();
  int w = std::clamp(static_cast<int>(sz.x), 1, 8192), h = std::clamp(static_cast<int>(sz.y), 1, 8192);
  std::vector<uint32_t> pixels;
  if (!RenderPixels(world.CollectDrawList(), w, h, pixels, error)) return false;
  // Rows as RGB bytes for the PNG writer.
  std::vector<unsigned char> rgb(pixels.size() * 3);
  for (size_t i = 0; i < pixels.size(); ++i) {
    rgb[i * 3] = static_cast<unsigned char>(pixels[i] >> 16);
    rgb[i * 3 + 1] = static_cast<unsigned char>(pixels[i] >> 8);
    rgb[i * 3 + 2] = static_cast<unsigned char>(pixels[i]);
  }
  if (!stbi_write_png(path.c_str(), w, h, 3, rgb.data(), w * 3)) {
    if (error) *error = "cannot write PNG " + path;
    return false;
  }
  return true;
}

}  // namespace backends::sdl
