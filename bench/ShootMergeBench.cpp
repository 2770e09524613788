// Shoot merge: resolving a shot that sets off a chain of six merges (the rules alone, all its
// timed steps run at once), and writing the saved game after a shot on the SQLite store.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "backends/native/SqliteStore.h"
#include "engine/Log.h"
#include "engine/Store.h"
#include "engine/Random.h"
#include "games/shootmerge/BoardPlay.h"
#include "games/shootmerge/ShootMergeSave.h"

namespace {
namespace fs = std::filesystem;
using namespace shootmerge;

// Column 1 holds 128 64 32 16 8 4 from the top; a shot 4 rises through all of them: 4+4, 8+8 ...
// 128+128, six merges, each a flight or move, a pause, a new picture and a neighbour test.
BoardPlay ChainOfSix(BoardListener* listener, engine::RandomSource& random) {
  BoardPlay play(listener, random);
  std::array<int32_t, kCells> values{};
  const int32_t column[] = {128, 64, 32, 16, 8, 4};
  for (int r = 0; r < 6; ++r) values[static_cast<size_t>(r * kColumns + 1)] = column[r];
  values[0] = 2;
  values[2] = 1024;
  play.Load(values);
  play.Start();
  play.RunUntilIdle();
  play.launcherValue = 4;
  return play;
}

struct Counting : BoardListener {
  int merges = 0;
  void Score(int32_t, Cell) override { ++merges; }
};

void BM_ResolveShotWithChainOfSix(benchmark::State& state) {
  Counting counting;
  engine::RandomSource random(1);
  const BoardPlay ready = ChainOfSix(&counting, random);
  int32_t top = 0;
  int painted = 0, texts = 0;
  for (auto _ : state) {
    state.PauseTiming();
    BoardPlay play = ready;
    counting.merges = 0;
    state.ResumeTiming();
    play.Shoot(1);
    play.RunUntilIdle();
    top = play.grid.at(0, 1).value;
    benchmark::DoNotOptimize(top);
  }
  state.counters["merges"] = counting.merges;
  state.counters["top"] = top;
  state.counters["worst_painted"] = painted;
  state.counters["worst_texts"] = texts;
}
BENCHMARK(BM_ResolveShotWithChainOfSix)->Unit(benchmark::kMicrosecond);

struct TempDir {
  fs::path path;
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "pp-shootmerge-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
};

// What the board controller writes each time a shot has settled: 42 cells, "canContinue",
// score and steps, one durable commit.
void BM_WriteSavedGameSqlite(benchmark::State& state) {
  engine::Log::SetEcho(false);
  TempDir dir;
  auto opened = backends::native::SqliteDatabase::Open(dir.path.string());
  engine::PlayerPrefs::Bind(opened.prefs.get());
  ShootMergeSave::SavedGame g;
  for (int i = 0; i < 30; ++i) g.values[static_cast<size_t>(i)] = 2 << (i % 11);
  int32_t n = 0;
  for (auto _ : state) {
    g.score = ++n;
    g.step = n;
    ShootMergeSave::Save(g);
  }
  engine::PlayerPrefs::Bind(nullptr);
}
BENCHMARK(BM_WriteSavedGameSqlite)->Unit(benchmark::kMicrosecond);

}  // namespace

// ---------------------------------------------------------------- drawing

#include <SDL.h>

#include <ctime>

#include "backends/sdl/FramePainter.h"
#include "backends/sdl/Renderer.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "games/shootmerge/Game6_7.h"
#include "games/shootmerge/ShootMerge.h"
#include "games/shootmerge/ShootMergeScene.h"
#include "ThreadClock.h"

namespace {

using bench::ThreadSeconds;

// The seed whose first draw makes the launcher's tile a 4.
uint64_t SeedForFour() {
  for (uint64_t s = 1;; ++s) {
    engine::Random::InitState(s);
    const int r = engine::Random::Range(0, 40);
    if (r >= 18 && r <= 27) return s;
  }
}

// The whole shoot-merge screen at 1080x1920 with the chain-of-six board continued; every frame
// of the shot that sets it off (flight, six merges with their moves and bursts, the flying
// score texts) stepped and drawn with the software renderer, as the desktop draws (arg 1: only
// the changed region repainted) or repainted whole (arg 0). The time reported is the worst
// frame, in CPU time of this thread: on a shared machine wall time mostly measures the others.
void BM_ShootMergeChainWorstFrame(benchmark::State& state) {
  const bool partial = state.range(0) == 1;
  engine::Log::SetEcho(false);
  static bool registered = false;
  if (!registered) {
    RegisterShootMergeScene();
    registered = true;
  }
  auto prefs = engine::MakeMemoryPrefsStore();
  engine::PlayerPrefs::Bind(prefs.get());
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_XRGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  const uint64_t seed = SeedForFour();
  double worstOverall = 0;
  int frames = 0;
  int32_t top = 0;
  int painted = 0, texts = 0;
  for (auto _ : state) {
    ShootMergeSave::SavedGame g;
    const int32_t column[] = {128, 64, 32, 16, 8, 4};
    for (int r = 0; r < 6; ++r) g.values[static_cast<size_t>(r * kColumns + 1)] = column[r];
    for (int r = 0; r < 5; ++r) g.values[static_cast<size_t>(r * kColumns + 3)] = 2 << r;
    g.values[0] = 2;
    g.values[2] = 1024;
    ShootMergeSave::Save(g);
    engine::Random::InitState(seed);
    engine::World w;
    w.SetScreenSize(1080, 1920);
    w.LoadScene("ShootMerge");
    for (int i = 0; i < 5; ++i) w.Step(1 / 60.f);  // loaded, started, the offer up
    auto* ui = w.FindPath("ShootMergeCanvas")->GetComponent<ShootMerge>();
    ui->OnClickContinueLastTimeBtn();
    // The chain reaches 256; the new-number dialog it would open is a screen of its own.
    ui->hasUnlock128 = ui->hasUnlock256 = true;
    backends::sdl::Renderer r(sdl);
    backends::sdl::FramePainter painter(r);
    auto draw = [&] {
      if (partial)
        benchmark::DoNotOptimize(painter.Paint(w.CollectDrawList()).size());
      else
        r.Render(w.CollectDrawList());
    };
    for (int i = 0; i < 30; ++i) {
      w.Step(1 / 60.f);
      draw();  // warm: the still screen's pictures and texts are cached
    }
    Game6_7* board = ui->gameControlScript;
    if (!board->Shoot(1)) state.SkipWithError("the shot was not taken");
    double worst = 0;
    for (int i = 0; i < 240 && (board->play().Busy() || i < 60); ++i) {
      const double t0 = ThreadSeconds();
      w.Step(1 / 60.f);
      draw();
      const double took = ThreadSeconds() - t0;
      if (took > worst) {
        worst = took;
        painted = r.stats().spritesPainted;
        texts = r.stats().textsRendered;
      }
      ++frames;
    }
    state.SetIterationTime(worst);
    worstOverall = std::max(worstOverall, worst);
    top = board->play().grid.at(0, 1).value;
  }
  state.counters["top"] = top;
  state.counters["worst_painted"] = painted;
  state.counters["worst_texts"] = texts;
  state.counters["worst_ms"] = worstOverall * 1000;
  state.counters["frames"] = frames / static_cast<double>(state.iterations());
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
  engine::PlayerPrefs::Bind(nullptr);
}
BENCHMARK(BM_ShootMergeChainWorstFrame)->Arg(0)->Arg(1)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
