// The desktop window loop as a player meets it: a click on a Minesweeper board button sent
// through SDL's queue while the loop sleeps, and the time to the first frame that shows the
// board (software renderer on the window's surface; SDL_VIDEODRIVER=dummy). Manual time is
// the click -> first frame wall time; the counter "cpuMs" is the main thread's processor
// time over the same span, which a loaded machine disturbs far less.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "BenchHost.h"
#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/AppHost.h"
#include "app/NextScreens.h"
#include "backends/headless/Doubles.h"
#include "backends/sdl/Window.h"
#include "core/GameData.h"
#include "core/Keys.h"
#include "engine/Localization.h"
#include "engine/Node.h"
#include "engine/Store.h"
#include "engine/World.h"

namespace {

double Seconds(clockid_t c) {
  timespec t{};
  clock_gettime(c, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One window run: `clicks` openings of board `board` from the hub's size chooser.
struct Openings {
  std::vector<double> wall, cpu;  // seconds per opening
};

engine::Vec2 WindowPoint(engine::World& w, const std::string& path, bool& found) {
  engine::Node* n = w.FindPath(path);
  found = n != nullptr;
  if (!n) return {};
  engine::Vec2 p = w.WorldToScreen(n->LocalToWorldPoint((n->RectMin() + n->RectMax()) * 0.5f));
  return {p.x, w.screenSize().y - p.y};  // the window's y grows downward
}

void PushClick(engine::Vec2 at, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.which = 0;
  e.button.x = static_cast<int>(at.x), e.button.y = static_cast<int>(at.y);
  SDL_PushEvent(&e);
}

Openings OpenBoards(int width, int height, const char* boardBtn, int clicks) {
  app::AppHost host;
  PrepareHost(host, width, height);
  engine::World& w = host.world();
  w.UseSystemClock(true);
  host.OpenStores();
  engine::PlayerPrefs::SetInt(Keys::PassPrivacy, 1);
  // The board itself, not the how-to panel a first visit opens over it.
  engine::PlayerPrefs::SetInt(Keys::HowToPlaySeen, 31);

  clockid_t mainCpu{};
  pthread_getcpuclockid(pthread_self(), &mainCpu);
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  auto now = [&] { return static_cast<double>(SDL_GetPerformanceCounter()) / freq; };

  Openings out;
  enum class Phase { Hub, Chooser, Clicking, Board } phase = Phase::Hub;
  double phaseAt = 0;
  std::atomic<double> clickedAt{0}, clickedCpu{0};
  std::thread clicker;
  auto join = [&] {
    if (clicker.joinable()) clicker.join();
  };

  backends::sdl::WindowOptions o;
  o.width = width, o.height = height;
  o.fitToDisplay = false;
  o.maxSeconds = 20.0 + clicks * 3.0;
  app::NextScreens next(w);
  o.aheadScreen = [&next](bool done) { return next.Next(done); };
  o.beforeLoop = [&host] { return host.Launch(); };
  o.afterFrame = [&](double t) {
    if (phase == Phase::Hub && w.sceneName() == "Home" && t - phaseAt > 1.0) {
      bool found = false;
      engine::Vec2 p = WindowPoint(w, "minesweeperBtn", found);
      if (!found) return;
      join();
      clicker = std::thread([p] {
        PushClick(p, true);
        PushClick(p, false);
      });
      phase = Phase::Chooser, phaseAt = t;
    } else if (phase == Phase::Chooser && t - phaseAt > 1.0) {
      bool found = false;
      engine::Vec2 p = WindowPoint(w, boardBtn, found);
      if (!found) return;
      join();
      // While the loop sleeps on a still chooser: the press, then the release that opens it.
      clicker = std::thread([&, p] {
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
        PushClick(p, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        clickedCpu = Seconds(mainCpu);
        clickedAt = now();
        PushClick(p, false);
      });
      phase = Phase::Clicking, phaseAt = t;
    } else if (phase == Phase::Board && t - phaseAt > 0.5) {
      if (static_cast<int>(out.wall.size()) >= clicks) {
        w.quitRequested = true;
        return;
      }
      w.LoadScene("Home");
      phase = Phase::Hub, phaseAt = t;
    }
  };
  o.onDrawn = [&](const engine::DrawList&) {
    if (phase != Phase::Clicking || w.sceneName() != "MinesLevel" || clickedAt.load() == 0) return;
    out.wall.push_back(now() - clickedAt.load());
    out.cpu.push_back(Seconds(mainCpu) - clickedCpu.load());
    clickedAt = 0;
    phase = Phase::Board, phaseAt = now();
  };
  backends::sdl::RunWindow(w, o);
  join();
  return out;
}

void BM_WindowClickToBoardFirstFrame(benchmark::State& state) {
  static const char* kButtons[] = {"easyBtn", "mediumBtn", "hardBtn"};
  const int width = static_cast<int>(state.range(0)), height = width * 16 / 9;
  Openings o = OpenBoards(width, height, kButtons[state.range(1)], 7);
  if (o.wall.empty()) {
    state.SkipWithError("the board never showed");
    return;
  }
  // The first opening paints the board's pictures if painting ahead has not reached them.
  state.counters["firstMs"] = o.wall.front() * 1e3;
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  state.counters["cpuMs"] = median(o.cpu) * 1e3;
  state.counters["medianMs"] = median(o.wall) * 1e3;
  size_t i = 0;
  for (auto _ : state) state.SetIterationTime(o.wall[i++ % o.wall.size()]);
}
BENCHMARK(BM_WindowClickToBoardFirstFrame)
    ->ArgNames({"width", "board"})
    ->ArgsProduct({{540, 1080}, {0, 1, 2}})
    ->UseManualTime()
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);

}  // namespace
