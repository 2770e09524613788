// The block puzzle screen on every shape, opened that way up or turned to it: the bars stay in
// the safe area above the banner and off the board, the board is large, the dialogs fit above
// the banner, and the mode panel dims the whole screen with back still in reach.
#include <gtest/gtest.h>

#include "../ui/LayoutCheck.h"
#include "core/HowToPlay.h"
#include "BlockFixture.h"

namespace {

using layout_check::Case;

class BlockLayoutTest : public block_test::BlockFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(BlockLayoutTest, BarsBoardAndDialogsFitTheScreen) {
  const Case& c = GetParam();
  layout_check::OpenOnShape(*world, c, [&] { Open(); });
  const engine::World& w = *world;
  auto* howTo = world->FindPath("howToPlayUI", false)->GetComponent<HowToPlay>();
  howTo->Open();  // checked with the dialogs
  EXPECT_EQ(layout_check::ScreenFaults(w,
                                       {"backHomeBtn", "TimePanel", "MoneyPanel", "soundBtn", "shakeBtn", "howToPlayBtn", "BestPanel",
                                        "ScoreTitle", "scoreText", "StepPanel", "resetBlockBtn", "videoAdd100MoneyBtn",
                                        "MapUI"},
                                       {"modeSelectUI/Panel", "blockPuzzleGameOverUI/Panel", "howToPlayUI/Panel"}),
            std::vector<std::string>{});
  howTo->Close();
  layout_check::ExpectBoardShare(layout_check::ScreenBox(w, *world->FindPath("MapUI/BoardFrame")), c);

  // While the mode is chosen, the dimming covers the whole screen and back is still in reach
  // above it, where the bar's back is.
  const auto modes = layout_check::ScreenBox(w, *world->FindPath("modeSelectUI"));
  const engine::Vec2 screen = w.screenSize();
  EXPECT_TRUE(modes.min.x <= 0.5f && modes.min.y <= 0.5f && modes.max.x >= screen.x - 0.5f && modes.max.y >= screen.y - 0.5f)
      << modes.Text();
  const auto back = layout_check::ScreenBox(w, *world->FindPath("TopBar/backHomeBtn"));
  const auto hits = w.RaycastAll((back.min + back.max) * 0.5f);
  ASSERT_FALSE(hits.empty());
  const engine::Node* modeBack = world->FindPath("modeBackBtn");
  EXPECT_TRUE(hits.front() == modeBack || hits.front()->IsChildOf(modeBack)) << hits.front()->name;
  EXPECT_FALSE(layout_check::ScreenBox(w, *world->FindPath("modeSelectUI/Panel")).Overlaps(back));

  // The tray's pieces sit in the tray, so they can be reached beside or below the board.
  const auto tray = layout_check::ScreenBox(w, *world->FindPath("blockBtnParentBorn"));
  for (int s = 0; s < blockpuzzle::kSlots; ++s) {
    ASSERT_NE(board()->newBtn(s), nullptr) << s;
    const engine::Vec2 at = layout_check::ScreenBox(w, *board()->newBtn(s)->node()).min;
    EXPECT_TRUE(at.x >= tray.min.x && at.x <= tray.max.x && at.y >= tray.min.y && at.y <= tray.max.y)
        << "slot " << s << " at " << at.x << "," << at.y << " tray " << tray.Text();
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, BlockLayoutTest, ::testing::ValuesIn(layout_check::Cases(0.5f)), layout_check::CaseName);

}  // namespace
