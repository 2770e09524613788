// The screen around the board: score flight and best score, the new-number dialog and its
// claims, the help and continue offers with their countdowns and grants, and the switches.
#include <algorithm>

#include "Wood2048Fixture.h"
#include "engine/KeyInput.h"
#include "games/wood2048/SwipeReader.h"
#include "games/wood2048/Wood2048Save.h"
#include "services/KV_GameServices.h"

namespace wood2048_test {
namespace {

class Wood2048ScreenTest : public Wood2048Fixture {
 protected:
  // The video was watched to its reward; the grant comes a second later.
  void CompleteVideo() {
    KV_AdServices::rwdAdCompletedEvent.Invoke();
    Frames(61);
  }
  // A game that ends on the next right swipe (the spawn fills the board, no pair left).
  void SetEndingBoard() { SetBoard({{{8, 16, 8, 16}, {16, 8, 16, 8}, {8, 16, 8, 16}, {32, 64, 128, 0}}}); }
  // The dialog's panel has popped in and takes taps.
  void DialogUp() { Frames(30); }
};

// Back in the middle of a game keeps it; the next visit asks the saved-game question over the
// kept board, and Continue goes on with its score, steps and time.
TEST_F(Wood2048ScreenTest, AGameLeftByBackIsOfferedAgainAndGoesOn) {
  Open();
  EXPECT_FALSE(Active("continueLastTimeUI"));
  SetBoard({{{2, 2, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 4}}});
  SwipeAndSettle(Dir::Left);
  LandScores();
  Frames(61 * 3);
  const std::string board = Dump();
  Tap("backHomeBtn");
  Frames(2);
  ASSERT_EQ(world->sceneName(), "Home");
  ASSERT_TRUE(engine::PlayerPrefs::HasKey(Wood2048Save::kSavedGameKey));

  Open();
  ASSERT_TRUE(Active("continueLastTimeUI"));
  EXPECT_EQ(Dump(), board);  // waiting behind the question
  EXPECT_EQ(TextOf("scoreText"), "0");
  const std::string still = Dump();
  Swipe(Dir::Down);  // the question holds the board (the stroke misses its buttons)
  Settle();
  EXPECT_EQ(Dump(), still);
  Tap("continueLastTimeBtn");
  EXPECT_FALSE(Active("continueLastTimeUI"));
  EXPECT_EQ(Dump(), board);
  EXPECT_EQ(TextOf("scoreText"), "4");
  EXPECT_EQ(TextOf("stepText"), L("Game.Step") + " 1");
  EXPECT_GE(ui()->timeSeconds, 3);
  SwipeAndSettle(Dir::Right);
  EXPECT_EQ(ui()->step, 2);
}

// New Game forgets the kept game; a game that has ended is never kept.
TEST_F(Wood2048ScreenTest, NewGameAndTheEndForgetTheKeptGame) {
  Wood2048Save::SavedGame kept;
  kept.board.at(1, 1) = 64;
  kept.score = 300;
  Wood2048Save::Save(kept);
  Open();
  ASSERT_TRUE(Active("continueLastTimeUI"));
  Tap("newGameBtn");
  EXPECT_FALSE(Active("continueLastTimeUI"));
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(Wood2048Save::kSavedGameKey));
  EXPECT_EQ(Tiles(), 1);
  EXPECT_EQ(TextOf("scoreText"), "0");
  SetEndingBoard();
  SwipeAndSettle(Dir::Right);
  ASSERT_TRUE(ui()->isGameOver);
  DialogUp();
  Tap("menuBtn");
  Frames(2);
  ASSERT_EQ(world->sceneName(), "Home");
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(Wood2048Save::kSavedGameKey));
}

TEST_F(Wood2048ScreenTest, StartShowsZeroesTheStoredBestAndTheBalance) {
  engine::PlayerPrefs::SetInt(Wood2048Save::kBestScoreKey, 1234);
  GameData::moneyCount = 77;
  Open();
  EXPECT_EQ(TextOf("scoreText"), "0");
  EXPECT_EQ(TextOf("bestScoreText"), "1234");
  EXPECT_EQ(TextOf("stepText"), "Steps 0");
  EXPECT_EQ(TextOf("timeCounterText"), "00:00");
  EXPECT_EQ(TextOf("moneyCountText"), "77");
  EXPECT_EQ(Tiles(), 1);
  Frames(61);
  EXPECT_EQ(TextOf("timeCounterText"), "00:01");
}

// A damaged store must not show a negative or impossible best, nor keep the real one from
// being written.
TEST_F(Wood2048ScreenTest, AbsurdStoredBestReadsAsZero) {
  for (int stored : {-5, INT32_MIN, w2048::kMaxScore + 1, INT32_MAX}) {
    SCOPED_TRACE(stored);
    engine::PlayerPrefs::SetInt(Wood2048Save::kBestScoreKey, stored);
    Open();
    EXPECT_EQ(TextOf("bestScoreText"), "0");
    SetBoard({{{2, 2, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}});
    SwipeAndSettle(Dir::Left);
    LandScores();
    EXPECT_EQ(TextOf("bestScoreText"), "4");
    EXPECT_EQ(Pref(Wood2048Save::kBestScoreKey), 4);
  }
}

TEST_F(Wood2048ScreenTest, ScoreFliesToItsLabelAndTheBestIsWrittenTheMomentItIsPassed) {
  engine::PlayerPrefs::SetInt(Wood2048Save::kBestScoreKey, 10);
  Open();
  SetBoard({{{8, 8, 0, 0}, {4, 4, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}});
  audio.Clear();
  SwipeAndSettle(Dir::Left);
  EXPECT_EQ(ui()->scoresInFlight(), 2);
  EXPECT_EQ(TextOf("scoreText"), "0");
  EXPECT_EQ(audio.CountOf("scoreOutSound"), 2);
  // The flight takes 0.5 s at least and 0.9 s at most.
  Frames(25);
  EXPECT_EQ(TextOf("scoreText"), "0");
  Frames(35);
  EXPECT_EQ(ui()->scoresInFlight(), 0);
  EXPECT_EQ(TextOf("scoreText"), "24");
  EXPECT_EQ(audio.CountOf("scoreInSound"), 2);
  EXPECT_EQ(TextOf("bestScoreText"), "24");
  EXPECT_EQ(Pref(Wood2048Save::kBestScoreKey), 24);
  EXPECT_EQ(TextOf("stepText"), "Steps 1");
}

struct UnlockCase {
  int tile;        // two of these merge
  int diamonds;
  const char* tip;
};
void PrintTo(const UnlockCase& c, std::ostream* os) { *os << c.tile; }

class UnlockDialog : public Wood2048ScreenTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(UnlockDialog, FirstMergeIntoTheNumberOffersItsDiamondsOnce) {
  const UnlockCase& c = GetParam();
  Open();
  SetBoard({{{c.tile / 2, c.tile / 2, 0, 0}, {0, 0, 0, 0}, {c.tile / 2, c.tile / 2, 0, 0}, {0, 0, 0, 0}}});
  audio.Clear();
  SwipeAndSettle(Dir::Left);
  LandScores();
  EXPECT_TRUE(Active("unlockNewNumUI"));
  EXPECT_EQ(TextOf("unlockNumText"), std::to_string(c.tile));
  EXPECT_EQ(TextOf("getMoneyCountText"), std::to_string(c.diamonds));
  EXPECT_EQ(TextOf("unlockNumTipsText"), L(c.tip));
  EXPECT_TRUE(board()->isGameStoped);
  // Two merges into the number: the panel sound both times, the dialog once.
  EXPECT_EQ(audio.CountOf("planeShowSound"), 2);

  DialogUp();
  Tap("claimMoneyBtn");
  EXPECT_FALSE(Active("unlockNewNumUI"));
  EXPECT_FALSE(board()->isGameStoped);
  EXPECT_EQ(GameData::moneyCount, c.diamonds);
  EXPECT_EQ(Pref("moneyCount"), c.diamonds);
  Frames(45);
  EXPECT_EQ(TextOf("moneyCountText"), std::to_string(c.diamonds));
}

INSTANTIATE_TEST_SUITE_P(Numbers, UnlockDialog,
                         ::testing::Values(UnlockCase{128, 50, "Game.Good"}, UnlockCase{256, 60, "Game.Nice"},
                                           UnlockCase{512, 70, "Game.Beautiful"}, UnlockCase{1024, 80, "Game.Wahoo"},
                                           UnlockCase{2048, 90, "Game.Cool"}, UnlockCase{4096, 100, "Game.NO1"}),
                         [](const auto& info) { return std::to_string(info.param.tile); });

TEST_F(Wood2048ScreenTest, BigNumbersReportTheirAchievementAndNumbersAbove4096AreWritten) {
  // The ids are build configuration.
  ASSERT_TRUE(GameConfig::LoadFromJsonText(R"({"achievementIds": {"wood2048_1024": "CgkIbuild1024idAA"}})"));
  std::vector<std::string> reported;
  KV_GameServices::reporter = [&](const std::string& id, double) { reported.push_back(id); };
  Open();
  SetBoard({{{512, 512, 0, 0}, {2048, 2048, 0, 0}, {4096, 4096, 0, 0}, {0, 0, 0, 0}}});
  SwipeAndSettle(Dir::Left);
  LandScores();
  KV_GameServices::reporter = nullptr;
  std::sort(reported.begin(), reported.end());  // the score flights land in any order
  EXPECT_EQ(reported, (std::vector<std::string>{"CgkIbuild1024idAA", GameConfig::Achievements().wood2048_4096}));
  const Btn2048* big = board()->btnMap[static_cast<size_t>(w2048::Slot(3, 1))];
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big->myNum, 8192);
  ASSERT_NE(big->node()->Find("Face/Num"), nullptr);
  EXPECT_TRUE(big->node()->Find("Face/Num")->activeSelf());
  EXPECT_EQ(big->node()->Find("Face/Num")->GetComponent<engine::Label>()->text, "8192");
}

TEST_F(Wood2048ScreenTest, TripleClaimGrantsThreeTimesAndThePlainClaimCannotAddToIt) {
  adapter->SetReady(true);
  Open();
  SetBoard({{{64, 64, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}});
  SwipeAndSettle(Dir::Left);
  LandScores();
  ASSERT_TRUE(Active("unlockNewNumUI"));
  DialogUp();
  Tap("videoClaimMoneyBtn");
  EXPECT_EQ(adapter->videoShows, 1);
  EXPECT_EQ(GameData::RwdPlacement, GameData::AdPlacement::Rwd2048Get3XMoney);
  KV_AdServices::rwdAdCompletedEvent.Invoke();
  EXPECT_EQ(Pref("moneyCount"), 150) << "written when the video completes, not a second later";
  Tap("claimMoneyBtn");  // in the second before the grant
  Frames(61);
  EXPECT_EQ(GameData::moneyCount, 150);
  EXPECT_EQ(Pref("moneyCount"), 150);
  EXPECT_FALSE(Active("unlockNewNumUI"));
  EXPECT_FALSE(board()->isGameStoped);
}

TEST_F(Wood2048ScreenTest, VideoButtonsWithoutAVideoShowTheNotReadyNotice) {
  Open();
  SetBoard({{{64, 64, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}});
  SwipeAndSettle(Dir::Left);
  LandScores();
  DialogUp();
  Tap("videoClaimMoneyBtn");
  EXPECT_EQ(adapter->videoShows, 0);
  EXPECT_TRUE(MyGame::Instance->rewardVideoNotReadyUI->activeSelf());
  EXPECT_TRUE(Active("unlockNewNumUI"));
}

// The offers' titles are the chosen language's words; English keeps its own spelling.
TEST_F(Wood2048ScreenTest, OfferTitlesSpeakTheChosenLanguage) {
  struct Case {
    const char* language;
    const char* help;
    const char* more;
  };
  for (const Case& c : {Case{"English", "Need Help ?", "Continue ?"}, Case{"Russian", "Нужна помощь?", "Продолжить?"},
                        Case{"Japanese", "お困りですか？", "続けますか？"},
                        Case{"Persian", "کمک می‌خواهید؟", "ادامه می‌دهید؟"}}) {
    ASSERT_TRUE(engine::Localization::Table("Localization").SetLanguage(c.language));
    adapter->SetReady(true);
    Open();
    SetBoard({{{8, 16, 8, 16}, {16, 8, 16, 8}, {0, 0, 16, 32}, {0, 0, 128, 256}}});
    SwipeAndSettle(Dir::Left);
    ASSERT_TRUE(Active("continueUI")) << c.language;
    EXPECT_EQ(TextOf("TipsTileText"), c.help) << c.language;
    Open();
    SetEndingBoard();
    SwipeAndSettle(Dir::Right);
    ASSERT_TRUE(Active("continueUI")) << c.language;
    EXPECT_EQ(TextOf("TipsTileText"), c.more) << c.language;
  }
}

TEST_F(Wood2048ScreenTest, EndWithAVideoOffersOneContinueThatClearsSmallTiles) {
  adapter->SetReady(true);
  Open();
  SetEndingBoard();
  SwipeAndSettle(Dir::Right);
  ASSERT_TRUE(ui()->isGameOver);
  EXPECT_TRUE(Active("continueUI"));
  EXPECT_FALSE(Active("notContinueUI"));
  EXPECT_EQ(TextOf("TipsTileText"), "Continue ?");
  EXPECT_EQ(TextOf("continueTimeCounterText"), "10");
  Frames(2 * 60 + 2);
  EXPECT_EQ(TextOf("continueTimeCounterText"), "8");

  Tap("continueBtn");
  EXPECT_EQ(GameData::RwdPlacement, GameData::AdPlacement::Rwd2048Continue);
  EXPECT_EQ(adapter->videoShows, 1);
  CompleteVideo();
  EXPECT_FALSE(ui()->isGameOver);
  EXPECT_TRUE(ui()->hasContinue);
  EXPECT_FALSE(Active("wood2048GameOverUI"));
  EXPECT_FALSE(board()->isGameStoped);
  EXPECT_FALSE(board()->bGameOver);
  for (int s = 1; s <= 16; ++s) {
    const int v = board()->numMap.num[static_cast<size_t>(s)];
    EXPECT_TRUE(v != 2 && v != 4) << s;
  }
  // The countdown of the granted offer does not come back.
  Frames(10 * 60);
  EXPECT_FALSE(Active("wood2048GameOverUI"));

  // The next end: straight to the final view, with an interstitial and the clock stopped.
  SetEndingBoard();
  SwipeAndSettle(Dir::Right);
  EXPECT_TRUE(Active("notContinueUI"));
  EXPECT_FALSE(Active("continueUI"));
  EXPECT_EQ(adapter->interstitials, 1);
  const std::string clock = TextOf("timeCounterText");
  Frames(125);
  EXPECT_EQ(TextOf("timeCounterText"), clock);
}

TEST_F(Wood2048ScreenTest, ContinueCountdownRunsOutIntoTheFinalViewWithTheClockRunning) {
  adapter->SetReady(true);
  Open();
  SetEndingBoard();
  SwipeAndSettle(Dir::Right);
  Frames(10 * 60 + 2);
  EXPECT_TRUE(Active("notContinueUI"));
  EXPECT_FALSE(Active("continueUI"));
  EXPECT_EQ(TextOf("TipsTileText"), L("Game.GameOver")) << "the ribbon's title follows the view";
  EXPECT_EQ(adapter->interstitials, 0);
  const std::string clock = TextOf("timeCounterText");
  Frames(125);
  EXPECT_NE(TextOf("timeCounterText"), clock);
  Tap("replayBtn");
  Frames(3);
  EXPECT_EQ(world->sceneName(), "Wood2048");
  EXPECT_FALSE(ui()->isGameOver);
  EXPECT_EQ(TextOf("scoreText"), "0");
  EXPECT_EQ(Tiles(), 1);
}

TEST_F(Wood2048ScreenTest, HelpGrantClearsSmallTilesAndTheCountdownRestartsTheBoard) {
  adapter->SetReady(true);
  Open();
  SetBoard({{{8, 16, 8, 16}, {16, 8, 16, 8}, {0, 0, 16, 32}, {0, 0, 128, 256}}});
  SwipeAndSettle(Dir::Left);
  ASSERT_TRUE(Active("continueUI"));
  DialogUp();
  Tap("continueBtn");
  EXPECT_EQ(GameData::RwdPlacement, GameData::AdPlacement::Rwd2048NeedHelp);
  CompleteVideo();
  EXPECT_FALSE(Active("wood2048GameOverUI"));
  for (int s = 1; s <= 16; ++s) {
    const int v = board()->numMap.num[static_cast<size_t>(s)];
    EXPECT_TRUE(v != 2 && v != 4) << s;
  }
  EXPECT_TRUE(board()->isGameStoped);  // until the countdown's end
  Frames(4 * 60);
  EXPECT_FALSE(board()->isGameStoped);
}

TEST_F(Wood2048ScreenTest, SwitchesBackAndMenu) {
  Open();
  Tap("soundBtn");
  EXPECT_EQ(GameData::soundVolume, 0);
  EXPECT_EQ(Pref("soundVolume"), 0);
  EXPECT_TRUE(Active("soundOffObj"));
  EXPECT_FALSE(Active("soundOnObj"));
  Tap("soundBtn");
  EXPECT_EQ(GameData::soundVolume, 1);
  EXPECT_TRUE(Active("soundOnObj"));
  Tap("shakeBtn");
  EXPECT_EQ(GameData::shakeValue, 0);
  EXPECT_TRUE(Active("shakeOffObj"));
  Tap("addMoneyBtn");
  EXPECT_TRUE(MyGame::Instance->shopUI->activeSelf());
  // A stroke across the shop panel is not a swipe on the board under it.
  SetBoard({{{0, 0, 0, 2}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}});
  SwipeAndSettle(Dir::Left);
  EXPECT_EQ(board()->numMap.at(1, 4), 2);
  EXPECT_EQ(ui()->step, 0);
  MyGame::Instance->shopUI->SetActive(false);
  Tap("backHomeBtn");
  Frames(2);
  EXPECT_EQ(world->sceneName(), "Home");
}

// The device's back key: the topmost dialog first (the unlock claims, an offer keeps counting,
// the final view goes to the menu), the screen's back button when nothing is open.
TEST_F(Wood2048ScreenTest, BackKeyActsOnTheTopmostDialogThenLeaves) {
  auto back = [&] {
    world->QueueBack();
    Frames(2);
  };
  Open();
  back();
  EXPECT_EQ(world->sceneName(), "Home");

  adapter->SetReady(true);
  Open();
  SetBoard({{{64, 64, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}});
  SwipeAndSettle(Dir::Left);
  LandScores();
  DialogUp();
  back();
  EXPECT_FALSE(Active("unlockNewNumUI"));
  EXPECT_EQ(GameData::moneyCount, 50);

  SetEndingBoard();
  SwipeAndSettle(Dir::Right);
  ASSERT_TRUE(Active("continueUI"));
  back();
  EXPECT_TRUE(Active("continueUI"));
  EXPECT_EQ(world->sceneName(), "Wood2048");
  Frames(10 * 60 + 2);
  ASSERT_TRUE(Active("notContinueUI"));
  back();
  EXPECT_EQ(world->sceneName(), "Home");
  EXPECT_EQ(adapter->interstitials, 1);
}

}  // namespace
// The arrows and W A S D are the four swipes, through the same intent as a finger's.
TEST_F(Wood2048ScreenTest, ArrowsAndWasdSwipeTheBoard) {
  struct Case {
    const char* key;
    std::optional<Dir> swipe;
    int row, column;  // where the merged 4 lands (1-based), for a swipe
  };
  const Case cases[] = {
      {"left", Dir::Left, 2, 1},   {"a", Dir::Left, 2, 1},   {"right", Dir::Right, 2, 4}, {"d", Dir::Right, 2, 4},
      {"up", Dir::Up, 1, 2},       {"w", Dir::Up, 1, 2},     {"down", Dir::Down, 4, 2},   {"s", Dir::Down, 4, 2},
      {"shift+w", Dir::Up, 1, 2},  {"e", std::nullopt, 0, 0}, {"space", std::nullopt, 0, 0}, {"1", std::nullopt, 0, 0},
  };
  Open();
  for (const Case& k : cases) {
    const auto key = engine::ParseKeyName(k.key);
    ASSERT_TRUE(key) << k.key;
    EXPECT_EQ(w2048::KeySwipe(*key), k.swipe) << k.key;
    // Two pairs: a swipe along either axis makes a 4.
    SetBoard({{{0, 0, 0, 0}, {0, 2, 2, 0}, {0, 2, 0, 0}, {0, 0, 0, 0}}});
    const int steps = ui()->step;
    world->QueueKey(*key);
    Frames(1);
    Settle();
    if (k.swipe) {
      EXPECT_EQ(board()->numMap.at(k.row, k.column), 4) << k.key << "\n" << Dump();
      EXPECT_EQ(ui()->step, steps + 1) << k.key;
    } else {
      EXPECT_EQ(ui()->step, steps) << k.key;
    }
  }
}

}  // namespace wood2048_test
