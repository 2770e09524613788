/*
 * Times integer preference writes and reads on the SQLite store, with a fresh temporary directory
 * for each run. Writes are timed by the library's loop for the mean and call by call for the
 * median; reads look up one key in a store filled beforehand.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "backends/native/SqliteStore.h"

namespace {
namespace fs = std::filesystem;

struct BenchDir {
  fs::path path;
  BenchDir() {
    // mkdtemp replaces the X's in place, so it needs a writable string; if it fails, path stays
    // empty and the destructor removes nothing.
    std::string pattern = (fs::temp_directory_path() / "pp-store-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~BenchDir() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
};

// Each iteration is one committed transaction; the median is reported besides the mean because
// an occasional WAL checkpoint inflates the mean.
void BM_PrefsDurableIntWrite(benchmark::State& state) {
  // Declared before the store, so the directory is removed only after the store is destroyed.
  BenchDir dir;
  auto opened = backends::native::SqliteDatabase::Open(dir.path.string());
  if (!opened.persistent) {
    state.SkipWithError("no database");
    return;
  }
  std::vector<double> micros;
  micros.reserve(1 << 16);
  int32_t value = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    opened.prefs->SetInt("bench.moves", ++value);
    // Sampling stops at the reserved capacity (at least 65536), so the vector never reallocates
    // inside the timed loop.
    if (micros.size() < micros.capacity())
      micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  if (!micros.empty()) {
    // With an even count this takes the upper middle: of 4 samples, index 2, the third smallest.
    std::nth_element(micros.begin(), micros.begin() + micros.size() / 2, micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
  }
}
BENCHMARK(BM_PrefsDurableIntWrite)->Unit(benchmark::kMicrosecond);

void BM_PrefsCachedIntRead(benchmark::State& state) {
  BenchDir dir;
  auto opened = backends::native::SqliteDatabase::Open(dir.path.string());
  // A realistic population, so the lookup is not into a one-entry map.
  for (int i = 0; i < 200; ++i) opened.prefs->SetInt("game.level." + std::to_string(i), i);
  opened.prefs->SetInt("bench.moves", 42);
  for (auto _ : state) benchmark::DoNotOptimize(opened.prefs->GetInt("bench.moves", 0));
}
BENCHMARK(BM_PrefsCachedIntRead);

}  // namespace
