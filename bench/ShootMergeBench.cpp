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
#include "games/shootmerge/BoardPlay.h"
#include "games/shootmerge/ShootMergeSave.h"

namespace {
namespace fs = std::filesystem;
using namespace shootmerge;

// Column 1 holds 128 64 32 16 8 4 from the top; a shot 4 rises through all of them: 4+4, 8+8 ...
// 128+128, six merges, each a flight or move, a pause, a new picture and a neighbour test.
BoardPlay ChainOfSix(BoardListener* listener) {
  BoardPlay play(listener, [](int, int) { return 18; });  // every launcher tile is a 4
  std::array<int32_t, kCells> values{};
  const int32_t column[] = {128, 64, 32, 16, 8, 4};
  for (int r = 0; r < 6; ++r) values[static_cast<size_t>(r * kColumns + 1)] = column[r];
  values[0] = 2;
  values[2] = 1024;
  play.Load(values);
  play.Start();
  play.RunUntilIdle();
  return play;
}

struct Counting : BoardListener {
  int merges = 0;
  void Score(int32_t, Cell) override { ++merges; }
};

void BM_ResolveShotWithChainOfSix(benchmark::State& state) {
  Counting counting;
  const BoardPlay ready = ChainOfSix(&counting);
  int32_t top = 0;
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
  auto opened = engine::native::SqliteDatabase::Open(dir.path.string());
  engine::PlayerPrefs::Bind(opened.prefs.get());
  ShootMergeSave::SavedGame g;
  for (int i = 0; i < 30; ++i) g.values[static_cast<size_t>(i)] = 2 << (i % 11);
  int32_t n = 0;
  for (auto _ : state) {
    g.score = ++n;
    g.step = n;
    ShootMergeSave::Write(g);
  }
  engine::PlayerPrefs::Bind(nullptr);
}
BENCHMARK(BM_WriteSavedGameSqlite)->Unit(benchmark::kMicrosecond);

}  // namespace
