// The Wood 2048 screen on every shape, opened that way up or turned to it: the bars stay in
// the safe area above the banner and off the board, the board is large, and the end and
// new-number dialogs fit above the banner.
#include <gtest/gtest.h>

#include "../ui/LayoutCheck.h"
#include "Wood2048Fixture.h"

namespace {

using layout_check::Shape;

struct Case {
  Shape shape;
  bool turned;  // opened the other way up, then turned to this shape
  // The least part of the screen's height (held sideways) or width (upright) the board takes:
  // a squarer screen held sideways has less room beside the side columns.
  float boardShare;
};

class Wood2048LayoutTest : public wood2048_test::Wood2048Fixture, public ::testing::WithParamInterface<Case> {};

TEST_P(Wood2048LayoutTest, BarsBoardAndDialogsFitTheScreen) {
  const auto [shape, turned, share] = GetParam();
  if (turned) world->SetScreenSize(shape.h, shape.w);
  else world->SetScreenSize(shape.w, shape.h), world->SetSafeArea(shape.insets);
  Open();
  if (turned) {
    world->SetScreenSize(shape.w, shape.h);
    world->SetSafeArea(shape.insets);
    world->Step(kDt);  // one frame: the drawn frame must be laid out already
  }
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
