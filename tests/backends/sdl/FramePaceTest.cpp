// The desktop loop never steps faster than the target frame rate, whatever a screen waits on
// (a routine waiting one frame used to make the loop spin a whole core).
#include <gtest/gtest.h>

#include <functional>
#include <string>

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

}  // namespace
