// The Number Riddle on its largest board: the scramble (its rule's game time and the processor
// time of its logic), one press (the rules alone and through the tile controller), and the
// worst frame of a full-row slide drawn at 1080x1920 with the software renderer.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <memory>
#include <random>

#include "app/AppHost.h"
#include "backends/sdl/FramePainter.h"
#include "backends/sdl/Renderer.h"
#include "core/GameData.h"
#include "core/Keys.h"
#include "backends/headless/Doubles.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Store.h"
#include "games/numberriddle/ButtonsMother.h"
#include "games/numberriddle/NumberBtn.h"
#include "games/numberriddle/RiddleBoardScene.h"
#include "games/numberriddle/RiddleDump.h"
#include "games/numberriddle/RiddleRules.h"
#include "hub/Home.h"
#include "ThreadClock.h"

namespace {

constexpr float kDt = 1.f / 60;

double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

using bench::ThreadCpuMs;

// The launched game on its hub at 1080x1920, with the 8x8 easy board bought.
struct Hub {
  std::unique_ptr<app::AppHost> host = std::make_unique<app::AppHost>();
  Hub() {
    engine::Log::SetEcho(false);
    GameData::ResetToDefaults();
    app::BindNativeAssets();
    host->SetDevice(std::make_unique<backends::headless::FakeDevice>());
    host->SetAudio(std::make_unique<backends::headless::RecordingAudio>(&host->world()));
    host->setup().temporaryDataDir = true;
    host->OpenStores();
    engine::PlayerPrefs::SetInt(Keys::PassPrivacy, 1);
    engine::PlayerPrefs::SetInt(Keys::NumberRiddleUnlock(8, false), 1);
    host->world().SetScreenSize(1080, 1920);
    host->Launch();
    for (int i = 0; i < 600 && host->world().sceneName() != "Home"; ++i) host->world().Step(kDt);
    host->world().Step(kDt);
  }
  engine::World& w() { return host->world(); }
  // Opens the 8x8 easy board; returns it with its scramble not yet run.
  ButtonsMother* Open8x8() {
    Home* home = Home::instance;
    home->OnClickNumberRiddleBtn();
    home->numberRiddle->OnClickEasy88Btn();
    return riddle::OpenBoard();
  }
  void UntilScrambled(ButtonsMother* b) {
    for (int i = 0; i < 2000 && !b->isBtnAllInInitialPos; ++i) w().Step(kDt);
  }
  void UntilStill() {
    for (int i = 0; i < 600 && ButtonsMother::Open() && ButtonsMother::Open()->MovingBtnNum > 0; ++i) w().Step(kDt);
  }
};

Hub& SharedHub() {
  static Hub hub;
  return hub;
}

// The scramble's rules alone on 8x8: step count, orientations, every draw and every move.
void BM_Scramble8x8Logic(benchmark::State& state) {
  engine::RandomSource random(1);
  for (auto _ : state) {
    const int steps = riddle::RandomMoveStepNum(8, random);
    benchmark::DoNotOptimize(riddle::ScrambleNow(8, steps, random));
  }
}
BENCHMARK(BM_Scramble8x8Logic)->Unit(benchmark::kMicrosecond);

// The scramble as it runs in the game, on the 8x8 board alone in a world (so the frames hold
// nothing but the board): the board opens and the frames run until the scramble is over.
// Counters: the frames it took against its rule, 0.2 + 0.3·(steps + 1) seconds at 60 frames
// a second, and the processor time of its logic (setup, draws, moves, every tile's frame).
void BM_Scramble8x8InGame(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::World w;
  w.SetScreenSize(1080, 1920);
  engine::Node* map = riddle_ui::BuildBoard(w.CreateNode("Canvas"), 8, nullptr);
  ButtonsMother* b = map->GetComponentInChildren<ButtonsMother>(true);
  long long worstFrameError = 0;
  double cpuMax = 0, cpuSum = 0;
  int runs = 0;
  for (auto _ : state) {
    std::array<int, riddle::kMaxCells + 1> start{};
    for (int p = 1; p < 64; ++p) start[static_cast<size_t>(p)] = p;
    b->Prepare(start, false, nullptr);
    const double cpu0 = CpuSeconds();
    map->SetActive(true);
    long long frames = 0;
    while (!b->isBtnAllInInitialPos && frames < 2000) {
      w.Step(kDt);
      ++frames;
    }
    const double cpu = CpuSeconds() - cpu0;
    cpuMax = std::max(cpuMax, cpu);
    cpuSum += cpu;
    ++runs;
    // A board that never moved would time an idle board, not a scramble.
    if (b->board() == riddle::Solved(8)) {
      state.SkipWithError("the board did not scramble");
      break;
    }
    const auto rule = static_cast<long long>(std::lround(riddle::ScrambleSeconds(b->randomMoveStepNum) * 60));
    worstFrameError = std::max(worstFrameError, std::abs(frames - rule));
    state.PauseTiming();
    map->SetActive(false);
    w.Step(kDt);
    state.ResumeTiming();
  }
  state.counters["worst_frames_off_rule"] = static_cast<double>(worstFrameError);
  state.counters["mean_cpu_ms"] = cpuSum / std::max(runs, 1) * 1000;
  state.counters["worst_cpu_ms"] = cpuMax * 1000;
}
BENCHMARK(BM_Scramble8x8InGame)->Unit(benchmark::kMillisecond)->Iterations(50);

// One press on 8x8, rules only: plan it and apply it (alternating row and column presses).
void BM_Press8x8Rules(benchmark::State& state) {
  riddle::Board b = riddle::Solved(8);
  bool row = true;
  for (auto _ : state) {
    const riddle::Cell press = row ? riddle::Cell{b.empty.row, b.empty.column == 1 ? 8 : 1}
                                   : riddle::Cell{b.empty.row == 1 ? 8 : 1, b.empty.column};
    auto m = riddle::PlanPress(b, press);
    riddle::Apply(b, *m);
    benchmark::DoNotOptimize(b);
    row = !row;
  }
}
BENCHMARK(BM_Press8x8Rules)->Unit(benchmark::kNanosecond);

// One press through the tile controller on 8x8: the press test, the step count and its
// labels, the move's start on every tile of the board and the vibration; with arg 1 also the
// 14 wood-move sounds (2(n-1) one-shot sources made by the sound manager). The slide's
// frames are run outside the measured time.
void BM_Press8x8Controller(benchmark::State& state) {
  Hub& hub = SharedHub();
  ButtonsMother* b = hub.Open8x8();
  hub.UntilScrambled(b);
  GameData::soundVolume = static_cast<int32_t>(state.range(0));
  bool row = true;
  for (auto _ : state) {
    const riddle::Board& now = b->board();
    const riddle::Cell press = row ? riddle::Cell{now.empty.row, now.empty.column == 1 ? 8 : 1}
                                   : riddle::Cell{now.empty.row == 1 ? 8 : 1, now.empty.column};
    const auto t0 = std::chrono::steady_clock::now();
    b->PressCell(press);
    const auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    hub.UntilStill();
    row = !row;
  }
  state.counters["steps"] = b->stepsNow;
  GameData::soundVolume = 1;
  Home::instance->numberRiddle->OnClickNumberRiddleBackHomeBtn();
}
BENCHMARK(BM_Press8x8Controller)->ArgName("sound")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);

