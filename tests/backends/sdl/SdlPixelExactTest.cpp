// Sprites at rest land on whole device pixels and are painted at the size they show: cells
// whose canvas size falls between pixels tile without gaps and copy 1:1; big sprites painted
// in bands and panels kept as caps and a middle tile show the very pixels of one whole paint;
// the caches stay inside their budgets without dropping what is on screen.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "art/RasterCanvas.h"
#include "art/Skin.h"
#include "art/SpriteNames.h"
#include "backends/sdl/Renderer.h"
#include "backends/sdl/TextureCache.h"
#include "engine/Presentation.h"
#include "engine/World.h"
#include "SoftTarget.h"

namespace {

using engine::Color;
using engine::Image;

using Target = sdl_test::SoftTarget;

// pos is the node's centre in canvas units, with y pointing up. The node is returned so that a
// test can move it or reach its Image.
engine::Node* Add(engine::World& w, const std::string& name, engine::Vec2 size, engine::Vec2 pos, const char* sprite) {
  engine::Node* n = w.CreateNode(name);
  n->size = size;
  n->localPosition = {pos.x, pos.y, 0};
  n->AddComponent<Image>(sprite);
  return n;
}

}  // namespace

// The canvas is 1080 units wide, so a unit is half a pixel. Cell 0 is centred at -502.5 and its
// left edge at -536 lands on pixel 270 - 268 = 2; the next edges fall on 35.5 and 69. Rounding the
// shared edge at 35.5 makes one neighbour 33 pixels wide and the other 34.
TEST(PixelExact, CellsBetweenPixelsTileWithoutGapsAndCopyOneToOne) {
  // Hard's cells at 540 x 960: 67 canvas units are 33.5 pixels.
  engine::World w;
  w.SetScreenSize(540, 960);
  constexpr int kCols = 16;
  constexpr float kCell = 67;
  for (int c = 0; c < kCols; ++c)
    Add(w, "cell", {kCell, kCell}, {(c - kCols / 2.f + 0.5f) * kCell, 0.25f}, art::sprite::kMineCovered);
  w.Step(1 / 60.f);
  Target out(540, 960);
  backends::sdl::Renderer r(out.r);
  r.Render(w.CollectDrawList());
  EXPECT_EQ(r.stats().resampled, 0) << "every cell a plain copy";
  EXPECT_LE(r.stats().spritesPainted, 2) << "one bitmap per pixel size (33 and 34)";
  const auto& placed = r.placements();
  ASSERT_EQ(placed.size(), static_cast<size_t>(kCols));
  for (int c = 0; c < kCols; ++c) {
    // Placements are read in draw order, which here is the order the cells were created in.
    const SDL_Rect& b = placed[static_cast<size_t>(c)].bounds;
    EXPECT_TRUE(b.w == 33 || b.w == 34) << "cell " << c << " is " << b.w << " px wide";
    EXPECT_EQ(b.h, placed[0].bounds.h);
    EXPECT_TRUE(placed[static_cast<size_t>(c)].cuttable);
    if (c + 1 < kCols) {
      EXPECT_EQ(b.x + b.w, placed[static_cast<size_t>(c) + 1].bounds.x) << "gap or overlap after cell " << c;
    }
  }
}

// A sliding sprite (a tile on its way) lands a different fraction of a pixel each frame; it
// keeps one pixel size on the way, so one picture serves the whole slide.
TEST(PixelExact, ASlidingSpriteKeepsOneSizeAndOnePicture) {
  engine::World w;
  w.SetScreenSize(540, 960);
  engine::Node* tile = Add(w, "tile", {67, 67}, {-300, 0.25f}, art::sprite::kMineCovered);  // 33.5 px
  Target out(540, 960);
  backends::sdl::Renderer r(out.r);
  w.Step(1 / 60.f);
  r.Render(w.CollectDrawList());
  // The render at rest above is not counted, and width is taken from the first moving frame,
  // because the size at rest may differ from the size in motion.
  int painted = 0, width = 0;
  // The uneven steps vary the fraction of a pixel: the first moves the tile 37.3 units, or 18.65
  // pixels, to the right and about 6.9 pixels up.
  for (float step : {37.3f, 41.9f, 38.6f, 43.1f, 39.7f, 40.4f, 36.8f, 42.2f}) {
    tile->localPosition.x += step;
    tile->localPosition.y += step * 0.37f;
    w.Step(1 / 60.f);
    r.Render(w.CollectDrawList());
    painted += r.stats().spritesPainted;
    const SDL_Rect& b = r.placements()[0].bounds;
    if (width == 0) width = b.w;
    EXPECT_EQ(b.w, width) << "at x " << tile->localPosition.x;
    EXPECT_EQ(b.h, width);
    EXPECT_EQ(r.stats().resampled, 0);
  }
  EXPECT_LE(painted, 1) << "the slide's one size, if it is not the size at rest";
}

