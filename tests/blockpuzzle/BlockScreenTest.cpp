// The block puzzle screen: modes, timer, best scores, the paid new set, the claims.
#include "../support/RefusalShake.h"
#include "BlockFixture.h"

#include "core/UICurrencyCollect.h"
#include "games/blockpuzzle/BlockPuzzleSave.h"

namespace block_test {
namespace {

// Plays the screen through its buttons and checks what the player sees against the money, bests
// and settings held in memory and in the stored preferences. A test opens the screen, picks a
// mode, then drops pieces or ends the game, and runs frames so that popups and counters can catch
// up. EndWith brings up the dialog for a chosen score, and Grant stands for a rewarded video that
// has been watched to the end. What Grant pays depends on GameData::RwdPlacement, so the button
// that asks for the video has to be tapped first.
class BlockScreenTest : public BlockFixture {
 protected:
  // A game ended with `score` points, the dialog up.
  void EndWith(int score) {
    // Points are added directly and the end is called by hand, so no board has to be filled. A
    // later claim is worked out from this score.
    ui()->AddScore(score);
    board()->GameOver();
    Run(0.6);  // the panel has popped in
    ASSERT_TRUE(Active("blockPuzzleGameOverUI"));
  }
  void Grant() {
    // Raises the completion event directly, whether or not a video was shown.
    KV_AdServices::rwdAdCompletedEvent.Invoke();
    Run(1.1);
  }
};

// The offer is the score divided by 8, rounded down: 95 gives 11. The video pays three times the
// rounded offer, 33, not an eighth of three times the score, which would be 35. A score of 7
// offers 0, and the claim still moves the dialog on but plays no coins.
TEST_F(BlockScreenTest, TheDialogPaysAnEighthOrThreeTimesThatForAVideo) {
  struct Case {
    int score;
    bool video;
    int offered, paid;
    bool coins;
  };
  const std::vector<Case> cases = {
      {95, false, 11, 11, true}, {95, true, 11, 33, true}, {7, false, 0, 0, false}, {7, true, 0, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.score) + (c.video ? " video" : " claim"));
    // Money lives both in memory and in the preferences, so each case resets both before the
    // screen opens.
    GameData::moneyCount = 40;
    engine::PlayerPrefs::SetInt("moneyCount", 40);
    Open();
    Classic();
    EndWith(c.score);
    EXPECT_EQ(TextOf("getMoneyCountText"), std::to_string(c.offered));
    EXPECT_EQ(TextOf("getScoresCountText"), std::to_string(c.score));
    EXPECT_EQ(TextOf("modeText"), L("Game.Classic"));
    EXPECT_TRUE(Active("getMoneyRootObj"));
    EXPECT_FALSE(Active("btnsRootObj"));
    if (c.video) {
      adapter->videoReady = true;
      KV_AdServices::instance->rwdAdLoaded = true;
      Tap("videoClaimMoneyBtn");
      EXPECT_EQ(GameData::RwdPlacement, GameData::AdPlacement::BlockPuzzleGet3XMoney);
      Grant();
    } else {
      Tap("claimMoneyBtn");
    }
    EXPECT_EQ(GameData::moneyCount, 40 + c.paid);
    EXPECT_EQ(Pref("moneyCount"), 40 + c.paid);
    EXPECT_EQ(ui()->uICurrencyCollect->playing(), c.coins);
    EXPECT_FALSE(Active("getMoneyRootObj"));
    EXPECT_TRUE(Active("btnsRootObj"));
    // The amount is already paid and stored at this point; the label is read only after the coins
    // have had time to arrive.
    Run(0.8);
    EXPECT_EQ(TextOf("moneyCountText"), std::to_string(40 + c.paid));
  }
}

// The plain claim and the video claim both stay tappable until one is paid; the three-fold
// amount replaces the plain one, never adds to it.
TEST_F(BlockScreenTest, AClaimPaysOnceEvenWhenAVideoCompletesAfterIt) {
  Open();
  Classic();
  EndWith(80);
  adapter->videoReady = true;
  KV_AdServices::instance->rwdAdLoaded = true;
  Tap("videoClaimMoneyBtn");
  Tap("claimMoneyBtn");  // while the video plays
  // The completion comes after the plain claim has paid 80 / 8 = 10, so it must add nothing;
  // paying both would give 40.
  Grant();
  EXPECT_EQ(GameData::moneyCount, 10);
}

// The menu and replay buttons come up where the claim buttons were: a quick second tap on the
// same spot does nothing; after half a second the row is the player's.
TEST_F(BlockScreenTest, ASecondTapWhereTheClaimWasDoesNotLeaveTheGame) {
  struct Case {
    const char* claim;
    bool video;
  };
  for (const Case& c : {Case{"claimMoneyBtn", false}, Case{"videoClaimMoneyBtn", true}}) {
    SCOPED_TRACE(c.claim);
    Open();
    Classic();
    EndWith(80);
    engine::Node* spot = world->FindPath(c.claim);
    ASSERT_NE(spot, nullptr);
    if (c.video) {
      adapter->videoReady = true;
      KV_AdServices::instance->rwdAdLoaded = true;
      TapNode(spot);
      Grant();  // the row replaces the claim 1 s after the video
    } else {
      TapNode(spot);
    }
    ASSERT_TRUE(Active("btnsRootObj"));
    const int interstitials = adapter->interstitials;
    TapNode(spot);
    Frames(2);
    EXPECT_EQ(world->sceneName(), "BlockPuzzle");
    EXPECT_EQ(adapter->interstitials, interstitials);
    EXPECT_EQ(ui()->blockPuzzleGameOverUI->activeInHierarchy(), true);
    Run(0.5);
    TapNode(spot);  // the Menu button under it now
    Frames(2);
    EXPECT_EQ(world->sceneName(), "Home");
  }
}

// Back in the middle of a game keeps it as it stands once its clear is done; the next visit
// asks the saved-game question, and Continue goes on in the same mode with its cells, tray,
// score, steps and time.
TEST_F(BlockScreenTest, AGameLeftByBackIsOfferedAgainAndGoesOn) {
  struct Case {
    const char* mode;
    bool challenge;
    const char* firstSlot;  // after the drop
  };
  for (const Case& c : {Case{"classic", false, "tray 1: 0,0"}, Case{"challenge", true, "tray 1: -"}}) {
    SCOPED_TRACE(c.mode);
    engine::PlayerPrefs::DeleteKey(BlockPuzzleSave::kSavedGameKey);
    Open({"X"});
    EXPECT_FALSE(Active("continueLastTimeUI"));
    c.challenge ? Challenge() : Classic();
    std::vector<std::string> rows(9, ".........");
    rows[0] = "########.";
    rows[5] = ".....#...";
    Fill(rows);
    Run(2);
    ASSERT_EQ(Place(1, 0, 8), "");  // fills row 0: its clear starts
    Frames(20);                      // and is still running when the player leaves
    ASSERT_GT(board()->clearsRunning(), 0);
    Tap("backHomeBtn");
    Frames(2);
    ASSERT_EQ(world->sceneName(), "Home");

    Open({"X"});
    ASSERT_TRUE(Active("continueLastTimeUI"));
    Tap("continueLastTimeBtn");
    Frames(2);
    EXPECT_FALSE(Active("continueLastTimeUI"));
    EXPECT_FALSE(Active("modeSelectUI"));
    EXPECT_EQ(board()->isChallengeMode, c.challenge);
    EXPECT_EQ(FilledCount(), 1);
    EXPECT_TRUE(Filled(5, 5));
    EXPECT_TRUE(board()->blockBG[5][5]->hasDropped);
    EXPECT_EQ(Score(), 18);  // the row's nine cells, flown or not
    EXPECT_EQ(TextOf("stepText"), L("Game.Step") + " 1");
    EXPECT_GE(ui()->timeSeconds, 2);
    EXPECT_NE(Dump().find(c.firstSlot), std::string::npos) << Dump();
    ASSERT_EQ(Place(2, 3, 3), "");
    EXPECT_EQ(TextOf("stepText"), L("Game.Step") + " 2");
    // New Game forgets it; the mode is chosen anew.
    Tap("backHomeBtn");
    Frames(2);
    Open({"X"});
    ASSERT_TRUE(Active("continueLastTimeUI"));
    Tap("newGameBtn");
    EXPECT_FALSE(Active("continueLastTimeUI"));
    EXPECT_TRUE(Active("modeSelectUI"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(BlockPuzzleSave::kSavedGameKey));
    EXPECT_EQ(FilledCount(), 0);
  }
}

// A game that has ended is never kept.
TEST_F(BlockScreenTest, AnEndedGameIsNotKept) {
  Open();
  Classic();
  EndWith(40);
  Tap("claimMoneyBtn");
  Run(0.6);
  Tap("menuBtn");
  Frames(2);
  ASSERT_EQ(world->sceneName(), "Home");
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(BlockPuzzleSave::kSavedGameKey));
  Open();
  EXPECT_FALSE(Active("continueLastTimeUI"));
}

// What a completed video grants is in the store at once (a kill in the second before its coins
// fly must not lose it) and stands whatever is tapped after: a plain claim then pays nothing
// more. The diamond video is no claim of the dialog's: the dialog's claim still pays beside it.
TEST_F(BlockScreenTest, AVideosGrantIsWrittenWhenItCompletesAndStandsWhateverIsTappedAfter) {
  using P = GameData::AdPlacement;
  const struct {
    const char* name;
    P placement;
    bool tapClaim;
    int atCompletion, paid;
  } cases[] = {
      {"three-fold, claim tapped 0.2 s after", P::BlockPuzzleGet3XMoney, true, 30, 30},
      {"three-fold, nothing tapped", P::BlockPuzzleGet3XMoney, false, 30, 30},
      {"a hundred, claim tapped 0.2 s after", P::BlockPuzzleGetCoins, true, 100, 110},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameData::moneyCount = 40;
    engine::PlayerPrefs::SetInt("moneyCount", 40);
    Open();
    Classic();
    EndWith(80);
    adapter->videoReady = true;
    KV_AdServices::instance->rwdAdLoaded = true;
    if (c.placement == P::BlockPuzzleGet3XMoney)
      Tap("videoClaimMoneyBtn");
    else
      ASSERT_TRUE(RewardedClaim::Offer(c.placement));
    KV_AdServices::rwdAdCompletedEvent.Invoke();
    EXPECT_EQ(Pref("moneyCount"), 40 + c.atCompletion) << "written when the video completes";
    Run(0.2);
    if (c.tapClaim) Tap("claimMoneyBtn");
    Run(1.0);
    EXPECT_EQ(GameData::moneyCount, 40 + c.paid);
    EXPECT_EQ(Pref("moneyCount"), 40 + c.paid);
    EXPECT_FALSE(Active("getMoneyRootObj"));
    Run(0.8);
    EXPECT_EQ(TextOf("moneyCountText"), std::to_string(40 + c.paid));
  }
}

// With no video ready the tap shows only the notice and the adapter is not asked for a video. Once
// both ready flags are set, the same button shows one, and the hundred is paid on completion, not
// on the tap.
TEST_F(BlockScreenTest, VideosWithoutAFillShowTheNoticeAndTheDiamondVideoGrantsAHundred) {
  Open();
  Classic();
  Tap("videoAdd100MoneyBtn");
  EXPECT_TRUE(MyGame::Instance->rewardVideoNotReadyUI->activeSelf());
  EXPECT_EQ(adapter->videoShows, 0);
  Run(2.1);  // the notice has gone
  adapter->videoReady = true;
  KV_AdServices::instance->rwdAdLoaded = true;
  Tap("videoAdd100MoneyBtn");
  EXPECT_EQ(adapter->videoShows, 1);
  EXPECT_EQ(GameData::RwdPlacement, GameData::AdPlacement::BlockPuzzleGetCoins);
  Grant();
  EXPECT_EQ(GameData::moneyCount, 100);
  EXPECT_EQ(Pref("moneyCount"), 100);
  // A placement of another screen is not granted here (the shop grants its own).
  GameData::RwdPlacement = GameData::AdPlacement::AddTipsNum;
  Grant();
  EXPECT_EQ(GameData::moneyCount, 100);
}

TEST_F(BlockScreenTest, TheBestFollowsEveryStepOfAClearAndModesKeepTheirOwn) {
  engine::PlayerPrefs::SetInt("blockPuzzleClassicBestScore", 10);
  engine::PlayerPrefs::SetInt("blockPuzzleChallengeBestScore", 500);
  Open({"X"});
  Classic();
  EXPECT_EQ(TextOf("bestScoreText"), "10");
  std::vector<std::string> rows(9, ".........");
  rows[0] = "########.";
  Fill(rows);
  // Place counts slots from 1, while SetSlot counts them from 0. A single scores nothing for being
  // placed, so all the points here come from the clear.
  ASSERT_EQ(Place(1, 0, 8), "");
  std::vector<int> stored;
  for (int i = 0; i < 150; ++i) {
    Frames(1);
    const int best = Pref("blockPuzzleClassicBestScore");
    // Keeps only the changes. The nine cells add 2 each over several frames, and the scores 2 to
    // 10 do not pass the old best of 10, so the list goes from 10 straight to 12 and ends at 18.
    if (stored.empty() || stored.back() != best) stored.push_back(best);
  }
  EXPECT_EQ(stored, (std::vector<int>{10, 12, 14, 16, 18}));
  EXPECT_EQ(TextOf("bestScoreText"), "18");
  EXPECT_EQ(Pref("blockPuzzleChallengeBestScore"), 500);
}

// A square of four cells scores 3. Stored values that are negative or too large compare as 0, so 3
// replaces them, while 5000 is a plausible best and stays. The label shows the raw stored value
// until then.
TEST_F(BlockScreenTest, StoredBestsThatPlayCannotMakeAreShownButNeverBlockARealBest) {
  struct Case {
    int stored;
    int after;  // the stored best after a 3-point drop
  };
  for (const Case& c : std::vector<Case>{{-50, 3}, {2147483647, 3}, {100'000'001, 3}, {2, 3}, {5000, 5000}}) {
    SCOPED_TRACE(c.stored);
    engine::PlayerPrefs::SetInt("blockPuzzleChallengeBestScore", c.stored);
    Open({"XX/XX"});
    Challenge();
    EXPECT_EQ(TextOf("bestScoreText"), std::to_string(c.stored));
    ASSERT_EQ(Place(1, 0, 0), "");
    EXPECT_EQ(Pref("blockPuzzleChallengeBestScore"), c.after);
    EXPECT_EQ(TextOf("bestScoreText"), std::to_string(c.after));
    EXPECT_EQ(Pref("blockPuzzleClassicBestScore", -1), -1);
  }
}

TEST_F(BlockScreenTest, NewPiecesCostAHundredAndLeaveTheBoardAsItWas) {
  Open({"X", "XX"});
  Challenge();
  Fill({"#........"});
  GameData::moneyCount = 99;
  BlockBtn* before = board()->newBtn1();
  Tap("resetBlockBtn");
  EXPECT_EQ(Played("warningSound"), 1);
  // The same pointer means that the refused purchase did not remake the tray.
  EXPECT_EQ(board()->newBtn1(), before);
  EXPECT_EQ(GameData::moneyCount, 99);

  // Challenge mode with two slots already used: the new set fills all three.
  board()->SetSlot(0, 0);
  // Slots 0 and 1 both get template 0, the single cell, so the two drops below are sure to fit and
  // fill no line.
  board()->SetSlot(1, 0);
  Frames(1);
  ASSERT_EQ(Place(1, 4, 4), "");
  ASSERT_EQ(Place(2, 6, 6), "");
  Run(0.2);
  ASSERT_EQ(board()->newBtn1(), nullptr);
  GameData::moneyCount = 100;
  Tap("resetBlockBtn");
  Frames(2);
  for (int s = 0; s < 3; ++s) EXPECT_NE(board()->newBtn(s), nullptr) << s;
  EXPECT_EQ(GameData::moneyCount, 0);
  EXPECT_EQ(Pref("moneyCount"), 0);
  EXPECT_EQ(TextOf("moneyCountText"), "0");
  // The cell from Fill and the two dropped singles remain; buying pieces changes only the tray.
  EXPECT_EQ(FilledCount(), 3);
  EXPECT_TRUE(board()->blockBG[0][0]->hasDropped);
  EXPECT_TRUE(board()->blockBG[4][4]->hasDropped);
}

// With the sound off the shake is the refusal's only sign: reduced motion keeps it.
TEST_F(BlockScreenTest, AResetWithoutDiamondsShakesItsButtonEvenWithReducedMotion) {
  Open({"X", "XX"});
  Challenge();
  GameData::moneyCount = 99;
  for (bool reduced : {false, true}) {
    world->tweens().reducedMotion = reduced;
    const auto shake = refusal_test::Watch(*world, *world->FindPath("resetBlockBtn"), [&] { Tap("resetBlockBtn"); });
    EXPECT_TRUE(shake.moved) << "reduced motion " << reduced;
    EXPECT_TRUE(shake.back) << "reduced motion " << reduced;
  }
  EXPECT_EQ(Played("warningSound"), 2);
  // A reset that is paid does not shake.
  GameData::moneyCount = 100;
  const auto paid = refusal_test::Watch(*world, *world->FindPath("resetBlockBtn"), [&] { Tap("resetBlockBtn"); });
  EXPECT_FALSE(paid.moved);
  EXPECT_EQ(GameData::moneyCount, 0);
}

// The minute passes with the mode panel still up and counts in full. The five seconds after the
// game has ended are added to it, so neither choosing a mode nor GameOver resets or stops the
// clock.
TEST_F(BlockScreenTest, TheTimerRunsFromTheModePanelAndOnAfterTheEnd) {
  Open();
  EXPECT_EQ(TextOf("timeCounterText"), "00:00");
  Run(60);
  EXPECT_EQ(TextOf("timeCounterText"), "01:00");
  Classic();
  board()->GameOver();
  Run(5);
  EXPECT_EQ(TextOf("timeCounterText"), "01:05");
}

TEST_F(BlockScreenTest, SwitchesAndWaysOut) {
  Open();
  EXPECT_TRUE(Active("modeSelectUI"));
  // The mode panel holds the screen under its dimming: the switches wait for a mode.
  Tap("soundBtn");
  EXPECT_EQ(GameData::soundVolume, 1);
  Classic();
  EXPECT_TRUE(Active("soundOnObj"));
  EXPECT_FALSE(Active("shakeOffObj"));
  Tap("soundBtn");
  EXPECT_EQ(GameData::soundVolume, 0);
  EXPECT_EQ(Pref("soundVolume"), 0);
  EXPECT_TRUE(Active("soundOffObj"));
  Tap("soundBtn");
  EXPECT_EQ(Pref("soundVolume"), 1);
  Tap("shakeBtn");
  EXPECT_EQ(GameData::shakeValue, 0);
  EXPECT_TRUE(Active("shakeOffObj"));
  EXPECT_EQ(Pref("shakeValue", -1), -1);  // vibration lives in memory only
  Tap("backHomeBtn");
  Frames(2);
  EXPECT_EQ(world->sceneName(), "Home");
  // Back is in reach while the mode panel is up.
  Open();
  ASSERT_TRUE(Active("modeSelectUI"));
  Tap("backHomeBtn");
  Frames(2);
  EXPECT_EQ(world->sceneName(), "Home");
}

TEST_F(BlockScreenTest, MenuAsksForAnInterstitialAndGoesHome) {
  Open();
  Challenge();
  board()->GameOver();
  Run(0.6);
  EXPECT_EQ(TextOf("modeText"), L("Game.Challenge"));
  // Counted from here, so that interstitials shown earlier do not matter.
  const int before = adapter->interstitials;
  // The claim has to come first, because the dialog shows its btnsRootObj group only once the
  // money has been claimed.
  Tap("claimMoneyBtn");
  Tap("menuBtn");
  Frames(2);
  EXPECT_EQ(adapter->interstitials, before + 1);
  EXPECT_EQ(world->sceneName(), "Home");
}

// The first back press acts as the plain claim, 40 / 8 = 5, and keeps the dialog open with its
// other buttons. Only the second one leaves for Home, so the player does not lose the reward by
// pressing back.
TEST_F(BlockScreenTest, TheBackKeyClaimsThenLeavesFromTheDialog) {
  Open();
  Classic();
  EndWith(40);
  world->QueueBack();
  Run(0.2);
  EXPECT_EQ(GameData::moneyCount, 5);
  EXPECT_TRUE(Active("btnsRootObj"));
  world->QueueBack();
  Frames(3);
  EXPECT_EQ(world->sceneName(), "Home");
}

}  // namespace
}  // namespace block_test
