// A screen's first frame on the desktop shows what its components set when they start, never
// the placeholders its builder left (Minesweeper's counters read "0" for one frame).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/sdl/Window.h"
#include "engine/Node.h"
#include "engine/Presentation.h"
#include "../../hub/HubFixture.h"

namespace {

class WindowFirstFrameTest : public hub_test::HubFixture {};

TEST_F(WindowFirstFrameTest, TheHardBoardFirstShowsItsCountersSet) {
  w().SetScreenSize(270, 480);  // the window's size, so the press lands where the window puts it
  LaunchToHub();
  Tap("minesweeperBtn");
  RunFor(0.5);
  // Press here; the release, and with it the new screen, comes inside the window loop.
  engine::Node* hard = w().FindPath("hardBtn");
  ASSERT_NE(hard, nullptr);
  engine::Vec2 p = w().WorldToScreen(hard->LocalToWorldPoint((hard->RectMin() + hard->RectMax()) * 0.5f));
  w().QueuePointer({engine::RawPointer::Kind::Down, 0, p});
  Frames(1);
  w().QueuePointer({engine::RawPointer::Kind::Up, 0, p});

  std::vector<std::string> remain, tips;  // per drawn frame of the board
  backends::sdl::WindowOptions o;
  o.width = 270, o.height = 480;
  o.fitToDisplay = false;
  o.maxFrames = 45;  // frames, not seconds: a slow machine still reaches the board's frames
  o.onDrawn = [&](const engine::DrawList& list) {
    for (const auto& it : list.items) {
      if (!it.label || !it.node) continue;
      if (it.node->name == "mineRemainNumText") remain.push_back(it.label->text);
      if (it.node->name == "mineTipsNumText") tips.push_back(it.label->text);
    }
  };
  ASSERT_EQ(backends::sdl::RunWindow(w(), o), 0);
  ASSERT_EQ(w().sceneName(), "MinesLevel");
  ASSERT_FALSE(remain.empty());
  ASSERT_FALSE(tips.empty());
  for (const auto& t : remain) EXPECT_EQ(t, "99");
  for (const auto& t : tips) EXPECT_NE(t, "0");
}

}  // namespace