TEST(PixelExact, ASpritePaintedInBandsEqualsOneWholePaint) {
  // The backdrop at 600 x 1000 pixels takes several bands.
  engine::World w;
  w.SetScreenSize(600, 1000);
  Add(w, "bg", w.canvasSize(), {0, 0}, art::sprite::kWoodBackground);
  w.Step(1 / 60.f);
  Target out(600, 1000);
  backends::sdl::Renderer r(out.r);
  r.Render(w.CollectDrawList());
  const SDL_Rect b = r.placements()[0].bounds;
  ASSERT_GT(b.w * b.h, backends::sdl::Renderer::kBandPixels);

  const engine::Vec2 c = w.canvasSize();
  art::RasterCanvas whole(b.w, b.h);
  const float ax = b.w / c.x, ay = b.h / c.y;
  whole.SetTransform({ax, 0, 0, -ay, c.x / 2 * ax, c.y / 2 * ay});
  art::Skin::Paint(whole, art::sprite::kWoodBackground, {-c.x / 2, -c.y / 2, c.x / 2, c.y / 2}, Color::White());
  std::vector<uint32_t> argb(static_cast<size_t>(b.w) * static_cast<size_t>(b.h));
  whole.ToARGB(argb.data(), b.w);
  ASSERT_TRUE(whole.Opaque());
  int different = 0;
  for (int y = 0; y < b.h; ++y)
    for (int x = 0; x < b.w; ++x)
      different += out.At(b.x + x, b.y + y) != (argb[static_cast<size_t>(y * b.w + x)] & 0xFFFFFF);
  EXPECT_EQ(different, 0);
}

TEST(PixelExact, SlicedPanelsAndBoardsShowTheSamePixelsFromLessMemory) {
  engine::World w;
  w.SetScreenSize(540, 960);
  Add(w, "bg", w.canvasSize(), {0, 0}, art::sprite::kWoodBackground);
  Add(w, "board", {1040, 1200}, {0, 200}, art::sprite::kMineBoard);
  Add(w, "panel", {860, 700}, {0, -300}, art::sprite::kPanel);
  Add(w, "bar", {420, 150}, {0, -800}, art::sprite::kPanelDark)->GetComponent<Image>()->color = Color{1, 1, 1, 0.8f};
  Add(w, "banner", {1080, 270}, {0, 825}, art::sprite::kBannerStrip);
  w.Step(1 / 60.f);
  Target sliced(540, 960), whole(540, 960);
  backends::sdl::Renderer a(sliced.r), b(whole.r);
  b.SetSlicing(false);
  a.Render(w.CollectDrawList());
  b.Render(w.CollectDrawList());
  EXPECT_EQ(sliced.DifferentPixels(whole), 0);
  EXPECT_EQ(a.stats().resampled, 0);
  EXPECT_LT(a.spriteBytes() - (540 * 960 * 4 + 256), (b.spriteBytes() - (540 * 960 * 4 + 256)) / 2)
      << "the caps and tiles of the board and panels take under half their whole bitmaps";
}

TEST(PixelExact, ABarKeepsOnlyThePictureOfItsLatestFill) {
  engine::World w;
  w.SetScreenSize(540, 960);
  auto* bar = Add(w, "bar", {800, 60}, {0, 0}, art::sprite::kProgressFill)->GetComponent<Image>();
  Target out(540, 960);
  backends::sdl::Renderer r(out.r);
  bar->fillAmount = 0.05f;
  w.Step(1 / 60.f);
  r.Render(w.CollectDrawList());
  // Cache size after a single fill. Nineteen more fills follow, each painting a new picture, so an
  // equal size at the end means each one replaced the one before.
  const size_t one = r.spriteBytes();
  for (int i = 2; i <= 20; ++i) {
    bar->fillAmount = 0.05f * static_cast<float>(i);
    w.Step(1 / 60.f);
    r.Render(w.CollectDrawList());
    ASSERT_EQ(r.stats().spritesPainted, 1) << "fill " << bar->fillAmount;
  }
  EXPECT_EQ(r.spriteBytes(), one);
}

