// The block puzzle screen on every shape, opened that way up or turned to it: the bars stay in
// the safe area above the banner and off the board, the board is large, the dialogs fit above
// the banner, and the mode panel leaves back in reach.
#include <gtest/gtest.h>

#include "../ui/LayoutCheck.h"
#include "BlockFixture.h"

namespace {

using layout_check::Shape;

using layout_check::Case;

class BlockLayoutTest : public block_test::BlockFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(BlockLayoutTest, BarsBoardAndDialogsFitTheScreen) {
  const Case& c = GetParam();
  const layout_check::Shape& shape = c.shape;
  const float share = c.boardShare;
  layout_check::OpenOnShape(*world, c, [&] { Open(); });
  const engine::World& w = *world;
  const layout_check::Box clear = layout_check::ClearBox(w);
  std::vector<std::string> faults;
  auto parts = layout_check::Parts(w, {"backHomeBtn", "TimePanel", "MoneyPanel", "soundBtn", "shakeBtn", "BestPanel",
                                       "ScoreTitle", "scoreText", "StepPanel", "resetBlockBtn", "videoAdd100MoneyBtn", "MapUI"},
                                   faults);
  for (auto& f : layout_check::Faults(parts, clear)) faults.push_back(f);
  for (const char* dialog : {"modeSelectUI/Panel", "blockPuzzleGameOverUI/Panel"})
    for (auto& p : layout_check::Parts(w, {dialog}, faults, true))
      if (!p.box.Inside(clear)) faults.push_back(p.path + " " + p.box.Text() + " leaves " + clear.Text());
  EXPECT_EQ(faults, std::vector<std::string>{});

  const bool wide = shape.w > shape.h;
  const layout_check::Box frame = layout_check::ScreenBox(w, *world->FindPath("MapUI/BoardFrame"));
  if (wide) {
    EXPECT_GE(frame.h(), share * shape.h) << frame.Text();
  } else {
    EXPECT_GE(frame.w(), share * shape.w) << frame.Text();
  }

  // While the mode is chosen, back is not under the panel's backdrop.
  const auto modes = layout_check::ScreenBox(w, *world->FindPath("modeSelectUI"));
  EXPECT_FALSE(modes.Overlaps(layout_check::ScreenBox(w, *world->FindPath("backHomeBtn")))) << modes.Text();

  // The tray's pieces sit in the tray, so they can be reached beside or below the board.
  const auto tray = layout_check::ScreenBox(w, *world->FindPath("blockBtnParentBorn"));
  for (int s = 0; s < blockpuzzle::kSlots; ++s) {
    ASSERT_NE(board()->newBtn(s), nullptr) << s;
    const engine::Vec2 at = layout_check::ScreenBox(w, *board()->newBtn(s)->node()).min;
    EXPECT_TRUE(at.x >= tray.min.x && at.x <= tray.max.x && at.y >= tray.min.y && at.y <= tray.max.y)
        << "slot " << s << " at " << at.x << "," << at.y << " tray " << tray.Text();
  }
}

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (const Shape& s : layout_check::Shapes()) {
    const float share = s.w <= s.h ? 0.5f : s.w >= 1.6f * s.h ? 0.7f : 0.55f;
    cases.push_back({s, false, share}), cases.push_back({s, true, share});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Shapes, BlockLayoutTest, ::testing::ValuesIn(Cases()), [](const auto& info) {
  return std::string(info.param.shape.name) + (info.param.turned ? "_turned" : "");
});

}  // namespace
