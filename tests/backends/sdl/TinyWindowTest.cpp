// A window shrunk to almost nothing still draws the hub and a game without a crash.
#include <gtest/gtest.h>

#include <cstdlib>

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
