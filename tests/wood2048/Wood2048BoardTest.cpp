// The board in time on the headless engine: swipes through the pointer path, tiles that slide
// at their speed, the spawn after they stop, the near end, the end, the help and the guards.
#include <map>

#include "Wood2048Fixture.h"

namespace wood2048_test {
namespace {

class Wood2048BoardTest : public Wood2048Fixture {};

// Equal neighbours only in the columns: a left swipe moves nothing and must not end the game;
// an up swipe merges.
TEST_F(Wood2048BoardTest, FullBoardWithColumnPairsGoesOnAfterASwipeThatMovesNothing) {
  Open();
  const Rows columns{{{2, 4, 8, 16}, {2, 4, 8, 16}, {32, 64, 128, 256}, {4, 2, 4, 2}}};
  SetBoard(columns);
  const std::string before = Dump();
  SwipeAndSettle(Dir::Left);
  EXPECT_FALSE(board()->bGameOver);
  EXPECT_FALSE(ui()->isGameOver);
  EXPECT_EQ(Dump(), before);
  EXPECT_EQ(ui()->step, 0);
  EXPECT_FALSE(Active("wood2048GameOverUI"));

  SwipeAndSettle(Dir::Up);
  EXPECT_FALSE(board()->bGameOver);
  EXPECT_EQ(ui()->step, 1);
  const Board after = board()->numMap;
  EXPECT_EQ(after.at(1, 1), 4);
  EXPECT_EQ(after.at(1, 2), 8);
  EXPECT_EQ(after.at(1, 3), 16);
  EXPECT_EQ(after.at(1, 4), 32);
  EXPECT_EQ(w2048::EmptyCount(after), 3);  // four merged, one spawned
}

TEST_F(Wood2048BoardTest, FullBoardWithoutEqualNeighboursEndsRightAfterTheSpawnThatFilledIt) {
  Open();
  SetBoard({{{8, 16, 8, 16}, {16, 8, 16, 8}, {8, 16, 8, 16}, {32, 64, 128, 0}}});
  SwipeAndSettle(Dir::Right);  // the last row slides over, the spawn fills its first cell
  EXPECT_EQ(w2048::EmptyCount(board()->numMap), 0);
  EXPECT_TRUE(board()->bGameOver);
  EXPECT_TRUE(ui()->isGameOver);
  EXPECT_TRUE(Logged("game over"));
  // No video ready: the final view at once, with an interstitial.
  EXPECT_TRUE(Active("wood2048GameOverUI/Panel/notContinueUI"));
  EXPECT_FALSE(Active("wood2048GameOverUI/Panel/continueUI"));
  EXPECT_EQ(TextOf("wood2048GameOverUI/Panel/Title/TipsTileText"), L("Game.GameOver"));
  EXPECT_EQ(adapter->interstitials, 1);

  // Later swipes are ignored.
  const std::string ended = Dump();
  SwipeAndSettle(Dir::Left);
  SwipeAndSettle(Dir::Up);
  EXPECT_EQ(Dump(), ended);
  EXPECT_EQ(ui()->step, 1);
}

TEST_F(Wood2048BoardTest, NearEndIsToldOncePerGame) {
  adapter->SetReady(true);
  Open();
  // 12 tiles, no merge possible on a left swipe; the row with a gap slides.
  SetBoard({{{8, 16, 8, 16}, {16, 8, 16, 8}, {0, 0, 16, 32}, {0, 0, 128, 256}}});
  SwipeAndSettle(Dir::Left);
  EXPECT_EQ(w2048::EmptyCount(board()->numMap), 3);
  EXPECT_TRUE(board()->helpedEmpty3);
  EXPECT_TRUE(Active("wood2048GameOverUI/Panel/continueUI"));
  EXPECT_EQ(TextOf("TipsTileText"), "Need Help ?");
  EXPECT_EQ(TextOf("continueTimeCounterText"), "5");
  EXPECT_TRUE(board()->isGameStoped);

  // The countdown closes the offer and the game goes on.
  Frames(5 * 60 + 2);
  EXPECT_FALSE(Active("wood2048GameOverUI"));
  EXPECT_FALSE(board()->isGameStoped);

  // Fewer empty cells after the next spawn, but no second offer.
  SwipeAndSettle(Dir::Right);
  EXPECT_EQ(w2048::EmptyCount(board()->numMap), 2);
  EXPECT_FALSE(Active("wood2048GameOverUI"));
  EXPECT_FALSE(board()->isGameStoped);
}

TEST_F(Wood2048BoardTest, HelpOnAFullBoardRemovesEveryTwoAndFourAndTheGameGoesOn) {
  Open();
  SetBoard({{{2, 4, 8, 16}, {4, 2, 4, 2}, {32, 4, 64, 2}, {4, 2, 128, 8}}});
  board()->bGameOver = true;  // as after the end
  board()->Delete2_4();
  world->Step(kDt);
  EXPECT_EQ(Dump(), ". . 8 16\n. . . .\n32 . 64 .\n. . 128 8\n");
  EXPECT_EQ(board()->emptyNum, 10);
  EXPECT_EQ(board()->tiles().size(), 6u);
  EXPECT_FALSE(board()->bGameOver);
  // No tile is spawned by the help; the next swipe fills a gap.
  SwipeAndSettle(Dir::Left);
  EXPECT_EQ(ui()->step, 1);
  EXPECT_EQ(Tiles(), 7);
}

// A help granted while tiles slide (a short offer can run out during the video) waits for the
// move to end: a merging tile keeps its partner, and no 2 or 4 is left afterwards.
TEST_F(Wood2048BoardTest, HelpDuringAMoveWaitsForTheTilesToStop) {
  Open();
  SetBoard({{{2, 2, 0, 8}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 16}}});
  Swipe(Dir::Left);
  ASSERT_TRUE(board()->moving());
  board()->Delete2_4();
  EXPECT_EQ(board()->tiles().size(), 4u);  // nothing taken from under the move
  Settle();
  Frames(2);
  EXPECT_EQ(board()->numMap.at(1, 2), 8);
  EXPECT_EQ(board()->numMap.at(4, 1), 16);
  for (int s = 1; s <= 16; ++s) {
    const int v = board()->numMap.num[static_cast<size_t>(s)];
    EXPECT_TRUE(v != 2 && v != 4) << s;  // the merged 4 and the spawn went too
  }
  EXPECT_EQ(board()->emptyNum, 14);
  EXPECT_EQ(static_cast<int>(board()->tiles().size()), 2);
}

// The first spawn of a new game: even odds of 2 and 4, any cell.
TEST_F(Wood2048BoardTest, FirstSpawnIsATwoOrAFourWithEvenOddsOnAnyCell) {
  Open();
  engine::Random::InitState(77);
  std::map<int, int> numbers, slots;
  constexpr int kGames = 1600;
  for (int g = 0; g < kGames; ++g) {
    board()->NewGame();
    ASSERT_EQ(Tiles(), 1);
    for (int s = 1; s <= 16; ++s)
      if (int v = board()->numMap.num[static_cast<size_t>(s)]) ++numbers[v], ++slots[s];
    world->Step(kDt);  // the old tile and its sound go
  }
  EXPECT_EQ(numbers.size(), 2u);
  EXPECT_NEAR(numbers[4] / double(kGames), 0.5, 0.04);
  EXPECT_EQ(slots.size(), 16u);
  for (auto [slot, n] : slots) EXPECT_NEAR(n / double(kGames), 1 / 16.0, 0.025) << slot;
}

// A tile crossing the board at its speed: 3 cells at 3600 units/s arrive on the 8th frame of
// 60 units each (moved > 450 - 3), and the next tile appears on that frame, not before.
TEST_F(Wood2048BoardTest, NextTileSpawnsOnTheFrameTheLastTileArrives) {
  Open();
  SetBoard({{{0, 0, 0, 2}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}});
  const engine::Vec2 c = world->screenSize() * 0.5f;
  world->QueuePointer({engine::RawPointer::Kind::Down, 0, c + engine::Vec2{200, 0}});
  world->Step(kDt);
  world->QueuePointer({engine::RawPointer::Kind::Up, 0, c - engine::Vec2{200, 0}});
  int frames = 0;
  do {
    world->Step(kDt);
    ++frames;
    if (frames < 8) {
      EXPECT_EQ(board()->tiles().size(), 1u) << frames;
      EXPECT_GT(board()->isMovingBtnNum, 0) << frames;
    }
  } while (board()->moving() && frames < 60);
  EXPECT_EQ(frames, 8);
  EXPECT_EQ(board()->tiles().size(), 2u);
  EXPECT_EQ(board()->numMap.at(1, 1), 2);
  EXPECT_EQ(board()->tiles().front()->node()->localPosition, Game4_4::CellPosition(1, 1));
}

// A second swipe while the tiles move, or while a dialog holds the board, is dropped: it
// neither moves anything then nor later.
TEST_F(Wood2048BoardTest, SwipesDuringAMoveOrWhileStoppedAreIgnoredNotQueued) {
  Open();
  SetBoard({{{2, 0, 0, 4}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}});
  // Quick strokes, a press and a release a frame apart: the 4 needs 5 frames for its 2 cells.
  auto stroke = [&](engine::Vec2 from, engine::Vec2 to) {
    world->QueuePointer({engine::RawPointer::Kind::Down, 0, from});
    world->Step(kDt);
    world->QueuePointer({engine::RawPointer::Kind::Up, 0, to});
    world->Step(kDt);
  };
  stroke({700, 960}, {300, 960});  // left: the 4 is under way
  ASSERT_TRUE(board()->moving());
  stroke({300, 960}, {700, 960});  // right
  ASSERT_TRUE(board()->moving());
  stroke({540, 1200}, {540, 700});  // down, on the frame the 4 arrives
  Settle();
  Frames(30);
  EXPECT_EQ(ui()->step, 1);
  EXPECT_EQ(board()->numMap.at(1, 1), 2);
  EXPECT_EQ(board()->numMap.at(1, 2), 4);
  EXPECT_EQ(Tiles(), 3);

  board()->GameStoped();
  const std::string held = Dump();
  SwipeAndSettle(Dir::Right);
  EXPECT_EQ(Dump(), held);
  board()->GameReStart();
  Frames(5);
  EXPECT_EQ(Dump(), held);  // nothing was kept for later
  EXPECT_EQ(ui()->step, 1);
}

TEST_F(Wood2048BoardTest, ShortStrokesAndDiagonalsAreNoSwipe) {
  Open();
  SetBoard({{{0, 0, 0, 2}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 4, 0}}});
  const std::string before = Dump();
  Swipe(Dir::Left, 5);  // 5 px: not past either threshold
  const engine::Vec2 c = world->screenSize() * 0.5f;
  world->QueuePointer({engine::RawPointer::Kind::Down, 0, c});
  world->Step(kDt);
  world->QueuePointer({engine::RawPointer::Kind::Up, 0, c + engine::Vec2{-150, 150}});
  world->Step(kDt);
  Settle();
  EXPECT_EQ(Dump(), before);
  EXPECT_EQ(ui()->step, 0);
}

