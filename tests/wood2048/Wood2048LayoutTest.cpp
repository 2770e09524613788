// The Wood 2048 screen on every shape, opened that way up or turned to it: the bars stay in
// the safe area above the banner and off the board, the board is large, and the end and
// new-number dialogs fit above the banner.
#include <gtest/gtest.h>

#include "../ui/LayoutCheck.h"
#include "Wood2048Fixture.h"

namespace {

using layout_check::Shape;

using layout_check::Case;

class Wood2048LayoutTest : public wood2048_test::Wood2048Fixture, public ::testing::WithParamInterface<Case> {};

TEST_P(Wood2048LayoutTest, BarsBoardAndDialogsFitTheScreen) {
  const Case& c = GetParam();
  const layout_check::Shape& shape = c.shape;
  const float share = c.boardShare;
  layout_check::OpenOnShape(*world, c, [&] { Open(); });
  const engine::World& w = *world;
  const layout_check::Box clear = layout_check::ClearBox(w);
  std::vector<std::string> faults;
  auto parts = layout_check::Parts(w, {"backHomeBtn", "MoneyPanel", "soundBtn", "shakeBtn", "ScorePlate", "BestPlate",
                                       "TimePanel", "StepPanel", "Game4_4"},
                                   faults);
  for (auto& f : layout_check::Faults(parts, clear)) faults.push_back(f);
  for (const char* dialog : {"wood2048GameOverUI/Panel", "unlockNewNumUI/Panel"})
    for (auto& p : layout_check::Parts(w, {dialog}, faults, true))
      if (!p.box.Inside(clear)) faults.push_back(p.path + " " + p.box.Text() + " leaves " + clear.Text());
  EXPECT_EQ(faults, std::vector<std::string>{});

  const bool wide = shape.w > shape.h;
  const layout_check::Box board = layout_check::ScreenBox(w, *world->FindPath("Game4_4"));
  if (wide) {
    EXPECT_GE(board.h(), share * shape.h) << board.Text();
  } else {
    EXPECT_GE(board.w(), share * shape.w) << board.Text();
  }
}

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (const Shape& s : layout_check::Shapes()) {
    const float share = s.w <= s.h ? 0.6f : s.w >= 1.6f * s.h ? 0.7f : 0.55f;
    cases.push_back({s, false, share}), cases.push_back({s, true, share});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Shapes, Wood2048LayoutTest, ::testing::ValuesIn(Cases()), [](const auto& info) {
  return std::string(info.param.shape.name) + (info.param.turned ? "_turned" : "");
});

}  // namespace
