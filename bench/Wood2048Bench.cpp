// Wood 2048: the logic of one swipe on a full board, the worst frame painted at phone size
// with the software renderer while a full board's tiles slide and merge, and the time from a
// swipe to the next spawn against what the tile speed gives.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "app/NextScreens.h"
#include "backends/sdl/FramePainter.h"
#include "backends/sdl/Renderer.h"
#include "core/GameData.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Store.h"
#include "engine/World.h"
#include "games/wood2048/Btn2048.h"
#include "games/wood2048/Game4_4.h"
#include "games/wood2048/Rules2048.h"
#include "games/wood2048/Wood2048.h"
#include "games/wood2048/Wood2048Scene.h"
#include "ThreadClock.h"

namespace {

constexpr float kDt = 1.f / 60;
constexpr int kW = 1080, kH = 1920;

w2048::Board FromRows(const int (&rows)[4][4]) {
  w2048::Board b;
  for (int r = 1; r <= 4; ++r)
    for (int c = 1; c <= 4; ++c) b.at(r, c) = rows[r - 1][c - 1];
  return b;
}

// Full, and every line holds two merges whichever way it is swiped (none reaching 128, whose
// dialog would hold the board).
constexpr int kPairs[4][4] = {{2, 2, 4, 4}, {8, 8, 16, 16}, {4, 4, 2, 2}, {16, 16, 8, 8}};

void BM_PlanAndApplyFullBoard(benchmark::State& state) {
  const w2048::Board b = FromRows(kPairs);
  const w2048::Dir dirs[] = {w2048::Dir::Left, w2048::Dir::Right, w2048::Dir::Up, w2048::Dir::Down};
  int i = 0;
  for (auto _ : state) {
    const w2048::Dir d = dirs[i++ & 3];
    const w2048::Plan p = w2048::PlanMove(b, d);
    w2048::Board after = w2048::Apply(b, p);
    benchmark::DoNotOptimize(after);
  }
}
BENCHMARK(BM_PlanAndApplyFullBoard)->Unit(benchmark::kNanosecond);

// The end test a spawn on a full board runs, and the check of all four directions.
void BM_EndTestFullBoard(benchmark::State& state) {
  constexpr int kStuck[4][4] = {{2, 4, 2, 4}, {4, 2, 4, 2}, {2, 4, 2, 4}, {4, 2, 4, 2}};
  const w2048::Board b = FromRows(kStuck);
  for (auto _ : state) {
    benchmark::DoNotOptimize(w2048::HasEqualNeighbours(b));
    benchmark::DoNotOptimize(w2048::CanMoveAnyDirection(b));
  }
}
BENCHMARK(BM_EndTestFullBoard)->Unit(benchmark::kNanosecond);

struct Screen {
  std::unique_ptr<engine::IPrefsStore> prefs = engine::MakeMemoryPrefsStore();
  engine::World w;
  Game4_4* board = nullptr;
  Screen() {
    static bool registered = false;
    if (!registered) RegisterWood2048Scene(), registered = true;
    engine::Log::SetEcho(false);
    engine::PlayerPrefs::Bind(prefs.get());
    GameData::ResetToDefaults();
    engine::Random::InitState(5);
    w.SetScreenSize(kW, kH);
    w.LoadSceneImmediate("Wood2048");
    w.Step(kDt);
    w.Step(kDt);
    board = w.FindPath("Game4_4")->GetComponent<Game4_4>();
  }
  ~Screen() { engine::PlayerPrefs::Bind(nullptr); }
  // A swipe left across the screen's centre: press, release on the next frame.
  void SwipeLeft() {
    const engine::Vec2 c = w.screenSize() * 0.5f;
    w.QueuePointer({engine::RawPointer::Kind::Down, 0, c + engine::Vec2{200, 0}});
    w.Step(kDt);
    w.QueuePointer({engine::RawPointer::Kind::Up, 0, c - engine::Vec2{200, 0}});
  }
};

struct Target {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_XRGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  ~Target() {
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
  }
};

// Each iteration is one swipe of a full board (12 tiles slide, 8 merge with their pop and
// score text), frame by frame from the release until the spawn: step, draw list and the
// desktop window's software painting at 1080x1920 (only what changed, on a surface that
// keeps its pixels). The time reported is the worst frame of the swipe; the frames after
// it, while its eight score texts fly to the score, are reported apart, and so is the worst
// frame of the first swipe after the screen opened, which makes the pop's and the texts'
// scaled copies for the first time.
void BM_WorstFrameFullBoardSwipe(benchmark::State& state) {
  Screen screen;
  Target t;
  backends::sdl::Renderer r(t.r);
  backends::sdl::FramePainter painter(r);
  auto* ui = screen.w.FindPath("Wood2048Canvas")->GetComponent<Wood2048>();
  double worstMs = 0, sumMs = 0, worstFlightMs = 0, firstSwipeMs = 0, repaintedShare = 0;
  int frames = 0, moving = 0, swipes = 0;
  double perFrame[4] = {};
  std::vector<double> flights;  // each swipe's worst frame while its texts fly
  double lastCpuMs = 0, worstCpuMs = 0;
  backends::sdl::Renderer::Stats worstStats;  // of the single worst frame
  auto frame = [&] {
    const double c0 = bench::ThreadCpuMs();
    const auto t0 = std::chrono::steady_clock::now();
    screen.w.Step(kDt);
    const auto& rects = painter.Paint(screen.w.CollectDrawList());
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    lastCpuMs = bench::ThreadCpuMs() - c0;
    double area = 0;
    for (const SDL_Rect& q : rects) area += static_cast<double>(q.w) * q.h;
    repaintedShare = std::max(repaintedShare, area / (static_cast<double>(kW) * kH));
    return ms;
  };
  // The first swipe after the screen opened on a saved full board, as the window meets it:
  // the screen shows and each frame's spare time (8 ms, as the window gives) paints the
  // pictures to come until they are all painted, within the half second before a player's
  // first swipe.
  screen.board->SetBoard(FromRows(kPairs));
  painter.Paint(screen.w.CollectDrawList());
  app::NextScreens next(screen.w);
  int aheadFrames = 0;
  for (const engine::DrawList* ahead = next.Next(false); ahead && aheadFrames < 30;) {
    frame();
    ++aheadFrames;
    if (r.PaintAhead(*ahead, 0.008)) ahead = next.Next(true);
  }
  frame();
  screen.SwipeLeft();
  for (int i = 0; i < 120 && (i == 0 || screen.board->moving() || ui->scoresInFlight() > 0); ++i)
    firstSwipeMs = std::max(firstSwipeMs, frame());
  repaintedShare = 0;
  for (auto _ : state) {
    screen.board->SetBoard(FromRows(kPairs));
    frame();
    screen.SwipeLeft();
    double worst = 0;
    for (int i = 0; i < 120; ++i) {
      const double ms = frame();
      worstCpuMs = std::max(worstCpuMs, lastCpuMs);
      if (ms > worstMs && ms > worst) worstStats = r.stats();
      if (i == 0) moving = screen.board->isMovingBtnNum;
      worst = std::max(worst, ms);
      if (i < 4) perFrame[i] += ms;
      sumMs += ms;
      ++frames;
      if (!screen.board->moving()) break;
    }
    double flight = 0;
    for (int i = 0; i < 120 && ui->scoresInFlight() > 0; ++i) flight = std::max(flight, frame());
    worstFlightMs = std::max(worstFlightMs, flight);
    flights.push_back(flight);
    worstMs = std::max(worstMs, worst);
    ++swipes;
    state.SetIterationTime(worst / 1000);
  }
  state.counters["worst_frame_ms"] = worstMs;
  // The same frames by this thread's processor time: a wall-clock worst far above it was
  // spent waiting for the processor, not drawing.
  state.counters["worst_frame_cpu_ms"] = worstCpuMs;
  // What the single worst frame did beyond copying pictures.
  state.counters["worst_painted"] = worstStats.spritesPainted;
  state.counters["worst_texts"] = worstStats.textsRendered;
  state.counters["worst_copies"] = worstStats.copiesMade;
  state.counters["mean_frame_ms"] = frames ? sumMs / frames : 0;
  state.counters["frames_per_swipe"] = swipes ? static_cast<double>(frames) / swipes : 0;
  state.counters["tiles_moving"] = moving;
  state.counters["worst_flight_frame_ms"] = worstFlightMs;
  std::sort(flights.begin(), flights.end());
  state.counters["median_flight_frame_ms"] = flights.empty() ? 0 : flights[flights.size() / 2];
  state.counters["first_swipe_worst_ms"] = firstSwipeMs;
  state.counters["ahead_frames"] = aheadFrames;
  state.counters["max_repainted_share"] = repaintedShare;
  for (int i = 0; i < 4; ++i) state.counters["frame" + std::to_string(i + 1) + "_ms"] = swipes ? perFrame[i] / swipes : 0;
}
BENCHMARK(BM_WorstFrameFullBoardSwipe)->UseManualTime()->Unit(benchmark::kMillisecond);

// A tile crossing the whole board: from the release to the spawn in frames of 1/60 s, and
// the frames its 3 cells (450 units, arrived within 3 units) take at 3600 units per second.
void BM_SwipeToNextSpawn(benchmark::State& state) {
  Screen screen;
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    screen.board->SetBoard(FromRows({{0, 0, 0, 2}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}));
    screen.w.Step(kDt);
    screen.SwipeLeft();
    state.ResumeTiming();
    frames = 0;
    do {
      screen.w.Step(kDt);
      ++frames;
    } while (screen.board->moving() && frames < 120);
  }
  const double distance = 3 * Game4_4::oneBtnSize - 3;
  const double perFrame = 3600.0 * kDt;
  state.counters["frames_to_spawn"] = frames;
  state.counters["seconds_to_spawn"] = frames * kDt;
  state.counters["frames_by_speed"] = std::floor(distance / perFrame) + 1;
}
BENCHMARK(BM_SwipeToNextSpawn)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {
// The screen with the full board at rest, drawn whole once by its own renderer.
struct StillBoard {
  Screen screen;
  Target t;
  backends::sdl::Renderer r{t.r};
  engine::DrawList list;
  StillBoard() {
    screen.board->SetBoard(FromRows(kPairs));
    screen.w.Step(kDt);
    list = screen.w.CollectDrawList();
    r.Render(list);
  }
};

// A still frame of the screen with a full board drawn whole (what a first frame or an
// exposed window costs), for comparison with the moving ones.
void BM_RenderWood2048Still(benchmark::State& state) {
  StillBoard still;
  for (auto _ : state) {
    still.screen.w.Step(kDt);
    still.r.Render(still.screen.w.CollectDrawList());
  }
  state.counters["items"] = static_cast<double>(still.list.items.size());
}
BENCHMARK(BM_RenderWood2048Still)->Unit(benchmark::kMillisecond);

// The control for the worst frames above: one and the same partial repaint (the board's band,
// about a swipe's share of the screen) 2,000 times. Its spread, with nothing changing, is how
// much this machine alone varies a frame's time.
void BM_IdenticalFrameSpread(benchmark::State& state) {
  StillBoard still;
  const SDL_Rect band{0, 500, kW, 700};
  std::vector<double> ms;
  for (auto _ : state) {
    for (int i = 0; i < 2000; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      still.r.Prepare(still.list);
      still.r.Draw(&band);
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
  state.counters["worst_ms"] = ms.back();
}
BENCHMARK(BM_IdenticalFrameSpread)->Iterations(1)->Unit(benchmark::kMillisecond);
}  // namespace