// A finger swipes past 5 px; the mouse, though the engine lists it among the touches too, is
// judged as a pointer and needs more than 10.
TEST_F(Wood2048BoardTest, AFingerSwipesPastFivePixelsAndTheMousePastTen) {
  struct Case {
    const char* what;
    int pointer;
    float length;
    bool moves;
  };
  const std::vector<Case> cases = {
      {"finger, 7 px", kFinger, 7, true},   {"mouse, 7 px", kMouse, 7, false},
      {"mouse, 10 px", kMouse, 10, false},  {"mouse, 12 px", kMouse, 12, true},
      {"finger, 5 px", kFinger, 5, false},
  };
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetBoard({{{0, 0, 0, 2}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}});
    const int steps = ui()->step;
    Swipe(Dir::Left, c.length, c.pointer);
    Settle();
    EXPECT_EQ(board()->numMap.at(1, 1) == 2, c.moves) << Dump();
    EXPECT_EQ(ui()->step, steps + (c.moves ? 1 : 0));
  }
}

TEST_F(Wood2048BoardTest, ShadowsAndDrawOrderFollowTheCells) {
  Open();
  SetBoard({{{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 8, 0}}});
  Btn2048* bottom = board()->tiles().front();
  EXPECT_FALSE(bottom->shadow->activeSelf());
  SwipeAndSettle(Dir::Up);
  EXPECT_EQ(bottom->mapIdRow, 1);
  EXPECT_TRUE(bottom->shadow->activeSelf());
  // Every tile drawn after the tiles of earlier slots.
  int last = -1;
  for (int s = 1; s <= 16; ++s)
    if (Btn2048* t = board()->btnMap[static_cast<size_t>(s)]) {
      EXPECT_GT(t->node()->GetSiblingIndex(), last);
      last = t->node()->GetSiblingIndex();
    }
}

