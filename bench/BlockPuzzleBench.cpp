// The block puzzle's costly moments. Logic: the fit test of a full tray against a board with
// 40 filled cells, and a drop that clears two rows and a square. Drawing: the worst frame of a
// drag and of a row + column + square clear on the real screen at 1080x1920, stepped and drawn
// with the software renderer the desktop uses (whole repaints, and the partial painter).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/AppHost.h"
#include "backends/sdl/FramePainter.h"
#include "backends/sdl/Renderer.h"
#include "core/GameData.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Store.h"
#include "engine/World.h"
#include "games/blockpuzzle/BlockPieces.h"
#include "games/blockpuzzle/BlockPuzzle.h"
#include "games/blockpuzzle/BlockPuzzleScene.h"
#include "games/blockpuzzle/BlockBoard.h"
#include "games/blockpuzzle/BlockRules.h"
#include "games/blockpuzzle/Game9_9.h"
#include "../tests/blockpuzzle/PlacedCells.h"

namespace {

using namespace blockpuzzle;
constexpr float kDt = 1.f / 60;
constexpr int kW = 1080, kH = 1920;

std::vector<Offset> Shape(const std::string& s) { return PieceTable::Parse("p,0," + s + "\n").shapes.at(0).cells; }

Grid GridOf(const std::vector<std::string>& rows) {
  Grid g;
  for (int r = 0; r < kSize; ++r)
    for (int c = 0; c < kSize; ++c) g.Set(r, c, rows[static_cast<size_t>(r)][static_cast<size_t>(c)] == '#');
  return g;
}

// 40 filled cells spread so that the square and the long line find room only late or never.
const std::vector<std::string> k40 = {"#.#.#.#.#", ".#.#.#.#.", "#.#.#.#.#", ".#.#.#.#.", "#.#.#.#.#",
                                      ".#.#.#.#.", "#.#.#.#.#", ".##.####.", "..##....."};

void BM_FitThreeTrayPieces40Filled(benchmark::State& state) {
  const Grid g = GridOf(k40);
  const std::vector<std::vector<Offset>> tray = {Shape("XXX/XXX/XXX"), Shape("XXXXX"), Shape("X../X../XXX")};
  for (auto _ : state) {
    int fits = 0;
    for (const auto& piece : tray) fits += FitsAnywhere(g, piece);
    benchmark::DoNotOptimize(fits);
  }
  state.counters["filled"] = g.Count();
}
BENCHMARK(BM_FitThreeTrayPieces40Filled)->Unit(benchmark::kMicrosecond);

void BM_DropClearingTwoRowsAndASquare(benchmark::State& state) {
  Board start;
  start.grid = GridOf({".........", ".........", ".........", ".........", ".........", ".........", "......###",
                       "######.##", "######.##"});
  const std::vector<PieceShape> shapes{{"v2", 0, Shape("X/X")}, {"sq", 1, Shape("XX/XX")}};
  start.tray = {Slot{0, false}, Slot{1, false}, Slot{1, false}};
  engine::RandomSource random(5);
  int cleared = 0;
  for (auto _ : state) {
    Board b = start;
    const DropOutcome out = Drop(b, shapes, 0, {7, 6}, random);
    cleared = ClearAll(b, out.plan);
    benchmark::DoNotOptimize(b.score);
  }
  state.counters["cleared"] = cleared;
}
BENCHMARK(BM_DropClearingTwoRowsAndASquare)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- frames

struct Target {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_XRGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  ~Target() {
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
  }
};

struct Screen {
  std::unique_ptr<engine::IPrefsStore> prefs = engine::MakeMemoryPrefsStore();
  std::unique_ptr<engine::ISaveFileStore> save = engine::MakeMemorySaveFileStore();
  engine::World w;
  Screen() {
    static bool registered = false;
    if (!registered) {
      app::BindNativeAssets();
      RegisterBlockPuzzleScene();
      registered = true;
    }
    engine::Log::SetEcho(false);
    engine::PlayerPrefs::Bind(prefs.get());
    engine::SaveFile::Bind(save.get());
    GameData::ResetToDefaults();
    engine::Random::InitState(3);
    w.SetScreenSize(kW, kH);
    w.LoadScene("BlockPuzzle");
    for (int i = 0; i < 3; ++i) w.Step(kDt);
    Game9_9::instance->SetSlot(0, 0);
    BlockPuzzle::instance->OnClickClassicModeBtn();
    w.Step(kDt);
  }
  ~Screen() {
    engine::PlayerPrefs::Bind(nullptr);
    engine::SaveFile::Bind(nullptr);
  }
  // Cells as earlier drops leave them.
  void Fill(const std::vector<std::string>& rows) {
    block_test::PlaceCells(*Game9_9::instance, rows, true);
    w.Step(kDt);
  }
  engine::Vec2 ScreenOf(engine::Node* n) const { return w.WorldToScreen(n->WorldPosition()); }
};

double Millis(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

// The frames of several runs of one sequence: the worst single frame, and the worst of the
// per-frame medians (steady against another process taking the core for a moment on a
// shared machine).
struct FrameTimes {
  std::vector<std::vector<double>> runs;
  void Add(std::vector<double> run) { runs.push_back(std::move(run)); }
  double WorstSingle() const {
    double w = 0;
    for (const auto& r : runs)
      for (double ms : r) w = std::max(w, ms);
    return w;
  }
  double WorstMedian() const {
    if (runs.empty()) return 0;
    double w = 0;
    for (size_t i = 0; i < runs.front().size(); ++i) {
      std::vector<double> at;
      for (const auto& r : runs)
        if (i < r.size()) at.push_back(r[i]);
      std::nth_element(at.begin(), at.begin() + static_cast<long>(at.size() / 2), at.end());
      w = std::max(w, at[at.size() / 2]);
    }
    return w;
  }
  void Report(benchmark::State& state) const {
    state.counters["worst_frame_ms"] = WorstSingle();
    state.counters["worst_median_frame_ms"] = WorstMedian();
  }
};

// The desktop's software paint of a draw list: whole repaints, or the partial painter.
struct Painter {
  Target target;
  backends::sdl::Renderer renderer{target.r};
  backends::sdl::FramePainter painter{renderer};
  bool partial;
  explicit Painter(bool partialPaint) : partial(partialPaint) {}
  void operator()(const engine::DrawList& list) {
    if (partial)
      painter.Paint(list);
    else
      renderer.Render(list);
  }
};

// One frame as the desktop makes it: the step, the draw list, the paint.
template <class Paint>
double TimedFrame(engine::World& w, Paint&& paint) {
  const auto t = std::chrono::steady_clock::now();
  w.Step(kDt);
  paint(w.CollectDrawList());
  return Millis(t);
}

// A piece lifted from the tray and dragged across the board over 40 frames, then released.
void DragFrames(benchmark::State& state, bool partial) {
  Painter paint(partial);
  FrameTimes times;
  double total = 0;
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<double> run;
    Screen s;
    s.Fill(k40);
    paint(s.w.CollectDrawList());  // the still screen before the press
    BlockBtn* piece = Game9_9::instance->newBtn2();
    const engine::Vec2 from = s.ScreenOf(piece->node());
    const engine::Vec2 to = s.ScreenOf(Game9_9::instance->blockBG[0][8]->node());
    state.ResumeTiming();
    s.w.QueuePointer({engine::RawPointer::Kind::Down, 0, from});
    for (int i = 0; i <= 40; ++i) {
      if (i > 0) s.w.QueuePointer({engine::RawPointer::Kind::Move, 0, from + (to - from) * (i / 40.f)});
      const double ms = TimedFrame(s.w, paint);
      run.push_back(ms);
      total += ms;
      ++frames;
    }
    s.w.QueuePointer({engine::RawPointer::Kind::Up, 0, to});
    for (int i = 0; i < 20; ++i) run.push_back(TimedFrame(s.w, paint));
    times.Add(std::move(run));
  }
  times.Report(state);
  state.counters["mean_drag_frame_ms"] = frames ? total / frames : 0;
}
void BM_DragFrame1080x1920(benchmark::State& state) { DragFrames(state, false); }
void BM_DragFramePartial1080x1920(benchmark::State& state) { DragFrames(state, true); }
BENCHMARK(BM_DragFrame1080x1920)->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_DragFramePartial1080x1920)->Unit(benchmark::kMillisecond)->Iterations(7);

