#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

#include "art/RasterCanvas.h"
#include "art/Skin.h"
#include "art/SpriteNames.h"

namespace sp = art::sprite;

namespace {

// Fraction of pixels with any paint, and a checksum of the picture.
std::pair<double, uint64_t> Paint(const std::string& name, art::Color tint = art::Color::White()) {
  art::RasterCanvas c(64, 64);
  // Flips the y axis: a y of 0 lands on the bottom edge and 64 on the top.
  c.SetTransform({1, 0, 0, -1, 0, 64});
  art::Skin::Paint(c, name, {0, 0, 64, 64}, tint);
  std::vector<uint32_t> px(64 * 64);
  c.ToARGB(px.data(), 64);
  int painted = 0;
  // Each pixel is xored in and the sum multiplied, so the same colours in other places give
  // another result. Unsigned overflow simply wraps.
  uint64_t sum = 1469598103934665603ull;
  for (uint32_t p : px) {
    // The top byte of an ARGB pixel is its alpha; nearly clear pixels, up to 8 of 255, do not
    // count as paint.
    painted += (p >> 24) > 8;
    sum = (sum ^ p) * 1099511628211ull;
  }
  return {painted / 4096.0, sum};
}

}  // namespace

// Numbers without a picture of their own must still give a known name: 0 and 9 fall back to the
// opened square, 8192 and 3 to the big tile, and block cells wrap round, 7 to 1 and -1 to 5.
TEST(Skin, ParameterisedNames) {
  struct Case {
    std::string got, want;
  } cases[] = {
      {sp::MineNumber(3), "mine/num/3"}, {sp::MineNumber(0), sp::kMineOpened}, {sp::MineNumber(9), sp::kMineOpened},
      {sp::Tile2048(2048), "wood2048/2048"}, {sp::Tile2048(8192), "wood2048/big"}, {sp::Tile2048(3), "wood2048/big"},
      {sp::ShootTile(64), "shoot/64"}, {sp::ShootTile(6), "shoot/big"}, {sp::BlockCell(7), "block/wood/1"},
      {sp::BlockCell(-1), "block/wood/5"}, {sp::RiddleTile(12), "riddle/tile/12"},
      {sp::Pressed(sp::kBtnGreen), "btn/green/pressed"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.got, c.want);
    EXPECT_TRUE(art::Skin::Knows(c.got)) << c.got;
  }
  EXPECT_FALSE(art::Skin::Knows("no/such/sprite"));
  EXPECT_FALSE(art::Skin::Knows("mine/num/9"));
}

TEST(Skin, EveryCatalogueSpritePaintsItsOwnPicture) {
  std::set<uint64_t> pictures;
  for (const char* name : sp::kAllFixed) {
    auto [cover, sum] = Paint(name);
    EXPECT_GT(cover, 0.02) << name;
    EXPECT_TRUE(art::Skin::Knows(name)) << name;
    pictures.insert(sum);
  }
  // Only the plain rectangle and the dim mask may coincide with something else.
  EXPECT_GE(pictures.size(), sp::kAllFixed.size() - 1);
}

TEST(Skin, UnknownNameIsARoundedRectInTheTint) {
  auto [cover, sum] = Paint("no/such/sprite", art::Color::Hex(0xFF0000));
  EXPECT_GT(cover, 0.9);
  EXPECT_LT(cover, 1.0);  // corners stay clear
  art::RasterCanvas c(8, 8);
  c.SetTransform({1, 0, 0, -1, 0, 8});
  art::Skin::Paint(c, "no/such/sprite", {0, 0, 8, 8}, art::Color::Hex(0xFF0000));
  uint32_t mid;
  std::vector<uint32_t> px(64);
  c.ToARGB(px.data(), 8);
  // Row 4, column 4 of an 8 by 8 picture, away from the rounded corners, so it holds the pure
  // tint.
  mid = px[4 * 8 + 4];
  EXPECT_EQ(mid, 0xFFFF0000u);
}