struct Target {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_XRGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  ~Target() {
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
  }
};

// A full-row slide (seven tiles) on 8x8, each frame stepped, collected and drawn as the
// desktop draws it (partial repaint of what changed). Counters: the worst frame in ms of wall
// time and of this thread's processor time (the second is not inflated by a loaded machine).
void SlideFrames(benchmark::State& state, bool partial) {
  Hub& hub = SharedHub();
  ButtonsMother* b = hub.Open8x8();
  hub.UntilScrambled(b);
  Target t;
  backends::sdl::Renderer r(t.r);
  backends::sdl::FramePainter painter(r);
  painter.Paint(hub.w().CollectDrawList());
  double worst = 0, worstCpu = 0;
  bool row = true;
  for (auto _ : state) {
    const riddle::Board& now = b->board();
    const riddle::Cell press = row ? riddle::Cell{now.empty.row, now.empty.column == 1 ? 8 : 1}
                                   : riddle::Cell{now.empty.row == 1 ? 8 : 1, now.empty.column};
    b->PressCell(press);
    do {
      const double c0 = ThreadCpuMs();
      const auto t0 = std::chrono::steady_clock::now();
      hub.w().Step(kDt);
      auto list = hub.w().CollectDrawList();
      if (partial)
        benchmark::DoNotOptimize(painter.Paint(list).size());
      else
        r.Render(list);
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      worst = std::max(worst, ms);
      worstCpu = std::max(worstCpu, ThreadCpuMs() - c0);
    } while (b->MovingBtnNum > 0);
    row = !row;
  }
  state.counters["worst_frame_ms"] = worst;
  state.counters["worst_frame_cpu_ms"] = worstCpu;
  Home::instance->numberRiddle->OnClickNumberRiddleBackHomeBtn();
}
void BM_Slide8x8FramesPartialRepaint(benchmark::State& state) { SlideFrames(state, true); }
void BM_Slide8x8FramesWholeRepaint(benchmark::State& state) { SlideFrames(state, false); }
BENCHMARK(BM_Slide8x8FramesPartialRepaint)->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(BM_Slide8x8FramesWholeRepaint)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace
