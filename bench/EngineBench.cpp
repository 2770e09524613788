/*
 * Times two engine costs over 2,000 nodes: a whole World step with routines and tweens running,
 * and collecting the draw list with no step. Each benchmark builds its World before the timed
 * loop, so set-up stays out of the figures.
 */
#include <benchmark/benchmark.h>

#include "engine/Presentation.h"
#include "engine/World.h"

using namespace engine;

namespace {

struct Ticker : Component {
  int n = 0;
  void Update() override { ++n; }
};

// Never returns, so its routine stays live; at 1/60 s a step it wakes about every 15 steps.
Routine Loop() {
  for (;;) co_await Wait(0.25);
}

// One frame with 2,000 nodes (images, labels and per-frame components), 300 live routines
// and 500 live tweens.
void BM_FrameBusyScene(benchmark::State& state) {
  World w;
  Node* canvas = w.CreateNode("Canvas");
  canvas->size = w.canvasSize();
  std::vector<Node*> nodes;
  for (int i = 0; i < 2000; ++i) {
    // Every twentieth node hangs on the canvas and parents the next 19: node 47 goes under node
    // 40.
    Node* parent = nodes.empty() || i % 20 == 0 ? canvas : nodes[static_cast<size_t>(i - i % 20)];
    Node* n = parent->CreateChild(std::string("n").append(std::to_string(i)));
    n->size = {40, 40};
    n->localPosition = {static_cast<float>(i % 20) * 45.f - 450, static_cast<float>(i / 20) * 18.f - 900, 0};
    if (i % 2) n->AddComponent<Image>("cell");
    else n->AddComponent<Label>(std::to_string(i), 24);
    if (i % 4 == 0) n->AddComponent<Ticker>();
    nodes.push_back(n);
  }
  for (int i = 0; i < 300; ++i) nodes[static_cast<size_t>(i)]->AddComponent<Ticker>()->StartCoroutine(Loop());
  auto refill = [&] {
    while (w.tweens().live() < 500) {
      // Live counts 0 to 499 pick nodes 0, 3, 6 up to 1497, so no node gets two tweens.
      Node* n = nodes[w.tweens().live() * 3 % nodes.size()];
      // 1000 s outlasts about 60,000 steps, keeping the load steady without another refill.
      Tweens::LocalMove(n, n->localPosition + Vec3{1, 0, 0}, 1000.f)->SetEase(Ease::OutBack);
    }
  };
  refill();
  w.Step(1.f / 60);
  for (auto _ : state) {
    w.Step(1.f / 60);
  }
  state.counters["routines"] = static_cast<double>(w.routines().live());
  state.counters["tweens"] = static_cast<double>(w.tweens().live());
}
BENCHMARK(BM_FrameBusyScene)->Unit(benchmark::kMicrosecond);

void BM_CollectDrawList(benchmark::State& state) {
  World w;
  Node* canvas = w.CreateNode("Canvas");
  for (int i = 0; i < 2000; ++i) canvas->CreateChild("n")->AddComponent<Image>("cell");
  for (auto _ : state) benchmark::DoNotOptimize(w.CollectDrawList());
}
BENCHMARK(BM_CollectDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace
