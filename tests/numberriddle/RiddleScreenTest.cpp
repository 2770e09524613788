// The Number Riddle inside the launched hub: presses refused at the wrong moments, the clock
// and the hard countdown, best times that only improve, buying, skipping and reset, and
// damaged stored values, all through taps on the real screen.
#include <gtest/gtest.h>

#include "../hub/HubFixture.h"
#include "../support/RefusalShake.h"
#include "RiddleSolver.h"
#include "core/MyGame.h"
#include "games/numberriddle/ButtonsMother.h"
#include "games/numberriddle/NumberBtn.h"
#include "games/numberriddle/NumberRiddle.h"
#include "games/numberriddle/RiddleDump.h"
#include "games/numberriddle/RiddleRules.h"
#include "backends/headless/Doubles.h"
#include "services/GameConfig.h"
#include "services/KV_SocialServices.h"

namespace {

using Mode = NumberRiddle::NumberRiddleMapMode;

class RiddleScreenTest : public hub_test::HubFixture {
 protected:
  void LaunchWith(std::initializer_list<std::pair<std::string, int32_t>> prefs = {}) {
    // The stores are opened and filled before the launch, so that the hub starts up with these
    // values already in place.
    OpenStores();
    for (auto& [key, value] : prefs) engine::PlayerPrefs::SetInt(key, value);
    ASSERT_TRUE(host->Launch());
    ASSERT_GT(FramesUntilScene("Home"), 0);
    Frames(1);
  }

  NumberRiddle* riddle() { return home()->numberRiddle; }
  ButtonsMother* Board() { return riddle::OpenBoard(); }
  int Steps() { return Board() ? Board()->stepsNow : -1; }
  int Pref(const std::string& key) { return engine::PlayerPrefs::GetInt(key, -999); }

  // Opens a board from the chooser and waits out its scramble.
  void Open(const std::string& button, bool waitScramble = true) {
    // The chooser may already be showing, for example after a reset, and then the hub button is
    // not tapped again.
    if (!Active("numberRiddleMapChooseUI")) Tap("numberRiddleBtn");
    Tap(button);
    ASSERT_NE(Board(), nullptr) << button;
    // The wait follows the number of moves drawn: 8 moves take 2.9 s, so 3.0 s are run. Presses
    // made earlier would be refused.
    if (waitScramble) RunFor(riddle::ScrambleSeconds(Board()->randomMoveStepNum) + 0.1);
  }

  // Solves the open 3x3 board by taps, the last one as the clock reaches `seconds` (at once
  // when negative).
  void SolveAt(int seconds) {
    ASSERT_TRUE(Board());
    riddle_test::Dumped d;
    d.n = 3;
    d.steps = 0;
    for (int p = 0; p < 9; ++p) d.cells.push_back(Board()->board().tiles[static_cast<size_t>(p)]);
    auto presses = riddle_test::Solve(d);
    ASSERT_TRUE(presses);
    for (size_t i = 0; i + 1 < presses->size(); ++i) {
      Tap("3_3/" + std::to_string((*presses)[i]));
      RunFor(0.15);
    }
    if (seconds >= 0) {
      ASSERT_LT(riddle()->passedSeconds, seconds) << "too slow to solve by then";
      while (riddle()->passedSeconds < seconds) Frames(1);
    }
    Tap("3_3/" + std::to_string(presses->back()));
    RunFor(0.15);
    ASSERT_TRUE(NumberRiddle::hasPassLevel);
    RunFor(0.6);
    ASSERT_TRUE(Active("numberRiddlePassLevelUI"));
  }
};

TEST_F(RiddleScreenTest, RefusedPressesCountNoStepAndMoveNothing) {
  LaunchWith();
  Open("Easy33Btn", false);
  // During the scramble.
  RunFor(0.5);
  const riddle::Board during = Board()->board();
  Tap("3_3/" + std::to_string(during.At(riddle::Step(during.empty, riddle::Dir::Left))));
  EXPECT_EQ(Steps(), 0);
  RunFor(riddle::ScrambleSeconds(Board()->randomMoveStepNum));
  ASSERT_TRUE(Board()->isBtnAllInInitialPos);
  const riddle::Board before = Board()->board();
  // Not in the blank's row or column: every such tile.
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c) {
      if (r == before.empty.row || c == before.empty.column) continue;
      Tap("3_3/" + std::to_string(before.At({r, c})));
      EXPECT_EQ(Steps(), 0) << r << "," << c;
      EXPECT_EQ(Board()->board(), before);
    }
  // During a move: a second press in the frames the slide takes is refused.
  const riddle::Cell next = before.empty.column > 1 ? riddle::Cell{before.empty.row, 1} : riddle::Cell{before.empty.row, 3};
  const riddle::Cell other = before.empty.row > 1 ? riddle::Cell{1, before.empty.column} : riddle::Cell{3, before.empty.column};
  Tap("3_3/" + std::to_string(before.At(next)));
  EXPECT_GT(Board()->MovingBtnNum, 0);
  Tap("3_3/" + std::to_string(before.At(other)));
  RunFor(0.3);
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(Board()->board().empty, next) << "only the first press moved";
  EXPECT_EQ(TextOf("map3x3Obj/nowStepText"), "Steps 1");
  EXPECT_EQ(TextOf("setpsTakenText"), "1");
  EXPECT_EQ(TextOf("bestStepText"), std::to_string(Board()->randomMoveStepNum));
}

// Seed 4489 draws a 3x3 scramble of 15 moves whose last one leaves the board solved. The board
// plays on by the same rule, counts those moves as steps to beat, takes presses only once they
// are over, and nothing is solved, timed or raised.
TEST_F(RiddleScreenTest, ANewBoardNeverStartsSolved) {
  LaunchWith();
  engine::RandomSource seeded(4489);
  riddle()->boards[0]->random = &seeded;
  Open("Easy33Btn", false);
  ASSERT_EQ(Board()->randomMoveStepNum, 15);
  RunFor(riddle::ScrambleSeconds(15) + 0.05);
  EXPECT_TRUE(Board()->scrambling()) << "the drawn count was not enough";
  EXPECT_FALSE(NumberRiddle::hasPassLevel);
  const int played = Board()->randomMoveStepNum;
  EXPECT_GT(played, 15);
  // Presses are taken when the scramble's seconds for the moves played are over, not before.
  RunFor(riddle::ScrambleSeconds(played) - riddle::ScrambleSeconds(15) - 0.1);
  EXPECT_TRUE(Board()->scrambling());
  RunFor(0.1);
  EXPECT_FALSE(Board()->scrambling());
  EXPECT_EQ(Board()->randomMoveStepNum, played);
  EXPECT_FALSE(riddle::IsSolved(Board()->board()));
  EXPECT_FALSE(NumberRiddle::hasPassLevel);
  EXPECT_FALSE(Active("numberRiddlePassLevelUI"));
  EXPECT_EQ(Pref("numberRiddle33Level"), -999) << "no level raised";
  const riddle::Board& b = Board()->board();
  const riddle::Cell press = b.empty.row > 1 ? riddle::Cell{1, b.empty.column} : riddle::Cell{3, b.empty.column};
  Tap("3_3/" + std::to_string(b.At(press)));
  RunFor(0.3);
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(TextOf("bestStepText"), std::to_string(played));
  riddle()->boards[0]->random = &engine::Random::Shared();
}

// After a game with presses, the stats under the top bar show the next board's figures from
// its first frame, whichever way it opens: Next, Replay, or another size from the chooser.
TEST_F(RiddleScreenTest, TheStatsShowTheNewBoardFromItsFirstFrame) {
  enum class Way { Next, Replay, OtherSize };
  for (Way way : {Way::Next, Way::Replay, Way::OtherSize}) {
    SetUp();
    LaunchWith();
    Open("Easy33Btn");
    SolveAt(-1);
    ASSERT_NE(TextOf("setpsTakenText"), "0");
    switch (way) {
      case Way::Next: Tap("numberRiddleNextBtn"); break;
      case Way::Replay: Tap("numberRiddleReplayBtn"); break;
      case Way::OtherSize:
        Tap("numberRiddleMenuBtn");
        Tap("numberRiddleBtn");
        Tap("Hard33Btn");
        break;
    }
    ASSERT_NE(Board(), nullptr);
    EXPECT_EQ(Board()->stepsNow, 0);
    EXPECT_EQ(TextOf("setpsTakenText"), "0") << static_cast<int>(way);
    EXPECT_EQ(TextOf("bestStepText"), std::to_string(Board()->randomMoveStepNum)) << static_cast<int>(way);
    EXPECT_EQ(TextOf("timeCounterText"), "00:00") << static_cast<int>(way);
    TearDown();
  }
}

TEST_F(RiddleScreenTest, ClockAndHardCountdownTimings) {
  LaunchWith();
  Open("Hard33Btn", false);
  // `at` is in seconds since the board was opened, and an empty countdown skips that check. The
  // times lie 0.05 s on either side of a change: the countdown turns at 1.5, 2.5 and 3.5 s and the
  // clock at whole seconds, so 1.45 s still shows "3" and 1.55 s shows "2", both at "00:01".
  struct Case { double at; const char* countdown; const char* clock; };
  const Case cases[] = {{0, "3", "00:00"},    {1.45, "3", "00:01"}, {1.55, "2", "00:01"}, {2.45, "2", "00:02"},
                        {2.55, "1", "00:02"}, {3.45, "1", "00:03"}, {3.55, "0", "00:03"}, {0.95, "", "00:00"}};
  double now = 0;
  for (const Case& c : cases) {
    if (c.at < now) {  // a fresh board: the clock starts again at zero
      Tap("numberRiddleBackHomeBtn");
      Open("Hard33Btn", false);
      now = 0;
    }
    // Only the difference is run: going from 1.45 to 1.55 takes 0.1 s. The rows must therefore
    // rise in time, and a smaller time reopens the board.
    RunFor(c.at - now);
    now = c.at;
    if (*c.countdown) {
      EXPECT_EQ(TextOf("numberRiddleHardTimeCounterText"), c.countdown) << c.at;
    }
    EXPECT_EQ(TextOf("timeCounterText"), c.clock) << c.at;
  }
  RunFor(1);
  EXPECT_FALSE(Active("numberRiddleHardModObj")) << "hidden after its backward animation";
  // The easy ladder has no countdown.
  Tap("numberRiddleBackHomeBtn");
  Open("Easy33Btn", false);
  EXPECT_FALSE(Active("numberRiddleHardModObj"));
}

// 42 s, then 50 s right after Next keeps 42, in memory and in the store; so does a 50 s
// solve after Reset. Used time and best time show on the result panel.
TEST_F(RiddleScreenTest, BestTimeOnlyImprovesAcrossNextReplayAndReset) {
  LaunchWith();
  Open("Easy33Btn");
  SolveAt(42);
  EXPECT_EQ(TextOf("numberRidleUsedTimeText"), "00:42");
  EXPECT_EQ(TextOf("numberRiddleBestTimeText"), "00:42");
  EXPECT_EQ(Pref("numberRiddle33BestTime"), 42);
  EXPECT_TRUE(Active("PassPanel/NewBest"));
  EXPECT_EQ(Pref("numberRiddle33Level"), 2);

  Tap("numberRiddleNextBtn");
  EXPECT_EQ(GameData::numberRiddle33BestTime, 42) << "Next leaves the best time alone";
  EXPECT_EQ(TextOf("map3x3Obj/nowLevelText"), "Level 2");
  // Next starts a board without going through Open, so its scramble has to be waited out here.
  RunFor(riddle::ScrambleSeconds(Board()->randomMoveStepNum) + 0.1);
  SolveAt(50);
  EXPECT_EQ(TextOf("numberRidleUsedTimeText"), "00:50");
  EXPECT_EQ(TextOf("numberRiddleBestTimeText"), "00:42");
  EXPECT_FALSE(Active("PassPanel/NewBest"));
  EXPECT_EQ(Pref("numberRiddle33BestTime"), 42);
  EXPECT_EQ(GameData::numberRiddle33BestTime, 42);

  Tap("numberRiddleReplayBtn");
  RunFor(riddle::ScrambleSeconds(Board()->randomMoveStepNum) + 0.1);
  Tap("numberRiddleBackHomeBtn");
  Tap("numberRiddleBtn");
  Tap("resetLevelsBtn");
  EXPECT_EQ(GameData::numberRiddle33BestTime, 42) << "Reset leaves the best time alone";
  Open("Easy33Btn");
  // Two solves had raised the level to 3, so a 1 here comes from the reset.
  EXPECT_EQ(TextOf("map3x3Obj/nowLevelText"), "Level 1");
  SolveAt(50);
  EXPECT_EQ(Pref("numberRiddle33BestTime"), 42);
  EXPECT_EQ(TextOf("numberRiddleBestTimeText"), "00:42");
}

TEST_F(RiddleScreenTest, BuyingWithExactlyTheLastDiamondsAndOneShort) {
  struct Case { int32_t balance; bool bought; };
  for (const Case c : {Case{100, true}, Case{99, false}}) {
    SCOPED_TRACE(c.balance);
    // Each row needs a hub launched from its own stored values, so the fixture is torn down and
    // set up again inside the loop. These calls come on top of the ones gtest makes around the
    // test, so both methods must bear being run twice in a row.
    SetUp();
    LaunchWith({{"moneyCount", c.balance}});
    Tap("numberRiddleBtn");
    Tap("Easy66Btn");
    RunFor(0.5);
    EXPECT_FALSE(Active("numberRiddleMapUI")) << "buying never opens the board";
    // A refused purchase leaves the key unwritten, which reads as -999.
    EXPECT_EQ(Pref("hasUnlockNumberRiddle66Easy"), c.bought ? 1 : -999);
    EXPECT_EQ(GameData::moneyCount, c.bought ? 0 : 99);
    EXPECT_EQ(Pref("moneyCount"), c.bought ? 0 : 99);
    EXPECT_EQ(TextOf("moneyCountText"), c.bought ? "0" : "99");
    EXPECT_EQ(Active("Easy66LockObj"), !c.bought);
    EXPECT_EQ(Active("Easy66LevelText"), c.bought);
    EXPECT_EQ(Active("shopUI"), !c.bought) << "one short opens the shop";
    if (c.bought) {
      Tap("Easy66Btn");
      EXPECT_TRUE(Active("map6x6Obj")) << "the next press opens it";
    }
    TearDown();
  }
}

TEST_F(RiddleScreenTest, SkipPaths) {
  struct Case {
    const char* what;
    int32_t balance;
    bool fill;
    const char* button;
    int32_t levelAfter;
    int32_t balanceAfter;
  };
  const Case cases[] = {
      {"diamonds", 100, true, "diamondNextBtn", 2, 0},
      {"diamonds, one short", 99, true, "diamondNextBtn", 1, 99},
      {"video with fill", 0, true, "videoNextBtn", 2, 0},
      {"video without fill", 0, false, "videoNextBtn", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    w().platform.adsFill = c.fill;
    LaunchWith({{"moneyCount", c.balance}, {"hasUnlockNumberRiddle66Hard", 1}});
    RunFor(3);  // the video loads
    Open("Hard66Btn");
    RunFor(3);
    const int warnings = audio->CountOf("warningSound");
    if (std::string(c.button) == "diamondNextBtn") {
      // A refusal shows on the button too: with the sound off it is the only sign.
      const auto shake = refusal_test::Watch(w(), *w().FindPath(c.button), [&] { Tap(c.button); }, 0.4f);
      EXPECT_EQ(shake.moved, c.balance == 99);
      EXPECT_TRUE(shake.back);
    } else {
      Tap(c.button);
    }
    if (std::string(c.button) == "videoNextBtn") {
      if (c.fill) {
        ASSERT_TRUE(Active("AdFullScreen"));
        RunFor(5.5);
        Tap("AdFullScreen/adCloseBtn");
      } else {
        EXPECT_TRUE(Active("rewardVideoNotReadyUI"));
      }
    }
    RunFor(1.5);
    EXPECT_EQ(Pref("numberRiddle66LevelHard"), c.levelAfter == 1 ? -999 : c.levelAfter);
    EXPECT_EQ(GameData::moneyCount, c.balanceAfter);
    EXPECT_EQ(TextOf("levelHasMoneyCountText"), std::to_string(c.balanceAfter));
    EXPECT_EQ(audio->CountOf("warningSound") - warnings, c.balance == 99 ? 1 : 0);
    ASSERT_TRUE(Active("map6x6Obj"));
    EXPECT_EQ(TextOf("map6x6Obj/nowLevelText"), "Level " + std::to_string(c.levelAfter));
    // A skip starts a new board at once: its clock counts from zero again.
    if (c.levelAfter == 2) {
      EXPECT_LT(riddle()->passedSeconds, 2);
      EXPECT_EQ(Board()->stepsNow, 0);
    } else {
      EXPECT_GE(riddle()->passedSeconds, 4);
    }
    TearDown();
  }
}

TEST_F(RiddleScreenTest, DamagedStoredValuesNeitherCrashNorUnlock) {
  // The levels -4 and 0 are too low and the unlocks 2 and -1 are not the 1 that opens a board. The
  // sound 1 for the hard 8x8 is the counterpart, showing that a stored unlock is still honoured.
  LaunchWith({{"numberRiddle33Level", -4},
              {"numberRiddle44LevelHard", 0},
              {"hasUnlockNumberRiddle55Easy", 2},
              {"hasUnlockNumberRiddle77Hard", -1},
              {"hasUnlockNumberRiddle88Hard", 1},
              {"numberRiddle33BestTime", 0}});
  EXPECT_EQ(GameData::hasUnlockNumberRiddle55Easy, 0);
  EXPECT_EQ(GameData::numberRiddle33BestTime, GameData::kNoBestTime);
  Tap("numberRiddleBtn");
  EXPECT_EQ(TextOf("Easy33LevelText"), "LV\n1");
  EXPECT_TRUE(Active("Easy55LockObj"));
  EXPECT_TRUE(Active("Hard77LockObj"));
  EXPECT_FALSE(Active("Hard88LockObj"));
  Tap("Easy33Btn");
  EXPECT_EQ(TextOf("map3x3Obj/nowLevelText"), "Level 1");
  RunFor(riddle::ScrambleSeconds(Board()->randomMoveStepNum) + 0.1);
  // The longest 3x3 scramble, 19 moves, uses 6.3 s of these nine with the margin, which leaves
  // about 2.7 s for the presses.
  SolveAt(9);
  // Counting on from the stored -4 would have given -3.
  EXPECT_EQ(Pref("numberRiddle33Level"), 2) << "counted from 1";
  EXPECT_EQ(Pref("numberRiddle33BestTime"), 9) << "a stored 0 is no best time";
}

// Each language puts the number where it belongs: after the word, before it, or inside it.
TEST_F(RiddleScreenTest, LevelAndStepTextsPlaceTheNumberAsTheLanguageDoes) {
  struct Case {
    const char* language;
    const char* badge;
    const char* level;
    const char* steps;
  };
  const Case cases[] = {
      {"English", "LV\n5", "Level 5", "Steps 0"},
      {"ChineseSimplified", "\u7B2C5\u5173", "\u7B2C5\u5173", "0\u6B65"},
      {"Japanese", "\u30EC\u30D9\u30EB\n5", "\u30EC\u30D9\u30EB5", "0\u624B"},
      {"Turkish", "Seviye\n5", "Seviye 5", "0 hamle"},
      {"Vietnamese", "C\u1EA5p \u0111\u1ED9\n5", "C\u1EA5p \u0111\u1ED9 5", "S\u1ED1 b\u01B0\u1EDBc 0"},
  };
  LaunchWith({{"numberRiddle33Level", 5}});
  for (const Case& c : cases) {
    ASSERT_TRUE(engine::Localization::Table("Localization").SetLanguage(c.language));
    Open("Easy33Btn", false);
    EXPECT_EQ(TextOf("Easy33LevelText"), c.badge) << c.language;
    EXPECT_EQ(TextOf("map3x3Obj/nowLevelText"), c.level) << c.language;
    EXPECT_EQ(TextOf("map3x3Obj/nowStepText"), c.steps) << c.language;
    Tap("numberRiddleBackHomeBtn");
    RunFor(0.5);
  }
}

TEST_F(RiddleScreenTest, ResetSetsLevelsToOneAndKeepsUnlocks) {
  LaunchWith({{"numberRiddle55Level", 7}, {"numberRiddle88LevelHard", 3}, {"hasUnlockNumberRiddle55Easy", 1}});
  Tap("numberRiddleBtn");
  EXPECT_EQ(TextOf("Easy55LevelText"), "LV\n7");
  Tap("resetLevelsBtn");
  // The first two had 7 and 3 stored. The easy 3x3 had nothing stored and shows 1 as well.
  for (const char* label : {"Easy55LevelText", "Hard88LevelText", "Easy33LevelText"}) EXPECT_EQ(TextOf(label), "LV\n1");
  EXPECT_EQ(Pref("numberRiddle55Level"), 1);
  EXPECT_EQ(Pref("numberRiddle88LevelHard"), 1);
  EXPECT_EQ(Pref("hasUnlockNumberRiddle55Easy"), 1);
  EXPECT_FALSE(Active("Easy55LockObj"));
}

// The review service is asked on every solve, of any board, once the 3x3 easy level (read
// before this solve counts) is 5 or more.
TEST_F(RiddleScreenTest, ReviewIsAskedOnEverySolveFromThe3x3EasyLevelFive) {
  struct Case { int32_t easy33Level; const char* board; bool asked; };
  // In the first row the solve itself raises the level from 4 to 5, which is too late to count.
  // The last row solves the hard board while the level that decides is still the easy one.
  for (const Case c : {Case{4, "Easy33Btn", false}, Case{5, "Easy33Btn", true}, Case{5, "Hard33Btn", true}}) {
    SCOPED_TRACE(std::to_string(c.easy33Level) + " " + c.board);
    SetUp();
    LaunchWith({{"numberRiddle33Level", c.easy33Level}});
    GameConfig::ShowReview = true;
    ASSERT_NE(KV_SocialServices::instance, nullptr);
    KV_SocialServices::instance->firstLaunchShowReviewOnlineTime = 0;
    Open(c.board);
    // Solved at once, since the time plays no part here.
    SolveAt(-1);
    EXPECT_EQ(engine::SaveFile::Store().GetInt(KV_SocialServices::ShowReviewCount, 0), c.asked ? 1 : 0);
    TearDown();
    // These settings are shared by the whole process, so they are put back before the next row or
    // test.
    GameConfig::ResetToDefaults();
  }
}

// One vibration per scramble move and per player move while vibration is on; none when off.
TEST_F(RiddleScreenTest, VibratesOncePerScrambleMoveAndPerPlayerMove) {
  for (int shake : {1, 0}) {
    SCOPED_TRACE(shake);
    SetUp();
    auto haptics = std::make_unique<backends::headless::RecordingHaptics>();
    // The host takes ownership below, so this pointer is only good while the host keeps the
    // object; the counts are read before TearDown.
    auto* fired = haptics.get();
    host->SetHaptics(std::move(haptics));
    LaunchWith();
    GameData::shakeValue = shake;
    // Taken after the launch, so that anything fired while starting up is left out.
    const size_t before = fired->fired.size();
    Open("Easy33Btn");
    const int scramble = Board()->randomMoveStepNum;
    // Open has waited out the scramble, so all its moves have fired: a scramble of 12 gives 12
    // here and 13 after the press below.
    EXPECT_EQ(fired->fired.size() - before, shake ? static_cast<size_t>(scramble) : 0u);
    const riddle::Board& b = Board()->board();
    // A tile right beside the blank, left of it where there is one, so the press slides a single
    // tile.
    const riddle::Cell press = b.empty.column > 1 ? riddle::Cell{b.empty.row, b.empty.column - 1}
                                                  : riddle::Cell{b.empty.row, b.empty.column + 1};
    Tap("3_3/" + std::to_string(b.At(press)));
    RunFor(0.2);
    ASSERT_EQ(Steps(), 1);
    EXPECT_EQ(fired->fired.size() - before, shake ? static_cast<size_t>(scramble) + 1 : 0u);
    TearDown();
  }
}

// A board left in the middle of a slide starts from the solved order when opened again, is
// scrambled anew, and takes presses once the scramble is over.
TEST_F(RiddleScreenTest, ABoardLeftMidSlideStartsAfreshWhenOpenedAgain) {
  LaunchWith();
  Open("Easy33Btn");
  const riddle::Board& b = Board()->board();
  const riddle::Cell press = b.empty.row > 1 ? riddle::Cell{1, b.empty.column} : riddle::Cell{3, b.empty.column};
  Tap("3_3/" + std::to_string(b.At(press)));
  ASSERT_GT(Board()->MovingBtnNum, 0);
  Tap("numberRiddleBackHomeBtn");
  EXPECT_FALSE(Active("numberRiddleMapUI"));
  Open("Easy33Btn", false);
  EXPECT_EQ(Board()->MovingBtnNum, 0);
  EXPECT_EQ(Steps(), 0);
  EXPECT_EQ(Board()->board(), riddle::Solved(3)) << "opens in the solved order";
  for (int t = 1; t <= 8; ++t) EXPECT_FALSE(Board()->node()->Find(std::to_string(t))->GetComponent<NumberBtn>()->isMoving) << t;
  RunFor(riddle::ScrambleSeconds(Board()->randomMoveStepNum) + 0.1);
  EXPECT_NE(Board()->board(), riddle::Solved(3)) << "scrambled anew";
  EXPECT_TRUE(riddle::IsSolvable(Board()->board()));
  const riddle::Board& now = Board()->board();
  const riddle::Cell next = now.empty.column > 1 ? riddle::Cell{now.empty.row, 1} : riddle::Cell{now.empty.row, 3};
  Tap("3_3/" + std::to_string(now.At(next)));
  RunFor(0.3);
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(Board()->board().empty, next);
}

}  // namespace
