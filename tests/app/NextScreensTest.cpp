// The screens a player reaches next are painted ahead from previews: opening them later
// paints nothing, and building the previews leaves the running game as it was.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <vector>

#include "../backends/sdl/SoftTarget.h"
#include "../hub/HubFixture.h"
#include "app/NextScreens.h"
#include "art/SpriteNames.h"
#include "backends/sdl/Renderer.h"
#include "engine/Node.h"
#include "engine/ScenePreview.h"
#include "games/minesweeper/MineSave.h"
#include "games/wood2048/Game4_4.h"
#include "games/wood2048/Rules2048.h"
#include "games/wood2048/Wood2048.h"

namespace {

using Surface = sdl_test::SoftTarget;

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

// Memory holds the screen shown and what is painted ahead from it: the loading bar paints
// only the hub ahead, the window drops the screens left behind, and each visit of the hub
// paints its boards ahead again.
TEST_F(NextScreensTest, OnlyTheShownScreenAndTheNextOnesStayPainted) {
  w().SetScreenSize(540, 960);
  w().platform.adsFill = false;  // no banner: the pictures are the screens' own
  Launch();
  Surface target(540, 960);
  backends::sdl::Renderer r(target.r);
  app::NextScreens next(w());
  auto paintAhead = [&] {
    int screens = 0;
    for (const engine::DrawList* list = next.Next(false); list; list = next.Next(true), ++screens)
      while (!r.PaintAhead(*list, 1.0)) {
      }
    return screens;
  };
  ASSERT_EQ(w().sceneName(), "Loading");
  r.Render(w().CollectDrawList());
  EXPECT_EQ(paintAhead(), 1) << "the hub with its chooser";
  ASSERT_GT(FramesUntilScene("Home"), 0);
  Frames(1);
  const engine::DrawList hub = w().CollectDrawList();
  r.Render(hub);
  EXPECT_EQ(r.stats().spritesPainted, 0) << "painted ahead";
  const size_t withLoading = r.spriteBytes();
  r.KeepOnly(hub);
  EXPECT_LT(r.spriteBytes(), withLoading) << "the loading screen's pictures go";
  r.Render(hub);
  EXPECT_EQ(r.stats().spritesPainted, 0) << "the hub's own stay";
  EXPECT_EQ(paintAhead(), 4) << "from the hub: the chooser and the three boards";

  Tap("minesweeperBtn");
  RunFor(0.6);
  Tap("hardBtn");
  ASSERT_GT(FramesUntilScene("MinesLevel"), 0);
  Frames(2);
  const engine::DrawList board = w().CollectDrawList();
  r.Render(board);
  EXPECT_EQ(r.stats().spritesPainted, 0) << "the Hard board";
  r.KeepOnly(board);
  EXPECT_EQ(paintAhead(), 0) << "nothing ahead of a board";
  w().LoadScene("Home");
  ASSERT_GT(FramesUntilScene("Home"), 0);
  Frames(1);
  r.Render(w().CollectDrawList());
  EXPECT_GT(r.stats().spritesPainted, 0) << "the hub's cards were let go with it";
  r.KeepOnly(w().CollectDrawList());
  EXPECT_EQ(paintAhead(), 4) << "back on the hub, its boards are painted ahead again";
  Tap("minesweeperBtn");
  RunFor(0.6);
  Tap("easyBtn");
  ASSERT_GT(FramesUntilScene("MinesLevel"), 0);
  Frames(2);
  r.Render(w().CollectDrawList());
  EXPECT_EQ(r.stats().spritesPainted, 0) << "the Easy board, opened on the second visit";
}

TEST_F(NextScreensTest, ABigSpriteShowsItsColoursFirstThenItsPixelsOnceItsBandsArePainted) {
  engine::World& world = w();
  world.SetScreenSize(540, 960);
  engine::Node* bg = world.CreateNode("bg");
  bg->size = world.canvasSize();
  bg->AddComponent<engine::Image>(art::sprite::kWoodBackground);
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

// On Wood 2048 the pictures to come are painted ahead, and for the merges the board being
// played can make, the scaled copies of their pops and "+n" texts too: the first swipe of a
// resumed full board, with its eight merges, paints no picture, lays out no text but the
// step counter and makes no copy. Building that preview plays, saves and changes nothing.
TEST_F(NextScreensTest, OnWood2048TheFirstMergesFindTheirPicturesAndTextsReady) {
  w().SetScreenSize(540, 960);
  LaunchToHub();
  Tap("wood2048Btn");
  ASSERT_GT(FramesUntilScene("Wood2048"), 0);
  Frames(2);
  auto* board = w().FindPath("Game4_4")->GetComponent<Game4_4>();
  auto* ui = w().FindPath("Wood2048Canvas")->GetComponent<Wood2048>();
  w2048::Board full;
  const int rows[4][4] = {{2, 2, 4, 4}, {8, 8, 16, 16}, {4, 4, 2, 2}, {16, 16, 8, 8}};
  for (int row = 1; row <= 4; ++row)
    for (int c = 1; c <= 4; ++c) full.at(row, c) = rows[row - 1][c - 1];
  board->SetBoard(full);
  Frames(1);
  Surface target(540, 960);
  backends::sdl::Renderer r(target.r);
  r.Render(w().CollectDrawList());

  const size_t sounds = audio->plays().size();
  app::NextScreens next(w());
  int lists = 0;
  for (const engine::DrawList* list = next.Next(false); list; list = next.Next(true), ++lists)
    while (!r.PaintAhead(*list, 1.0)) {
    }
  EXPECT_EQ(lists, 1);
  EXPECT_EQ(engine::World::Current(), &w());
  EXPECT_EQ(board->numMap, full);
  EXPECT_EQ(board->tiles().size(), 16u);
  EXPECT_EQ(audio->plays().size(), sounds);
  EXPECT_FALSE(Active("Wood2048Canvas/wood2048GameOverUI"));
  EXPECT_EQ(ui->scoresInFlight(), 0);

  const engine::Vec2 c = w().screenSize() * 0.5f;
  w().QueuePointer({engine::RawPointer::Kind::Down, 0, c + engine::Vec2{150, 0}});
  Frames(1);
  w().QueuePointer({engine::RawPointer::Kind::Up, 0, c - engine::Vec2{150, 0}});
  int frames = 0, texts = 0;
  for (; frames < 120; ++frames) {
    Frames(1);
    if (frames > 0 && !board->moving() && ui->scoresInFlight() < 8) break;  // a landing writes a new score
    r.Render(w().CollectDrawList());
    EXPECT_EQ(r.stats().spritesPainted, 0) << "frame " << frames;
    EXPECT_EQ(r.stats().copiesMade, 0) << "frame " << frames;
    texts += r.stats().textsRendered;
  }
  EXPECT_GT(frames, 20) << "the slide, the pops and the texts' rise were drawn";
  EXPECT_LE(texts, 1) << "only the step counter is new";

  // Each visit gets its preview again, for the board played then.
  w().LoadScene("Home");
  ASSERT_GT(FramesUntilScene("Home"), 0);
  next.Next(false);
  w().LoadScene("Wood2048");
  ASSERT_GT(FramesUntilScene("Wood2048"), 0);
  EXPECT_NE(next.Next(false), nullptr);
}

// The merges whose pops are made ahead: those a swipe of the board can make, or a new
// game's first ones.
TEST(Wood2048NextMerges, AreTheMergesOfAnyDirection) {
  w2048::Board b;
  EXPECT_EQ(Wood2048::NextMerges(b, 4), (std::vector<int>{4, 8}));
  b.at(1, 1) = 2;
  b.at(1, 4) = 2;   // a row apart: a swipe left or right merges them
  b.at(2, 1) = 16;
  b.at(4, 1) = 16;  // a column apart, with a gap
  b.at(3, 3) = 64;  // alone
  EXPECT_EQ(Wood2048::NextMerges(b, 4), (std::vector<int>{4, 32}));
  EXPECT_EQ(Wood2048::NextMerges(b, 1), (std::vector<int>{4}));
}

}  // namespace
