// Drawing costs with the software renderer at phone resolution, sound synthesis, and the
// per-frame cost of an idle window (step, draw list, fingerprint, a timer tick's repaint).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "art/Gallery.h"
#include "art/Sounds.h"
#include "art/SpriteNames.h"
#include "backends/sdl/FramePainter.h"
#include "backends/sdl/Renderer.h"
#include "backends/sdl/Window.h"
#include "engine/Presentation.h"
#include "engine/World.h"

namespace {

constexpr int kW = 1080, kH = 1920;

// 16 x 30 Minesweeper cells with numbers, flags and a timer, as on the hard board.
// Returns the timer label.
engine::Label* BuildMines(engine::World& w) {
  w.SetScreenSize(kW, kH);
  auto* bg = w.CreateNode("bg");
  bg->size = w.canvasSize();
  bg->AddComponent<engine::Image>(art::sprite::kHubBackground);
  auto* board = w.CreateNode("board");
  board->size = {1060, 1900};
  board->AddComponent<engine::Image>(art::sprite::kMineBoard);
  const int cols = 16, rows = 30;
  const float cell = 62;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      auto* n = w.CreateNode("MineBlockBtn_" + std::to_string(r + 1) + "_" + std::to_string(c + 1), board);
      n->size = {cell, cell};
      n->localPosition = {(c - cols / 2.f + 0.5f) * cell, (r - rows / 2.f + 0.5f) * cell, 0};
      int k = (r * 7 + c * 3) % 11;
      std::string sprite = k < 4 ? art::sprite::kMineCovered : k < 6 ? art::sprite::kMineOpened : art::sprite::MineNumber(k - 5);
      n->AddComponent<engine::Image>(sprite);
      if (k == 0) {
        auto* f = w.CreateNode("flag", n);
        f->size = {cell * 0.7f, cell * 0.7f};
        f->AddComponent<engine::Image>(art::sprite::kFlag);
      }
    }
  auto* t = w.CreateNode("timeText");
  t->size = {400, 100};
  t->localPosition = {0, 900, 0};
  auto* timer = t->AddComponent<engine::Label>("03:25", 64, engine::Color::White());
  w.Step(1 / 60.f);
  return timer;
}

struct Target {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_XRGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  ~Target() {
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
  }
};

void RenderFrames(benchmark::State& state, engine::World& w) {
  Target t;
  backends::sdl::Renderer r(t.r);
  auto list = w.CollectDrawList();
  r.Render(list);  // warm the caches: a static screen is the steady state
  for (auto _ : state) {
    r.Render(list);
    benchmark::ClobberMemory();
  }
  state.counters["items"] = static_cast<double>(list.items.size());
}

void BM_RenderMinesweeper480(benchmark::State& state) {
  engine::World w;
  BuildMines(w);
  RenderFrames(state, w);
}
BENCHMARK(BM_RenderMinesweeper480)->Unit(benchmark::kMillisecond);

void BM_RenderGallery(benchmark::State& state) {
  art::RegisterGalleryScene();
  engine::World w;
  w.SetScreenSize(kW, kH);
  w.LoadScene("Gallery");
  w.Step(1 / 60.f);
  RenderFrames(state, w);
}
BENCHMARK(BM_RenderGallery)->Unit(benchmark::kMillisecond);

// First frame of the hard board: every sprite and text painted from nothing.
void BM_FirstFrameMinesweeper480(benchmark::State& state) {
  engine::World w;
  BuildMines(w);
  auto list = w.CollectDrawList();
  Target t;
  for (auto _ : state) {
    backends::sdl::Renderer r(t.r);
    r.Render(list);
  }
}
BENCHMARK(BM_FirstFrameMinesweeper480)->Unit(benchmark::kMillisecond);

// What an idle window pays per wake-up before deciding nothing needs drawing.
void BM_IdleFrameMinesweeper480(benchmark::State& state) {
  engine::World w;
  BuildMines(w);
  uint64_t h = 0;
  for (auto _ : state) {
    w.Step(1 / 20.f);
    h ^= backends::sdl::HashDrawList(w.CollectDrawList());
  }
  benchmark::DoNotOptimize(h);
}
BENCHMARK(BM_IdleFrameMinesweeper480)->Unit(benchmark::kMicrosecond);

// A timer tick on a still board: the whole frame repainted against only the changed region.
void TimerTicks(benchmark::State& state, bool partial) {
  engine::World w;
  engine::Label* timer = BuildMines(w);
  Target t;
  backends::sdl::Renderer r(t.r);
  backends::sdl::FramePainter painter(r);
  painter.Paint(w.CollectDrawList());
  int second = 0;
  for (auto _ : state) {
    // Each tick lays out its new text, as a clock does: the old one is not kept.
    timer->text = "03:" + std::to_string(10 + second++ % 50);
    auto list = w.CollectDrawList();
    if (partial) benchmark::DoNotOptimize(painter.Paint(list).size());
    else r.Render(list);
  }
}
void BM_TimerTickWholeRepaint480(benchmark::State& state) { TimerTicks(state, false); }
void BM_TimerTickPartialRepaint480(benchmark::State& state) { TimerTicks(state, true); }
BENCHMARK(BM_TimerTickWholeRepaint480)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TimerTickPartialRepaint480)->Unit(benchmark::kMicrosecond);

void BM_SynthesizeAllSounds(benchmark::State& state) {
  for (auto _ : state)
    for (auto name : art::Sounds::Names()) benchmark::DoNotOptimize(art::Sounds::Make(name));
}
BENCHMARK(BM_SynthesizeAllSounds)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The loading screen's first frame at the default 540 x 960 window: its full-screen backdrop
// not painted yet. Arg 0: painted on demand in the frame; arg 1: drafted as the window does
// (rows of its colours now, its bands in later frames' spare time).
void BM_LoadingBackdropFirstFrame540(benchmark::State& state) {
  engine::World w;
  w.SetScreenSize(540, 960);
  auto* bg = w.CreateNode("bg");
  bg->size = w.canvasSize();
  bg->AddComponent<engine::Image>(art::sprite::kLoadingBackground);
  w.Step(1 / 60.f);
  const auto list = w.CollectDrawList();
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_XRGB8888);
  SDL_Renderer* target = SDL_CreateSoftwareRenderer(s);
  for (auto _ : state) {
    state.PauseTiming();
    auto r = std::make_unique<backends::sdl::Renderer>(target);
    r->SetDrafts(state.range(0) == 1);
    state.ResumeTiming();
    r->Render(list);
    state.PauseTiming();
    r.reset();
    state.ResumeTiming();
  }
  SDL_DestroyRenderer(target);
  SDL_FreeSurface(s);
}
BENCHMARK(BM_LoadingBackdropFirstFrame540)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
