// A window shrunk to almost nothing still draws the hub and a game without a crash; a quit
// signal in the middle of a frame ends the loop with that frame.
#include <gtest/gtest.h>

#include <SDL.h>

#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "../../net/FakeSessionBus.h"
#include "backends/net/SessionBus.h"

#include "backends/sdl/QuitSignal.h"
#include "backends/sdl/TextEngine.h"
#include "backends/sdl/Window.h"
#include "core/GameData.h"
#include "core/SceneNames.h"
#include "../../hub/HubFixture.h"

namespace {

// Runs the window loop twice over one world, on the hub and then on the Minesweeper scene, with
// the same 16 by 16 options.
class TinyWindowTest : public hub_test::HubFixture {};

TEST_F(TinyWindowTest, ASixteenPixelWindowDrawsTheHubAndMinesweeper) {
  // The last argument 0 keeps a driver already chosen in the environment.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  LaunchToHub();
  backends::sdl::WindowOptions o;
  o.width = 16, o.height = 16;
  o.fitToDisplay = false;
  o.maxFrames = 6;
  backends::sdl::WindowOptions::Stats stats;
  o.stats = &stats;
  EXPECT_EQ(backends::sdl::RunWindow(w(), o), 0);
  EXPECT_GT(stats.drawn, 0);
  EXPECT_EQ(w().screenSize(), (engine::Vec2{16, 16}));

  GameData::minesweeperGameMode = 1;
  w().LoadScene(scenes::kMinesLevel);
  ASSERT_GT(FramesUntilScene("MinesLevel"), 0);
  // Cleared so that the count below comes from the second run alone.
  stats = {};
  EXPECT_EQ(backends::sdl::RunWindow(w(), o), 0);
  EXPECT_GT(stats.drawn, 0);
}

}  // namespace

namespace {

// Raises SIGTERM in its third update, as a `kill` arriving in the middle of a frame's work.
class SignalInThirdFrame : public engine::Component {
 public:
  int updates = 0;

 protected:
  void Update() override {
    if (++updates == 3) std::raise(SIGTERM);
  }
};

TEST(WindowQuitTest, ASignalDuringAFramesWorkEndsTheLoopWithThatFrameAndStopsTextLayout) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  engine::World w;
  auto* probe = w.CreateNode("probe")->AddComponent<SignalInThirdFrame>();
  backends::sdl::WindowOptions o;
  o.width = 64, o.height = 64;
  o.fitToDisplay = false;
  o.maxFrames = 60;
  backends::sdl::WindowOptions::Stats stats;
  o.stats = &stats;
  EXPECT_EQ(backends::sdl::RunWindow(w, o), 0);
  EXPECT_EQ(probe->updates, 3);
  EXPECT_EQ(stats.stepped, 3);  // no frame after the one the signal came in
  EXPECT_TRUE(w.quitRequested);

  // Text layout gives up at once while the signal stands.
  ASSERT_TRUE(backends::sdl::QuitSignalled());
  backends::sdl::TextEngine te;
  backends::sdl::TextRequest rq;
  const std::string name(5000, 'a');
  rq.text = name;
  rq.wrapWidth = 200;
  const uint64_t before = te.measuredCodePoints();
  EXPECT_TRUE(te.Layout(rq).lines.empty());
  EXPECT_EQ(te.measuredCodePoints(), before);

  // Forget it, and SDL's quit event too, for whatever runs next in this process.
  backends::sdl::ClearQuitSignal();
  EXPECT_FALSE(te.Layout(rq).lines.empty());
  SDL_InitSubSystem(SDL_INIT_EVENTS);
  SDL_PumpEvents();
  SDL_FlushEvent(SDL_QUIT);
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// A session bus that accepts and never answers: SDL connects to it while it starts, and
// libdbus would wait there without a bound. Looked at first, it is set aside and the window
// opens; a watchdog hangs the bus up after 10 s so that a regression fails instead of hanging.
TEST(WindowQuitTest, AStuckSessionBusDoesNotHoldTheWindowBack) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  FakeSessionBus bus(FakeSessionBus::Mode::Silent);
  ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str());
  std::mutex m;
  std::condition_variable cv;
  bool finished = false, hungUp = false;
  std::thread watchdog([&] {
    std::unique_lock lock(m);
    if (!cv.wait_for(lock, std::chrono::seconds(10), [&] { return finished; })) {
      hungUp = true;
      bus.Hangup();
    }
  });
  EXPECT_EQ(backends::net::PrepareSessionBus().state, backends::net::SessionBusState::Stuck);
  engine::World w;
  backends::sdl::WindowOptions o;
  o.width = 64, o.height = 64;
  o.fitToDisplay = false;
  o.maxFrames = 3;
  backends::sdl::WindowOptions::Stats stats;
  o.stats = &stats;
  EXPECT_EQ(backends::sdl::RunWindow(w, o), 0);
  {
    std::lock_guard lock(m);
    finished = true;
  }
  cv.notify_all();
  watchdog.join();
  EXPECT_FALSE(hungUp) << "the window waited on the bus";
  EXPECT_EQ(stats.stepped, 3);
}

}  // namespace
