// The first frame that shows a hostile text: a house-ad name of one endless word in the hub's
// name label, and an update announcement of endless words in the dialog's tips label, drawn
// by the desktop renderer from an empty text cache (each frame lays the text out anew).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <string>

#include "backends/sdl/Renderer.h"
#include "engine/Presentation.h"
#include "engine/World.h"
#include "ui/Kit.h"

namespace {

constexpr int kW = 1080, kH = 1920;

std::string Word(size_t length) {
  std::string s;
  s.reserve(length);
  for (size_t i = 0; i < length; ++i) s += static_cast<char>('a' + i % 26);
  return s;
}

std::string Words(size_t length) {
  std::string s;
  s.reserve(length);
  for (size_t i = 0; i < length; ++i) s += i % 7 == 6 ? ' ' : static_cast<char>('a' + i % 26);
  return s;
}

// `box` and `size` as the hub's house-ad name label or the update dialog's tips label.
void FirstFrame(benchmark::State& state, const std::string& text, engine::Vec2 box, float size) {
  engine::World w;
  w.SetScreenSize(kW, kH);
  kit::Label(w.CreateNode("root"), "label", {.size = box}, text, {.size = size});
  w.Step(1 / 60.f);
  const auto list = w.CollectDrawList();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_XRGB8888);
  SDL_Renderer* target = SDL_CreateSoftwareRenderer(surface);
  for (auto _ : state) {
    backends::sdl::Renderer r(target);
    r.Render(list);
    benchmark::ClobberMemory();
  }
  SDL_DestroyRenderer(target);
  SDL_FreeSurface(surface);
  state.counters["letters"] = static_cast<double>(text.size());
}

void BM_FirstFrameHouseAdName(benchmark::State& state) {
  FirstFrame(state, Word(static_cast<size_t>(state.range(0))), {220, 56}, 36);
}
BENCHMARK(BM_FirstFrameHouseAdName)->Arg(2000)->Arg(50000)->Arg(900000)->Unit(benchmark::kMillisecond);

void BM_FirstFrameUpdateAnnouncement(benchmark::State& state) {
  FirstFrame(state, Words(static_cast<size_t>(state.range(0))), {800, 380}, 44);
}
BENCHMARK(BM_FirstFrameUpdateAnnouncement)->Arg(2000)->Arg(50000)->Arg(900000)->Unit(benchmark::kMillisecond);

// What an ordinary name costs, for comparison.
void BM_FirstFrameShortName(benchmark::State& state) { FirstFrame(state, "Block Party", {220, 56}, 36); }
BENCHMARK(BM_FirstFrameShortName)->Unit(benchmark::kMillisecond);

}  // namespace
