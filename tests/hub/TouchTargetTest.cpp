// Every button of the hub, its settings and the Minesweeper screen is at least 48 dp each way
// on the phone shapes, and so are the block puzzle's and Wood 2048's held either way (1 dp =
// the screen's shorter side / 411), and the dialogs held sideways. Board cells are left out: the board zooms.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../hub/HubFixture.h"
#include "engine/Presentation.h"

namespace {

// Screen size in pixels, with the safe-area inset of the top edge. Held sideways, the same inset
// is applied to the left edge.
struct Shape {
  int w, h, top;
};

class TouchTargetTest : public hub_test::HubFixture, public ::testing::WithParamInterface<Shape> {
 protected:
  // Buttons that can be touched now and are smaller than 48 dp, as "name WxH".
  std::vector<std::string> SmallButtons(const std::string& under = "") {
    std::vector<std::string> small;
    // On a 1080 x 1920 screen one dp is 1080 / 411 = 2.63 pixels, so a button needs about 126
    // pixels each way.
    const float dp = std::min(w().screenSize().x, w().screenSize().y) / 411.f;
    // A std::function captured by reference, because the lambda has to call itself for the
    // children.
    std::function<void(const engine::Node&)> walk = [&](const engine::Node& n) {
      // An inactive node ends its whole branch, so a closed dialog is not measured. The tests have
      // to open each one first.
      if (!n.activeInHierarchy()) return;
      if (n.name.rfind("MineBlockBtn_", 0) == 0 || n.name == "AdBanner") return;
      // A button that is not interactable is passed over, but its children are still visited.
      if (auto* b = n.GetComponent<engine::Button>(); b && b->interactable) {
        const engine::Vec2 a = n.RectMin(), c = n.RectMax();
        // Both corners go through the node's transforms to the screen, so scaling counts. The
        // absolute difference works whichever way an axis runs.
        const engine::Vec2 p = w().WorldToScreen(n.LocalToWorldPoint(a)), q = w().WorldToScreen(n.LocalToWorldPoint(c));
        const float bw = std::abs(q.x - p.x), bh = std::abs(q.y - p.y);
        if (bw < 48 * dp || bh < 48 * dp)
          small.push_back(n.name + " " + std::to_string(static_cast<int>(bw / dp)) + "x" + std::to_string(static_cast<int>(bh / dp)) + "dp");
      }
      for (const auto& ch : n.children()) walk(*ch);
    };
    const engine::Node* top = under.empty() ? &w().root() : w().FindPath(under);
    // A wrong path returns an entry instead of an empty list, so a renamed node fails the test and
    // does not pass unmeasured.
    if (!top) return {"no node " + under};
    walk(*top);
    return small;
  }
};

TEST_P(TouchTargetTest, ButtonsAreAtLeast48dp) {
  const Shape s = GetParam();
  // Size and safe area are set before the launch, so the hub is laid out for this shape from the
  // start.
  w().SetScreenSize(s.w, s.h);
  w().SetSafeArea({.top = static_cast<float>(s.top)});
  LaunchToHub();
  EXPECT_EQ(SmallButtons(), std::vector<std::string>{}) << "hub";
  // The comma runs the tap first and then the wait, which gives the dialog time to open before it
  // is measured.
  Tap("settingBtn"), RunFor(0.6);
  EXPECT_EQ(SmallButtons("settingUI"), std::vector<std::string>{}) << "settings";
  Tap("closeSettingBtn"), RunFor(0.6);
  Tap("minesweeperBtn"), RunFor(0.6), Tap("easyBtn");
  ASSERT_GT(FramesUntilScene("MinesLevel"), 0);
  RunFor(0.5);
  EXPECT_EQ(SmallButtons(), std::vector<std::string>{}) << "minesweeper";
}

using GameTouchTargetTest = TouchTargetTest;

// The alias gives the same fixture a second suite name, which lets this test have its own list of
// shapes.
TEST_P(GameTouchTargetTest, GameButtonsAreAtLeast48dp) {
  const Shape s = GetParam();
  w().SetScreenSize(s.w, s.h);
  // The inset goes to the top edge when the screen is upright and to the left edge when it is
  // wide; the other one is 0.
  w().SetSafeArea({.top = static_cast<float>(s.w < s.h ? s.top : 0), .left = static_cast<float>(s.w > s.h ? s.top : 0)});
  LaunchToHub();
  Tap("blockPuzleBtn");
  ASSERT_GT(FramesUntilScene("BlockPuzzle"), 0);
  RunFor(0.5);
  EXPECT_EQ(SmallButtons(), std::vector<std::string>{}) << "block puzzle, modes";
  Tap("classicModeBtn"), RunFor(0.5);
  EXPECT_EQ(SmallButtons(), std::vector<std::string>{}) << "block puzzle";
  Tap("backHomeBtn");
  ASSERT_GT(FramesUntilScene("Home"), 0);
  RunFor(1);
  Tap("wood2048Btn");
  ASSERT_GT(FramesUntilScene("Wood2048"), 0);
  RunFor(0.5);
  EXPECT_EQ(SmallButtons(), std::vector<std::string>{}) << "wood 2048";
}

using SidewaysTouchTargetTest = TouchTargetTest;

// The dialogs that grow wide and short held sideways: settings, the riddle's chooser and the
// unlock dialogs of shoot merge and Wood 2048 (opened straight, their contents are what counts).
TEST_P(SidewaysTouchTargetTest, DialogButtonsAreAtLeast48dp) {
  const Shape s = GetParam();
  w().SetScreenSize(s.w, s.h);
  w().SetSafeArea({.left = static_cast<float>(s.top)});
  LaunchToHub();
  Tap("settingBtn"), RunFor(0.6);
  EXPECT_EQ(SmallButtons("settingUI"), std::vector<std::string>{}) << "settings";
  Tap("closeSettingBtn"), RunFor(0.6);
  Tap("numberRiddleBtn"), RunFor(0.6);
  EXPECT_EQ(SmallButtons("numberRiddleMapChooseUI"), std::vector<std::string>{}) << "riddle chooser";
  Tap("numRidBackBtn"), RunFor(0.6);
  for (const char* game : {"shootMergeBtn", "wood2048Btn"}) {
    Tap(game);
    ASSERT_GT(FramesUntilScene(std::string(game) == "wood2048Btn" ? "Wood2048" : "ShootMerge"), 0);
    RunFor(0.5);
    engine::Node* unlock = Find("unlockNewNumUI");
    ASSERT_NE(unlock, nullptr);
    // Switched on directly, since earning the dialog would take a played game.
    unlock->SetActive(true), RunFor(0.6);
    EXPECT_EQ(SmallButtons("unlockNewNumUI"), std::vector<std::string>{}) << game << " unlock";
    // Hidden again before the back button is tapped, so that the dialog is not in its way.
    unlock->SetActive(false), Frames(1);
    Tap("backHomeBtn");
    ASSERT_GT(FramesUntilScene("Home"), 0);
    RunFor(1);
  }
}

// Test names must be unique within a suite. The widths 1920 and 2340 differ, so the width is
// enough.
INSTANTIATE_TEST_SUITE_P(Phones, SidewaysTouchTargetTest, ::testing::Values(Shape{1920, 1080, 0}, Shape{2340, 1080, 120}),
                         [](const auto& info) { return std::to_string(info.param.w); });

// Width and height are both needed in the name here, as 1080 is the width of two shapes.
INSTANTIATE_TEST_SUITE_P(Phones, GameTouchTargetTest,
                         ::testing::Values(Shape{1080, 1920, 0}, Shape{1080, 2340, 120}, Shape{1170, 2532, 141},
                                           Shape{1920, 1080, 0}, Shape{2340, 1080, 120}, Shape{2532, 1170, 141}),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

// The heights are all different, while the width 1080 occurs three times.
INSTANTIATE_TEST_SUITE_P(Phones, TouchTargetTest,
                         ::testing::Values(Shape{1080, 1920, 0}, Shape{1080, 2340, 120}, Shape{1080, 2400, 0}, Shape{1170, 2532, 141}),
                         [](const auto& info) { return std::to_string(info.param.h); });

}  // namespace
