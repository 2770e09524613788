// The start-up paint work of the desktop window: every picture of the loading screen, the hub
// and the screens painted ahead from there (the Minesweeper chooser and boards), painted by a
// fresh renderer on a software target. "faults" counts the minor page faults of one start-up:
// what fresh big buffers cost besides their zeroing.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "BenchHost.h"
#include <malloc.h>
#include <sys/resource.h>

#include <memory>

#include "app/AppHost.h"
#include "app/NextScreens.h"
#include "backends/headless/Doubles.h"
#include "backends/sdl/Renderer.h"
#include "core/GameData.h"
#include "core/Keys.h"
#include "engine/Localization.h"
#include "engine/ScenePreview.h"
#include "engine/Store.h"
#include "engine/World.h"
#include "hub/HubScenes.h"

namespace {

long MinorFaults() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_minflt;
}

void BM_StartupPaintWork(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = width * 16 / 9;
  // The heap as the desktop player sets it up (app/Desktop.cpp): big blocks are mapped.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
  app::AppHost host;
  PrepareHost(host, width, height);
  engine::World& w = host.world();
  host.OpenStores();
  engine::PlayerPrefs::SetInt(Keys::PassPrivacy, 1);
  if (!host.Launch()) {
    state.SkipWithError("no launch");
    return;
  }
  for (int i = 0; i < 1200 && w.sceneName() != hub::kHomeScene; ++i) w.Step(1 / 60.f);
  w.Step(1 / 60.f);
  // The loading screen and the hub as they first show; the rest as the window meets them.
  engine::ScenePreview loading(w, hub::kLoadingScene), home(w, hub::kHomeScene);

  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_XRGB8888);
  SDL_Renderer* target = SDL_CreateSoftwareRenderer(s);
  long faults = 0;
  int screens = 0;
  for (auto _ : state) {
    const long before = MinorFaults();
    backends::sdl::Renderer r(target);
    r.SetDrafts(true);
    auto paint = [&](const engine::DrawList& l) {
      while (!r.PaintAhead(l, 1.0)) {
      }
      ++screens;
    };
    screens = 0;
    paint(loading.drawList());
    paint(home.drawList());
    app::NextScreens next(w);
    for (const engine::DrawList* l = next.Next(false); l; l = next.Next(true)) paint(*l);
    while (r.painting()) r.ContinuePainting(1.0);
    faults = MinorFaults() - before;
  }
  state.counters["screens"] = static_cast<double>(screens);
  state.counters["faults"] = static_cast<double>(faults);
  SDL_DestroyRenderer(target);
  SDL_FreeSurface(s);
}
BENCHMARK(BM_StartupPaintWork)->Arg(540)->Arg(1080)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