TEST(TextureCache, DropsTheOldestButNeverWhatTheFrameUses) {
  backends::sdl::TextureCache cache(1000);  // under two 10 x 10 bitmaps (656 bytes each)
  backends::sdl::CachedTexture t;
  t.w = 10, t.h = 10;
  cache.BeginFrame(1);
  cache.Put("a", t);
  cache.Put("b", t);
  EXPECT_NE(cache.Peek("a"), nullptr) << "both on screen in frame 1";
  EXPECT_NE(cache.Peek("b"), nullptr);
  cache.BeginFrame(2);
  // Find counts as a use in the current frame, which protects b. Adding c brings the total to 3 x
  // 656 = 1968 bytes, and a, last used in frame 1, is dropped. The 1312 bytes left still exceed
  // the budget of 1000, but b and c both belong to frame 2.
  ASSERT_NE(cache.Find("b"), nullptr);
  cache.Put("c", t);
  EXPECT_EQ(cache.Peek("a"), nullptr) << "a went unused in frame 2";
  EXPECT_NE(cache.Peek("b"), nullptr);
  EXPECT_NE(cache.Peek("c"), nullptr);
  cache.SetBudget(700);
  EXPECT_EQ(cache.size(), 2u) << "a smaller budget waits for the frame to end";
  cache.BeginFrame(3);
  cache.Find("c");
  // Only c has been used in frame 3, so applying the budget again can now drop b, and the 656
  // bytes of c fit within 700.
  cache.SetBudget(700);
  EXPECT_EQ(cache.Peek("b"), nullptr);
  EXPECT_NE(cache.Peek("c"), nullptr);
}

// A soft backdrop is kept at a sixteenth of its pixels and smoothed back up as it is drawn:
// it shows within a few levels of its whole painting, under a board too, and any part of the
// frame repainted on its own shows the very pixels of the whole frame.
TEST(PixelExact, ASoftBackdropIsKeptSmallAndAnyPartOfItMatchesTheWhole) {
  engine::World w;
  w.SetScreenSize(540, 960);
  Add(w, "bg", w.canvasSize(), {0, 0}, art::sprite::kHubBackground);
  Add(w, "board", {1040, 1200}, {0, 200}, art::sprite::kMineBoard);
  w.Step(1 / 60.f);
  const engine::DrawList list = w.CollectDrawList();
  Target soft(540, 960), full(540, 960);
  backends::sdl::Renderer a(soft.r), b(full.r);
  b.SetSoftPictures(false);
  a.Render(list);
  b.Render(list);
  EXPECT_LT(a.spriteBytes(), b.spriteBytes() - 540 * 960 * 4 * 7 / 8) << "the backdrop takes a sixteenth";
  int worst = 0;
  for (int y = 0; y < 960; ++y)
    for (int x = 0; x < 540; ++x)
      for (int k = 0; k < 24; k += 8)
        worst = std::max(worst, std::abs(static_cast<int>((soft.At(x, y) >> k) & 0xFF) - static_cast<int>((full.At(x, y) >> k) & 0xFF)));
  EXPECT_LE(worst, 3) << "no channel further than 3 levels from the whole painting";

  const SDL_Rect parts[] = {{0, 0, 540, 960}, {0, 0, 1, 1}, {539, 959, 1, 1}, {13, 7, 61, 45}, {100, 300, 300, 400},
                            {0, 900, 540, 60}, {270, 0, 3, 960}};
  std::vector<uint32_t> whole(540 * 960);
  for (int y = 0; y < 960; ++y)
    for (int x = 0; x < 540; ++x) whole[static_cast<size_t>(y * 540 + x)] = soft.At(x, y);
  for (const SDL_Rect& part : parts) {
    SDL_SetRenderDrawColor(soft.r, 255, 0, 255, 255);
    SDL_RenderFillRect(soft.r, &part);
    a.Prepare(list);
    a.Draw(&part);
    int different = 0;
    for (int y = 0; y < 960; ++y)
      for (int x = 0; x < 540; ++x) different += soft.At(x, y) != whole[static_cast<size_t>(y * 540 + x)];
    EXPECT_EQ(different, 0) << part.x << "," << part.y << " " << part.w << "x" << part.h;
  }
}

// A label whose text changes as it shows (the loading bar's percentage) keeps the picture of
// its latest text only; one that pops through sizes keeps each size.
TEST(PixelExact, ALabelCountingUpKeepsOnlyItsLatestText) {
  engine::World w;
  w.SetScreenSize(540, 960);
  engine::Node* n = w.CreateNode("percent");
  n->size = {400, 80};
  auto* label = n->AddComponent<engine::Label>("0 %", 52, Color::White());
  Target out(540, 960);
  backends::sdl::Renderer r(out.r);
  w.Step(1 / 60.f);
  r.Render(w.CollectDrawList());
  const size_t one = r.textBytes();
  ASSERT_GT(one, 0u);
  for (int i = 1; i <= 100; ++i) {
    label->text = std::to_string(i) + " %";
    w.Step(1 / 60.f);
    r.Render(w.CollectDrawList());
  }
  EXPECT_LE(r.textBytes(), 2 * one);
  EXPECT_EQ(r.stats().textsRendered, 1);
}
