// House ads and their video: parsing a long feed, and the hub's main-thread frame (step and
// software drawing at 1080 x 1920) while a video downloads and while one plays; the whole
// process's CPU while the hub loops a 30 fps video.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "../tests/net/LoopbackServer.h"
#include "../tests/net/TinyVideo.h"
#include "app/AppHost.h"
#include "backends/headless/Doubles.h"
#include "backends/sdl/FramePainter.h"
#include "backends/sdl/Renderer.h"
#include "core/Keys.h"
#include "engine/Store.h"
#include "services/GameConfig.h"
#include "services/HouseAdFeed.h"
#include "services/KV_MyAdServices.h"
#include "services/MyAdUi.h"

namespace {

namespace fs = std::filesystem;
constexpr float kDt = 1.0f / 60;

std::string Feed(int lines) {
  std::string text = "12\tx\tx\tx\tx\tx\tx";
  for (int i = 1; i < lines; ++i) {
    const std::string n = std::to_string(i);
    text.append("\n").append(n).append("\tGame number ").append(n).append("\tcom.example.game").append(n);
    text.append("\t").append(std::to_string(i % 10)).append("\thttps://cdn.example.com/ads/icons/").append(n);
    text.append(".png\thttps://play.google.com/store/apps/details?id=com.example.game").append(n).append("\t-");
  }
  return text;
}

void BM_HouseAdFeedParse1000Lines(benchmark::State& state) {
  const std::string text = Feed(1000);
  for (auto _ : state) benchmark::DoNotOptimize(HouseAdFeed::Parse(text).rows.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_HouseAdFeedParse1000Lines)->Unit(benchmark::kMicrosecond);

// The game launched headless to the hub at 1080 x 1920, drawn by the software renderer on a
// surface that keeps its pixels, as the desktop window's surface does.
struct HubRig {
  fs::path dir;
  std::unique_ptr<app::AppHost> host;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::unique_ptr<backends::sdl::Renderer> renderer;
  std::unique_ptr<backends::sdl::FramePainter> painter;

  HubRig() {
    app::BindNativeAssets();
    dir = fs::temp_directory_path() / ("pp-netbench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    host = std::make_unique<app::AppHost>();
    host->SetDevice(std::make_unique<backends::headless::FakeDevice>());
    host->SetAudio(std::make_unique<backends::headless::RecordingAudio>(&host->world()));
    host->setup().dataDir = dir.string();
    host->world().SetScreenSize(1080, 1920);
    host->OpenStores();
    engine::PlayerPrefs::SetInt(Keys::PassPrivacy, 1);
    engine::PlayerPrefs::SetInt(Keys::ShowMyAd, 1);
    host->Launch();
    for (int i = 0; i < 600 && host->world().sceneName() != "Home"; ++i) host->world().Step(kDt);
    surface = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_XRGB8888);
    sdl = SDL_CreateSoftwareRenderer(surface);
    renderer = std::make_unique<backends::sdl::Renderer>(sdl);
    painter = std::make_unique<backends::sdl::FramePainter>(*renderer);
    painter->Paint(host->world().CollectDrawList(), true);
  }
  ~HubRig() {
    painter.reset();
    renderer.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    host.reset();
    fs::remove_all(dir);
  }
  // One frame as the desktop runs it: the step, then only what changed repainted.
  void Frame() {
    host->world().Step(kDt);
    painter->Paint(host->world().CollectDrawList());
  }
  // A looping 30 fps house video in the hub's view, as the house-ad service shows it.
  bool ShowVideo() {
    const std::string url = "https://cdn.example.com/ads/v/1.mp4";
    if (!nettest::WriteTinyMp4((dir / KV_MyAdServices::VideoFileName(url)).string(), 320, 180, 60, 30)) return false;
    host->files()->Write("VideoAdConfig.txt", "1\tx\tx\tx\tx\tx\tx\n1\tVideo Game\tcom.v\t5\t" + url +
                                                  "\thttps://store.example.com/v\t-");
    GameConfig::ShowMyAd = true;
    GameConfig::VideoAdConfigUrl.clear();  // the cached feed is read
    KV_MyAdServices::instance->GetVideoAd();
    engine::Node* host_ = host->world().FindPath("myAdUi", false);
    MyAdUi* view = MyAdUi::Attach(host_);
    view->ShowMyAd();
    return view->videoAdPlayer->isPlaying();
  }
};

void BM_HubFrameDuringVideoDownload1080x1920(benchmark::State& state) {
  LoopbackServer server;
  server.Serve("/big.mp4", std::string(15u << 20, 'v'), "video/mp4");
  HubRig rig;
  engine::IHttp* http = rig.host->http();
  int downloads = 0;
  for (auto _ : state) {
    if (http->InFlight() == 0) {
      http->Get(server.Url("/big.mp4"), engine::HttpKind::Bytes, [&downloads](const engine::HttpResponse& r) {
        downloads += r.ok;
      });
    }
    rig.Frame();
  }
  state.counters["downloads"] = downloads;
}
BENCHMARK(BM_HubFrameDuringVideoDownload1080x1920)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_HubFrameWithVideoPlaying1080x1920(benchmark::State& state) {
  HubRig rig;
  if (!rig.ShowVideo()) {
    state.SkipWithError("the video does not play");
    return;
  }
  engine::VideoPlayer* player = MyAdUi::Attach(rig.host->world().FindPath("myAdUi", false))->videoAdPlayer;
  for (auto _ : state) {
    rig.Frame();
    // Paced like the real loop, so the decoder delivers its frames between ours.
    state.PauseTiming();
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
    state.ResumeTiming();
  }
  state.counters["videoFrames"] = player->framesShown();
}
BENCHMARK(BM_HubFrameWithVideoPlaying1080x1920)->Unit(benchmark::kMillisecond)->Iterations(300);

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// 30 s of the hub at 60 frames a second with the house video looping: the process's CPU time
// (main thread, decoder, everything) over wall time, in percent of one core.
void BM_HubLoopingVideoCpu30s(benchmark::State& state) {
  HubRig rig;
  if (!rig.ShowVideo()) {
    state.SkipWithError("the video does not play");
    return;
  }
  double cpu = 0;
  for (auto _ : state) {
    const double cpu0 = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    auto next = start;
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
      rig.Frame();
      next += std::chrono::microseconds(16667);
      std::this_thread::sleep_until(next);
    }
    cpu = (CpuSeconds() - cpu0) / 30.0 * 100;
  }
  state.counters["cpu_percent_of_one_core"] = cpu;
}
BENCHMARK(BM_HubLoopingVideoCpu30s)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
