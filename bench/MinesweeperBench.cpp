// The two heavy moments of Minesweeper: opening the Hard screen (480 cells created, each
// writing its key) and the first touch of a Hard game (99 mines placed and saved, the floods
// started). Arg 0 runs on the in-memory store, arg 1 on the SQLite store in a temporary folder.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "art/SpriteNames.h"
#include "backends/native/SqliteStore.h"
#include "backends/sdl/FramePainter.h"
#include "backends/sdl/Renderer.h"
#include "engine/Presentation.h"
#include "core/GameData.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/ScenePreview.h"
#include "engine/Store.h"
#include "engine/World.h"
#include "games/minesweeper/BtnMapControl.h"
#include "games/minesweeper/MineBlockBtn.h"
#include "games/minesweeper/MinesLevelScene.h"
#include "games/minesweeper/UIcontrol.h"

namespace {
namespace fs = std::filesystem;
constexpr float kDt = 1.f / 60;

// The stores of one run, in memory or in a fresh database folder removed afterwards.
struct BenchStores {
  fs::path dir;
  std::unique_ptr<engine::IPrefsStore> prefs;
  std::unique_ptr<engine::ISaveFileStore> save;
  explicit BenchStores(bool sqlite) {
    if (sqlite) {
      std::string pattern = (fs::temp_directory_path() / "pp-mines-bench-XXXXXX").string();
      if (mkdtemp(pattern.data())) dir = pattern;
      auto opened = backends::native::SqliteDatabase::Open(dir.string());
      prefs = std::move(opened.prefs);
      save = std::move(opened.saveFile);
    } else {
      prefs = engine::MakeMemoryPrefsStore();
      save = engine::MakeMemorySaveFileStore();
    }
    engine::PlayerPrefs::Bind(prefs.get());
    engine::SaveFile::Bind(save.get());
  }
  ~BenchStores() {
    engine::PlayerPrefs::Bind(nullptr);
    engine::SaveFile::Bind(nullptr);
    prefs.reset();
    save.reset();
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
  }
};

void Setup() {
  static bool done = false;
  if (!done) {
    RegisterMinesLevelScene();
    engine::Scenes::Register("MinesBenchEmpty", [](engine::World&) {});
    done = true;
  }
  engine::Log::SetEcho(false);
  GameData::ResetToDefaults();
  GameData::minesweeperGameMode = 3;
}

double Millis(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

// Load, creation and start of the Hard screen: the two frames it takes.
void BM_OpenHardScreen(benchmark::State& state) {
  Setup();
  BenchStores stores(state.range(0) == 1);
  engine::World w;
  for (auto _ : state) {
    state.PauseTiming();
    w.LoadScene("MinesBenchEmpty");
    w.Step(kDt);
    w.LoadScene("MinesLevel");
    state.ResumeTiming();
    w.Step(kDt);
    w.Step(kDt);
  }
  auto* ui = w.FindPath("MinesCanvas")->GetComponent<UIcontrol>();
  state.counters["cells"] = ui && ui->gameControlScript ? ui->gameControlScript->totalBtnNum : 0;
}
BENCHMARK(BM_OpenHardScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The frame of the first touch, through the real input path (hit test, click, 99 mines placed
// and saved, two floods started), and the worst frame of the flood that follows.
void BM_HardFirstTouchFrame(benchmark::State& state) {
  Setup();
  BenchStores stores(state.range(0) == 1);
  engine::World w;
  // As in the app: the store tidies its file at each scene change.
  w.onSceneLoaded = [&](const std::string&) { stores.prefs->Maintain(); };
  double worstFlood = 0;
  uint64_t seed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    engine::Random::InitState(seed++);
    engine::PlayerPrefs::SetInt("canLoadGame3", 0);  // a new game each time, not the continue dialog
    w.LoadScene("MinesLevel");
    w.Step(kDt);
    w.Step(kDt);
    BtnMapControl* board = w.FindPath("MinesCanvas")->GetComponent<UIcontrol>()->gameControlScript;
    const engine::Vec2 p = w.WorldToScreen(board->View(15, 8)->CellWorldPosition());
    w.QueuePointer({engine::RawPointer::Kind::Down, 0, p});
    w.Step(kDt);
    w.QueuePointer({engine::RawPointer::Kind::Up, 0, p});
    state.ResumeTiming();
    w.Step(kDt);
    state.PauseTiming();
    for (int i = 0; i < 2000 && board->floodsRunning() > 0; ++i) {
      const auto t = std::chrono::steady_clock::now();
      w.Step(kDt);
      worstFlood = std::max(worstFlood, Millis(t));
    }
    state.ResumeTiming();
  }
  state.counters["worst_flood_frame_ms"] = worstFlood;
}
BENCHMARK(BM_HardFirstTouchFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One quiet frame of a Hard game in progress (timer, scroll clamp, 480 cells idle).
void BM_HardIdleFrame(benchmark::State& state) {
  Setup();
  BenchStores stores(false);
  engine::World w;
  w.LoadScene("MinesLevel");
  w.Step(kDt);
  w.Step(kDt);
  for (auto _ : state) w.Step(kDt);
}
BENCHMARK(BM_HardIdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Every frame of opening Hard at 1080 x 1920 on the desktop's software renderer, from the
// frame the screen is built to its first second, as the window loop runs them: the build, the
// frames that paint its pictures ahead (up to 8 ms each, within 11 ms with the step), then
// step and repaint; the backdrop already painted as the hub leaves it. Arg 1: the board's
// pictures were painted from its preview while the hub showed, as the window does in spare
// time. Counters: the worst frame and the first shown, in ms.
void BM_OpenHardFrames1080(benchmark::State& state) {
  const bool ahead = state.range(0) == 1;
  Setup();
  BenchStores stores(false);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_XRGB8888);
  SDL_Renderer* target = SDL_CreateSoftwareRenderer(surface);
  engine::World w;
  w.SetScreenSize(1080, 1920);
  engine::Scenes::Register("MinesBenchBackdrop", [](engine::World& world) {
    auto* bg = world.CreateNode("bg");
    bg->size = world.canvasSize();
    bg->AddComponent<engine::Image>(art::sprite::kHubBackground);
  });
  double worst = 0, first = 0;
  for (auto _ : state) {
    state.PauseTiming();
    backends::sdl::Renderer r(target);
    backends::sdl::FramePainter painter(r);
    w.LoadScene("MinesBenchBackdrop");
    w.Step(kDt);
    painter.Paint(w.CollectDrawList());
    if (ahead) {
      engine::ScenePreview preview(w, "MinesLevel");
      while (!r.PaintAhead(preview.drawList(), 0.008)) {
      }
    }
    w.LoadScene("MinesLevel");
    state.ResumeTiming();
    int held = 1;  // frame 0 builds the screen
    bool shown = false;
    for (int f = 0; f < 60; ++f) {
      auto t0 = std::chrono::steady_clock::now();
      w.Step(kDt);
      bool painting = f > 0 && !shown;
      if (f > 0 && held > 0) {
        const double slice = std::clamp(0.011 - Millis(t0) / 1000, 0.001, 0.008);
        if (r.PaintAhead(w.CollectDrawList(), slice) || ++held > 12) held = 0;
        painting = false;
      } else if (f > 0) {
        painter.Paint(w.CollectDrawList());
      }
      double ms = Millis(t0);
      worst = std::max(worst, ms);
      if (painting) first = std::max(first, ms), shown = true;
    }
  }
  state.counters["worst_ms"] = worst;
  state.counters["first_ms"] = first;
  SDL_DestroyRenderer(target);
  SDL_FreeSurface(surface);
}
BENCHMARK(BM_OpenHardFrames1080)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
