#include "backends/sdl/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <memory>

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

bool SaveScreenshotPng(const World& world, const std::string& path, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  Vec2 sz = world.screenSize();
  int w = std::clamp(static_cast<int>(sz.x), 1, 8192), h = std::clamp(static_cast<int>(sz.y), 1, 8192);
  SoftwareTarget t;
  // XRGB so text blending does not eat the destination alpha.
  t.surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_XRGB8888);
  if (!t.surface) return fail(std::string("cannot make a surface: ") + SDL_GetError());
  t.renderer = SDL_CreateSoftwareRenderer(t.surface);
  if (!t.renderer) return fail(std::string("cannot make a software renderer: ") + SDL_GetError());
  // Cached textures belong to the SDL renderer that made them, so each shot has its own.
  Renderer renderer(t.renderer);
  renderer.Render(world.CollectDrawList());
  SDL_RenderPresent(t.renderer);
  if (IMG_SavePNG(t.surface, path.c_str()) != 0) return fail(std::string("cannot write PNG: ") + IMG_GetError());
  return true;
}

}  // namespace backends::sdl