TEST(Skin, FillAmountCutsBars) {
  art::RasterCanvas half(100, 20), full(100, 20);
  for (auto* c : {&half, &full}) c->SetTransform({1, 0, 0, -1, 0, 20});
  art::Skin::Paint(half, sp::kProgressFill, {0, 0, 100, 20}, art::Color::White(), 0.5f);
  art::Skin::Paint(full, sp::kProgressFill, {0, 0, 100, 20}, art::Color::White(), 1.f);
  std::vector<uint32_t> a(2000), b(2000);
  half.ToARGB(a.data(), 100);
  full.ToARGB(b.data(), 100);
  // Index 10 * 100 + 80 is column 80 of row 10. Half of a 100 wide bar ends at column 50, so 80 is
  // cut off and 20 is kept.
  EXPECT_EQ(a[10 * 100 + 80] >> 24, 0u);     // right part empty at half
  EXPECT_GT(b[10 * 100 + 80] >> 24, 200u);   // and painted when full
  EXPECT_GT(a[10 * 100 + 20] >> 24, 200u);
}

// The block board's 3x3 squares alternate: each cell's middle is darker exactly where its
// square is a shaded one, and cells of one square are drawn alike.
TEST(Skin, BlockBoardShadesEveryOtherSquare) {
  constexpr int kSide = 519;
  constexpr float kSideF = kSide;
  art::RasterCanvas c(kSide, kSide);
  c.SetTransform({1, 0, 0, -1, 0, kSideF});
  art::Skin::Paint(c, sp::kBlockGrid, {0, 0, kSideF, kSideF}, art::Color::White());
  std::vector<uint32_t> px(kSide * kSide);
  c.ToARGB(px.data(), kSide);
  const float pad = kSide * sp::kBlockGridPad, cell = (kSide - 2 * pad) / 9;
  // The brightness (sum of the colour channels) at a cell's middle; rows from the top.
  auto middle = [&](int row, int col) {
    const int x = static_cast<int>(pad + (col + 0.5f) * cell), y = static_cast<int>(pad + (row + 0.5f) * cell);
    const uint32_t p = px[static_cast<size_t>(y) * kSide + static_cast<size_t>(x)];
    return static_cast<int>(((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255));
  };
  const int light = middle(0, 0), dark = middle(0, 3);
  EXPECT_GT(light - dark, 20) << "the shade is not seen";
  EXPECT_LT(light - dark, 120) << "the shade is not subtle";
  for (int row = 0; row < 9; ++row)
    for (int col = 0; col < 9; ++col)
      EXPECT_EQ(middle(row, col), sp::BlockSquareShaded(row, col) ? dark : light) << row << "," << col;
  // A checkerboard of squares: the corners and the middle light, the four between them dark.
  for (auto [row, col, shaded] : {std::tuple{0, 0, false}, {4, 4, false}, {8, 8, false}, {0, 8, false},
                                  {1, 4, true}, {4, 1, true}, {4, 7, true}, {7, 4, true}})
    EXPECT_EQ(sp::BlockSquareShaded(row, col), shaded) << row << "," << col;
}

// A canvas reused at another size paints exactly what a fresh one does: nothing of the
// picture before shows through, and its transform starts over.
TEST(Skin, AReusedCanvasPaintsLikeAFreshOne) {
  art::RasterCanvas reused(64, 64);
  reused.SetTransform({2, 0, 0, -2, 0, 64});
  art::Skin::Paint(reused, sp::kMineBoard, {0, 0, 32, 32}, art::Color::White());
  for (const char* name : {sp::kMineCovered, sp::kFlag, sp::kHubBackground}) {
    for (auto [w, h] : {std::pair{48, 40}, std::pair{64, 64}, std::pair{8, 2}}) {
      art::RasterCanvas fresh(w, h);
      reused.Reset(w, h);
      for (art::RasterCanvas* c : {&fresh, &reused}) {
        c->SetTransform({static_cast<float>(w) / 10, 0, 0, -static_cast<float>(h) / 10, 0, static_cast<float>(h)});
        art::Skin::Paint(*c, name, {0, 0, 10, 10}, art::Color::White());
      }
      std::vector<uint32_t> a(static_cast<size_t>(w * h)), b(a.size());
      fresh.ToARGB(a.data(), w);
      reused.ToARGB(b.data(), w);
      EXPECT_EQ(a, b) << name << " at " << w << "x" << h;
      EXPECT_EQ(fresh.Opaque(), reused.Opaque()) << name;
    }
    reused.Release();
    reused.Reset(4, 4);
    std::vector<uint32_t> blank(16, 1);
    reused.ToARGB(blank.data(), 4);
    EXPECT_EQ(blank, std::vector<uint32_t>(16, 0)) << "a reset canvas is blank";
  }
}
