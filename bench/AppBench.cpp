#include <benchmark/benchmark.h>

#include <memory>

#include "app/AppHost.h"
#include "backends/headless/Doubles.h"

namespace {

// From nothing to the first frame of the start scene, as the headless driver starts: world,
// platform doubles, stores opened in a fresh folder, scenes registered, first scene built.
void BM_HeadlessStartToFirstFrame(benchmark::State& state) {
  app::BindNativeAssets();
  for (auto _ : state) {
    auto host = std::make_unique<app::AppHost>();
    host->SetAudio(std::make_unique<backends::headless::RecordingAudio>(&host->world()));
    host->SetHaptics(std::make_unique<backends::headless::RecordingHaptics>());
    host->SetDevice(std::make_unique<backends::headless::FakeDevice>());
    host->SetHttp(std::make_unique<backends::headless::FakeHttp>());
    host->setup().temporaryDataDir = true;
    bool ok = host->Launch();
    benchmark::DoNotOptimize(ok);
    state.PauseTiming();
    if (!ok) state.SkipWithError("start scene missing");
    host.reset();  // removes the temporary folder; not part of the start
    state.ResumeTiming();
  }
}
BENCHMARK(BM_HeadlessStartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
