/*
 * Asks the painter table directly whether a sprite name leads to a painter, without the fallback
 * picture that Skin::Paint gives unknown names. It covers the fixed catalogue, the pressed and
 * numbered names, and names registered twice.
 */
#include <gtest/gtest.h>

#include "art/RasterCanvas.h"
#include "art/SkinPainters.h"
#include "art/SpriteNames.h"

namespace sp = art::sprite;

namespace {

// Reports only whether PaintSprite took the name; the pixels are not looked at, so a painter that
// draws nothing would still count.
bool Painted(std::string_view name) {
  art::RasterCanvas c(32, 32);
  art::skin::Pen pen{c, art::Color::White()};
  return art::skin::PaintSprite(pen, name, {0, 0, 32, 32});
}

TEST(SkinPainters, NoNameIsGivenTwice) { EXPECT_TRUE(art::skin::DuplicatePainterNames().empty()); }

TEST(SkinPainters, EveryCatalogueSpriteHasItsOwnPainter) {
  for (const char* name : sp::kAllFixed) {
    if (std::string_view(name) == sp::kWhite) continue;  // a plain rectangle, drawn without a painter
    EXPECT_TRUE(Painted(name)) << name;
  }
}

TEST(SkinPainters, PressedAndNumberedNamesReachTheirPainters) {
  struct Case {
    std::string name;
    bool painted;
  } cases[] = {
      {sp::Pressed(sp::kBtnGreen), true},   {sp::Pressed(sp::kBtnRound), true},
      {sp::Pressed(sp::kPanel), false},     // a panel has no pressed look
      {sp::MineNumber(8), true},            {"mine/num/9", false},
      {sp::Tile2048(2048), true},           {"wood2048/big", true},
      {"wood2048/x", false},                {sp::ShootTile(64), true},
      {"shoot/1", false},                   {sp::BlockCell(2), true},
      {sp::RiddleTile(12), true},           {"no/such/sprite", false},
  };
  // Refused names matter as much as accepted ones: 9, x and 1 have the right prefix but no
  // painter.
  for (const auto& c : cases) EXPECT_EQ(Painted(c.name), c.painted) << c.name;
}

}  // namespace
