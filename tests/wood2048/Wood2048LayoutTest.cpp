// The Wood 2048 screen on every shape, opened that way up or turned to it: the bars stay in
// the safe area above the banner and off the board, the board is large, and the end and
// new-number dialogs fit above the banner.
#include <gtest/gtest.h>

#include "../ui/LayoutCheck.h"
#include "core/HowToPlay.h"
#include "Wood2048Fixture.h"

namespace {

using layout_check::Case;

class Wood2048LayoutTest : public wood2048_test::Wood2048Fixture, public ::testing::WithParamInterface<Case> {};

TEST_P(Wood2048LayoutTest, BarsBoardAndDialogsFitTheScreen) {
  const Case& c = GetParam();
  layout_check::OpenOnShape(*world, c, [&] { Open(); });
  const engine::World& w = *world;
  auto* howTo = world->FindPath("howToPlayUI", false)->GetComponent<HowToPlay>();
  howTo->Open();  // checked with the dialogs
  EXPECT_EQ(layout_check::ScreenFaults(w,
                                       {"backHomeBtn", "MoneyPanel", "soundBtn", "shakeBtn", "howToPlayBtn", "ScorePlate", "BestPlate",
                                        "TimePanel", "StepPanel", "Game4_4"},
                                       {"wood2048GameOverUI/Panel", "unlockNewNumUI/Panel", "howToPlayUI/Panel"}),
            std::vector<std::string>{});
  howTo->Close();
  layout_check::ExpectBoardShare(layout_check::ScreenBox(w, *world->FindPath("Game4_4")), c);
}

INSTANTIATE_TEST_SUITE_P(Shapes, Wood2048LayoutTest, ::testing::ValuesIn(layout_check::Cases(0.6f)),
                         layout_check::CaseName);

}  // namespace