TEST_F(Wood2048BoardTest, MergeDoublesThePartnerPlaysTheMergeSoundAndTilesVibrateOnArrival) {
  Open();
  SetBoard({{{0, 0, 0, 0}, {2, 2, 2, 2}, {0, 0, 0, 0}, {0, 0, 0, 0}}});
  audio.Clear();
  haptics.fired.clear();
  SwipeAndSettle(Dir::Left);
  EXPECT_EQ(board()->numMap.at(2, 1), 4);
  EXPECT_EQ(board()->numMap.at(2, 2), 4);
  EXPECT_EQ(audio.CountOf("unlockSound"), 2);
  EXPECT_EQ(static_cast<int>(haptics.fired.size()), 3);  // the three tiles that moved
  GameData::shakeValue = 0;
  haptics.fired.clear();
  SwipeAndSettle(Dir::Right);
  EXPECT_TRUE(haptics.fired.empty());
}

}  // namespace
}  // namespace wood2048_test

namespace wood2048_test {
namespace {

// Reduced motion cuts the decoration short and keeps the rules' time: the merge's pop and the
// "+4" flight end at once, the slide takes as many frames as without it.
TEST_F(Wood2048BoardTest, ReducedMotionEndsTheMergePopAtOnceAndKeepsTheSlide) {
  Open();
  std::map<bool, int> slideFrames;
  for (bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
    world->tweens().reducedMotion = reduced;
    SetBoard({{{0, 0, 2, 2}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}});
    const engine::Vec2 c = world->screenSize() * 0.5f;
    world->QueuePointer({engine::RawPointer::Kind::Down, 0, c + engine::Vec2{200, 0}});
    world->Step(kDt);
    world->QueuePointer({engine::RawPointer::Kind::Up, 0, c - engine::Vec2{200, 0}});
    int frames = 0;
    do {
      world->Step(kDt);
      ++frames;
    } while (board()->moving() && frames < 60);
    slideFrames[reduced] = frames;
    ASSERT_EQ(board()->numMap.at(1, 1), 4);
    engine::Node* face = nullptr;
    for (Btn2048* t : board()->tiles())
      if (t->myNum == 4 && t->node()->localPosition == Game4_4::CellPosition(1, 1)) face = t->node()->Find("Face");
    ASSERT_NE(face, nullptr);
    for (int i = 0; i < 3; ++i) world->Step(kDt);
    if (reduced) {
      EXPECT_EQ(engine::Tweens::Count(face), 0);
      EXPECT_EQ(face->localScale, (engine::Vec3{1, 1, 1}));
      EXPECT_EQ(ui()->scoresInFlight(), 0);
    } else {
      EXPECT_GT(engine::Tweens::Count(face), 0) << "the pop still runs";
      EXPECT_GT(ui()->scoresInFlight(), 0) << "the +4 still flies";
    }
    LandScores();
    for (int i = 0; i < 60; ++i) world->Step(kDt);
  }
  EXPECT_GT(slideFrames[true], 2);
  EXPECT_EQ(slideFrames[true], slideFrames[false]);
}

}  // namespace
}  // namespace wood2048_test
