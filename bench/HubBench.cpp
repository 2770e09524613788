// The start-up work before the loading screen's first frame (scenes registered, tables read,
// loading scene built with the long-lived objects), and the run from launch to the hub.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/AppHost.h"
#include "art/Sounds.h"
#include "core/Keys.h"
#include "core/Tolv.h"
#include "engine/Assets.h"
#include "backends/headless/Doubles.h"
#include "engine/Localization.h"
#include "engine/Store.h"
#include "engine/World.h"
#include "hub/HubScenes.h"

namespace {

constexpr float kDt = 1.0f / 60;

// A world with the platform doubles and in-memory stores; consent given, so that the privacy
// dialog does not hold the loading screen.
struct Rig {
  backends::headless::RecordingAudio audio;
  backends::headless::FakeDevice device;
  std::unique_ptr<engine::IPrefsStore> prefs = engine::MakeMemoryPrefsStore();
  std::unique_ptr<engine::ISaveFileStore> save = engine::MakeMemorySaveFileStore();
  std::unique_ptr<engine::World> world;

  Rig() {
    engine::PlayerPrefs::Bind(prefs.get());
    engine::SaveFile::Bind(save.get());
    engine::PlayerPrefs::SetInt(Keys::PassPrivacy, 1);
    world = std::make_unique<engine::World>();
    audio.SetClock(world.get());
    world->platform.audio = &audio;
    world->platform.device = &device;
  }
  ~Rig() {
    world.reset();
    engine::PlayerPrefs::Bind(nullptr);
    engine::SaveFile::Bind(nullptr);
  }
};

void Setup() {
  app::BindNativeAssets();
  app::ChooseAdNetwork();
  engine::Assets::SetClipProvider([](std::string_view name) { return art::Sounds::Get(name); });
  hub::RegisterHubScenes();
  app::RegisterAllScenes();
}

void BM_HubRegisterScenes(benchmark::State& state) {
  for (auto _ : state) hub::RegisterHubScenes();
}
BENCHMARK(BM_HubRegisterScenes)->Unit(benchmark::kMicrosecond);

// Both tables read from the assets folder and parsed, cold.
void BM_HubReadTables(benchmark::State& state) {
  Setup();
  for (auto _ : state) {
    engine::Localization::Reset();
    TolvSDK::LoadLocalizationTables();
    benchmark::DoNotOptimize(engine::Localization::Table("Localization").Keys().size());
  }
}
BENCHMARK(BM_HubReadTables)->Unit(benchmark::kMillisecond);

// Every clip synthesized from nothing: what the first build of the loading scene pays once
// per process (the clips are cached afterwards).
void BM_HubSynthesizeAllClipsCold(benchmark::State& state) {
  for (auto _ : state)
    for (std::string_view name : art::Sounds::Names()) benchmark::DoNotOptimize(art::Sounds::Make(name).samples.size());
}
BENCHMARK(BM_HubSynthesizeAllClipsCold)->Unit(benchmark::kMillisecond)->Iterations(5);

// Tables read, the loading scene built with its long-lived objects, its first frame run.
void BM_HubStartupToLoadingFirstFrame(benchmark::State& state) {
  Setup();
  for (auto _ : state) {
    state.PauseTiming();
    auto rig = std::make_unique<Rig>();
    engine::Localization::Reset();
    state.ResumeTiming();
    hub::RegisterHubScenes();
    rig->world->LoadSceneImmediate(hub::kLoadingScene);
    rig->world->Step(kDt);
    benchmark::DoNotOptimize(rig->world->sceneName());
    state.PauseTiming();
    rig.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_HubStartupToLoadingFirstFrame)->Unit(benchmark::kMillisecond);

// The hub scene alone, built over the long-lived objects, and its first frame.
void BM_HubBuildHomeScene(benchmark::State& state) {
  Setup();
  Rig rig;
  rig.world->LoadSceneImmediate(hub::kLoadingScene);
  rig.world->Step(kDt);
  for (auto _ : state) {
    rig.world->LoadSceneImmediate(hub::kHomeScene);
    rig.world->Step(kDt);
  }
}
BENCHMARK(BM_HubBuildHomeScene)->Unit(benchmark::kMillisecond);

// From the loading scene's build to the hub's first frame: the frames the bar's rule takes
// (counter "frames"; "gameSeconds" = frames / 60) and the processor time they cost.
void BM_HubLaunchToHubFirstFrame(benchmark::State& state) {
  Setup();
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto rig = std::make_unique<Rig>();
    state.ResumeTiming();
    rig->world->LoadSceneImmediate(hub::kLoadingScene);
    frames = 0;
    do {
      rig->world->Step(kDt);
      ++frames;
    } while (rig->world->sceneName() != hub::kHomeScene && frames < 1000);
    rig->world->Step(kDt);  // the hub's first frame
    ++frames;
    state.PauseTiming();
    rig.reset();
    state.ResumeTiming();
  }
  state.counters["frames"] = frames;
  state.counters["gameSeconds"] = frames / 60.0;
}
BENCHMARK(BM_HubLaunchToHubFirstFrame)->Unit(benchmark::kMillisecond);

// The built hub laid out again after the device turns (each iteration one turn, alternating).
void BM_HubRelayoutAfterRotation(benchmark::State& state) {
  Setup();
  Rig rig;
  rig.world->LoadSceneImmediate(hub::kLoadingScene);
  rig.world->Step(kDt);
  rig.world->LoadSceneImmediate(hub::kHomeScene);
  rig.world->Step(kDt);
  engine::Node* root = rig.world->FindPath("Canvas");
  bool wide = false;
  for (auto _ : state) {
    wide = !wide;
    rig.world->SetScreenSize(wide ? 1920 : 1080, wide ? 1080 : 1920);
    hub::LayOutHome(*root);
  }
}
BENCHMARK(BM_HubRelayoutAfterRotation)->Unit(benchmark::kMicrosecond);

}  // namespace
