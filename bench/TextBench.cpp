// A best-fit label laid out on the desktop text engine: 40 characters from size 40 down to 20
// (a box it fits in only at 20, so every size is tried).
#include <benchmark/benchmark.h>

#include <string>

#include "backends/sdl/TextMeasure.h"
#include "engine/Presentation.h"
#include "engine/World.h"
#include "ui/MyText.h"

namespace {

void BM_TextBestFit40CharactersFrom40To20(benchmark::State& state) {
  backends::sdl::TextMeasure measure;
  engine::World w;
  w.platform.text = &measure;
  engine::Node* n = w.CreateNode("label");
  auto* label = n->AddComponent<engine::Label>("Tap two cells to swap them and go on now", 40);
  auto* fit = n->AddComponent<MyText>();
  fit->fontSizeMax = 40, fit->fontSizeMin = 20;
  n->size = {measure.Measure({label->text, 20, false, 0}).width + 1, 40};
  label->wrap = false;
  for (auto _ : state) benchmark::DoNotOptimize(fit->Layout());
  state.counters["sizesTried"] = static_cast<double>(fit->triedSizes().size());
}
BENCHMARK(BM_TextBestFit40CharactersFrom40To20)->Unit(benchmark::kMicrosecond);

}  // namespace
