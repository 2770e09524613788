// The desktop loop never steps faster than the target frame rate, whatever a screen waits on
// (a routine waiting one frame used to make the loop spin a whole core).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "backends/sdl/FrameClock.h"
#include "backends/sdl/Window.h"
#include "../../hub/HubFixture.h"

namespace {

class FramePaceTest : public hub_test::HubFixture {
 protected:
  // Frames stepped while the real window loop runs the current screen for `seconds`.
  int64_t SteppedOver(double seconds) {
    backends::sdl::WindowOptions o;
    o.width = 270, o.height = 480;
    o.maxSeconds = seconds;
    o.fitToDisplay = false;
    backends::sdl::WindowOptions::Stats stats;
    o.stats = &stats;
    EXPECT_EQ(backends::sdl::RunWindow(w(), o), 0);
    return stats.stepped;
  }
};

TEST_F(FramePaceTest, NoScreenOrDialogStepsFasterThanTheTargetRate) {
  LaunchToHub();
  struct Case {
    const char* what;
    std::function<void()> open;
  } cases[] = {
      {"hub", [] {}},
      {"minesweeper", [this] {
         Tap("minesweeperBtn"), RunFor(0.5), Tap("easyBtn");
         FramesUntilScene("MinesLevel");
       }},
      {"settings", [this] {
         Tap("backBtn");
         FramesUntilScene("Home");
         Frames(2);
         Tap("settingBtn");
       }},
      {"rating sheet", [this] { Tap("closeSettingBtn"), RunFor(1), Tap("rateBtn"); }},
  };
  constexpr double kSeconds = 2;
  for (auto& c : cases) {
    c.open();
    Frames(2);
    int64_t stepped = SteppedOver(kSeconds);
    EXPECT_LE(stepped, static_cast<int64_t>(kSeconds * 60) + 6) << c.what;
    EXPECT_GT(stepped, 0) << c.what;
  }
}

// The frame grid: 60 frames a second on average whatever each wake's lateness, input
// answered at once, and a stall resynchronised rather than made up in a burst.
TEST(FrameClockTest, FramesKeepAFixedGridAndResyncAfterAStall) {
  constexpr double kGap = 1.0 / 60;
  struct Case {
    const char* what;
    double due, start, now;
    bool early;
    double next;
  } cases[] = {
      {"on time", 1.0, 1.0, 1.004, false, 1.0 + kGap},
      {"woken 1.2 ms late: the lateness is not carried on", 1.0, 1.0012, 1.006, false, 1.0 + kGap},
      {"woken a little early", 1.0, 0.9996, 1.003, false, 1.0 + kGap},
      {"a frame of 20 ms: the next at once, still on the grid", 1.0, 1.001, 1.021, false, 1.0 + kGap},
      {"input ahead of the grid: a period after its frame", 1.0, 0.993, 0.996, true, 0.993 + kGap},
      {"woken 200 ms late (a stall): a period after it", 1.0, 1.2, 1.203, false, 1.2 + kGap},
      {"a frame of 100 ms: from its end", 1.0, 1.0, 1.1, false, 1.1},
  };
  for (const auto& c : cases) EXPECT_NEAR(backends::sdl::NextFrameDue(c.due, c.start, c.now, kGap, c.early), c.next, 1e-9) << c.what;
  // Wakes late by a varying amount never drift: the 600th frame is due 10 s after the first.
  double due = 0;
  for (int i = 0; i < 600; ++i) {
    const double start = due + 0.0002 * (i % 7);
    due = backends::sdl::NextFrameDue(due, start, start + 0.005, kGap, false);
  }
  EXPECT_NEAR(due, 600 * kGap, 1e-6);
}

}  // namespace