// A single cell fills row 4, column 4 and the centre square: three routines lift 21 cells and
// fly them to the score; every frame of the 2.5 s is stepped and drawn.
void ClearFrames(benchmark::State& state, bool partial) {
  Painter paint(partial);
  FrameTimes times;
  int cleared = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<double> run;
    Screen s;
    Game9_9::instance->blockBtnPerfabs.push_back(PieceTable::Parse("one,3,X\n").shapes.at(0));
    Game9_9::instance->SetSlot(0, static_cast<int>(Game9_9::instance->blockBtnPerfabs.size()) - 1);
    s.w.Step(kDt);
    std::vector<std::string> rows(9, "....#....");
    rows[3] = "...###...";
    rows[4] = "####.####";
    rows[5] = "...###...";
    s.Fill(rows);
    const int before = Game9_9::instance->board().grid.Count();
    paint(s.w.CollectDrawList());
    // Lift and drop the single on (4, 4) through the pointer, as a finger does.
    BlockBtn* piece = Game9_9::instance->newBtn1();
    const engine::Vec2 from = s.ScreenOf(piece->node());
    s.w.QueuePointer({engine::RawPointer::Kind::Down, 0, from});
    for (int i = 0; i < 8; ++i) s.w.Step(kDt);
    const engine::Vec2 start = from + engine::Vec2{0, 24};
    s.w.QueuePointer({engine::RawPointer::Kind::Move, 0, start});
    s.w.Step(kDt);
    const engine::Vec2 end = start + s.w.WorldToScreen(Game9_9::instance->blockBG[4][4]->node()->WorldPosition() -
                                                       piece->childrenBlock.front()->node()->WorldPosition());
    s.w.QueuePointer({engine::RawPointer::Kind::Move, 0, end});
    s.w.Step(kDt);
    paint(s.w.CollectDrawList());
    s.w.QueuePointer({engine::RawPointer::Kind::Up, 0, end});
    state.ResumeTiming();
    for (int i = 0; i < 150; ++i) run.push_back(TimedFrame(s.w, paint));
    state.PauseTiming();
    cleared = before + 1 - Game9_9::instance->board().grid.Count();
    times.Add(std::move(run));
    state.ResumeTiming();
  }
  times.Report(state);
  state.counters["cells_cleared"] = cleared;
}
void BM_TripleClearFrame1080x1920(benchmark::State& state) { ClearFrames(state, false); }
void BM_TripleClearFramePartial1080x1920(benchmark::State& state) { ClearFrames(state, true); }
BENCHMARK(BM_TripleClearFrame1080x1920)->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_TripleClearFramePartial1080x1920)->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace
