// The screens a player reaches next are painted ahead from previews: opening them later
// paints nothing, and building the previews leaves the running game as it was.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <vector>

#include "../hub/HubFixture.h"
#include "app/NextScreens.h"
#include "art/SpriteNames.h"
#include "backends/sdl/Renderer.h"
#include "engine/Node.h"
#include "engine/ScenePreview.h"
#include "games/minesweeper/MineSave.h"

namespace {

struct Surface {
  SDL_Surface* s;
  SDL_Renderer* r;
  Surface(int w, int h)
      : s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_XRGB8888)), r(SDL_CreateSoftwareRenderer(s)) {}
  ~Surface() {
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
  }
  std::vector<uint8_t> Pixels() const {
    const auto* p = static_cast<const uint8_t*>(s->pixels);
    return {p, p + static_cast<size_t>(s->pitch) * static_cast<size_t>(s->h)};
  }
};

class NextScreensTest : public hub_test::HubFixture {};

TEST_F(NextScreensTest, PaintedAheadTheChooserAndTheHardBoardOpenWithEveryPictureReady) {
  w().SetScreenSize(540, 960);
  LaunchToHub();
  Surface target(540, 960);
  backends::sdl::Renderer r(target.r);
  r.Render(w().CollectDrawList());  // the hub as the window shows it

  app::NextScreens next(w());
  int screens = 0;
  for (const engine::DrawList* list = next.Next(false); list; list = next.Next(true), ++screens)
    while (!r.PaintAhead(*list, 1.0)) {
    }
  EXPECT_EQ(screens, 4);  // the hub with the chooser, Hard, Medium, Easy
  // The previews ran nothing of the game: the hub is still the current world's scene, and no
  // board was dealt or saved.
  EXPECT_EQ(engine::World::Current(), &w());
  EXPECT_EQ(w().sceneName(), "Home");
  EXPECT_EQ(home(), Home::instance);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(MineSave::CellKey(3, 1, 30, 1)));
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(MineSave::CanLoadGameKey(3)));

  Tap("minesweeperBtn");
  RunFor(0.6);
  r.Render(w().CollectDrawList());
  EXPECT_EQ(r.stats().spritesPainted, 0) << "the size chooser";
  Tap("hardBtn");
  ASSERT_GT(FramesUntilScene("MinesLevel"), 0);
  Frames(2);
  r.Render(w().CollectDrawList());
  EXPECT_EQ(r.stats().spritesPainted, 0) << "the Hard board";
}

TEST_F(NextScreensTest, ABigSpriteShowsItsColoursFirstThenItsPixelsOnceItsBandsArePainted) {
  engine::World& world = w();
  world.SetScreenSize(540, 960);
  engine::Node* bg = world.CreateNode("bg");
  bg->size = world.canvasSize();
  bg->AddComponent<engine::Image>(art::sprite::kLoadingBackground);
  world.Step(1.f / 60);
  const engine::DrawList list = world.CollectDrawList();

  Surface exact(540, 960), drafted(540, 960);
  backends::sdl::Renderer plain(exact.r), window(drafted.r);
  plain.Render(list);
  window.SetDrafts(true);
  // A screen about to show does not wait for its backdrop: it is queued, drafted meanwhile.
  EXPECT_TRUE(window.PaintAhead(list, 1.0));
  EXPECT_TRUE(window.painting());
  window.Render(list);
  EXPECT_EQ(window.stats().spritesPainted, 0);
  EXPECT_TRUE(window.painting());
  EXPECT_NE(drafted.Pixels(), exact.Pixels());
  // Its first and last rows already carry the backdrop's colours, not the clear colour.
  auto row = [](const Surface& s, int y) { return static_cast<const uint32_t*>(s.s->pixels)[y * s.s->pitch / 4 + 270]; };
  for (int y : {0, 959}) {
    const uint32_t a = row(drafted, y), b = row(exact, y);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(static_cast<int>((a >> (8 * k)) & 0xFF), static_cast<int>((b >> (8 * k)) & 0xFF), 40) << y;
  }
  bool finished = false;
  for (int i = 0; i < 1000 && window.painting(); ++i) finished = window.ContinuePainting(0.001) || finished;
  EXPECT_TRUE(finished);
  EXPECT_FALSE(window.painting());
  window.Render(list);
  EXPECT_EQ(window.stats().spritesPainted, 0) << "painted once, in its bands";
  EXPECT_EQ(drafted.Pixels(), exact.Pixels());
}

}  // namespace
