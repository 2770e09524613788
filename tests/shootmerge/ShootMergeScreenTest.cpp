// The shoot-merge screen opened from the hub, played through the pointer path.
#include <gtest/gtest.h>

#include "../hub/HubFixture.h"
#include "../support/RefusalShake.h"
#include "BoardTestSupport.h"
#include "core/GameData.h"
#include "engine/Log.h"
#include "engine/Store.h"
#include "games/shootmerge/Game6_7.h"
#include "games/shootmerge/ShootMerge.h"
#include "games/shootmerge/ShootMergeSave.h"
#include "services/KV_AdServices.h"

namespace {

class ShootMergeScreenTest : public hub_test::HubFixture {
 protected:
  // Launches with `saved` as the stored game and opens the screen from the hub's card.
  void OpenWith(const ShootMergeSave::SavedGame& saved, int32_t money = 0) {
    OpenStores();
    ShootMergeSave::Save(saved);
    engine::PlayerPrefs::SetInt("moneyCount", money);
    LaunchAndOpen();
  }
  // Launches on the stores as they are and opens the screen from the hub's card.
  void LaunchAndOpen() {
    ASSERT_TRUE(host->Launch());
    ASSERT_GT(FramesUntilScene("Home"), 0);
    RunFor(2);
    Tap("shootMergeBtn");
    ASSERT_GT(FramesUntilScene("ShootMerge"), 0);
    RunFor(0.5);
  }
  ShootMerge* ui() { return Find("ShootMergeCanvas")->GetComponent<ShootMerge>(); }
  Game6_7* board() { return ui()->gameControlScript; }
  void Continue() {
    Tap("continueLastTimeBtn");
    RunFor(0.5);
  }
  // Press over column c, a short move along it, release at `releaseAt` (the column's point by default).
  void Stroke(int c, std::optional<engine::Vec2> releaseAt = std::nullopt) {
    const engine::Vec2 p = board()->ColumnScreenPoint(c);
    w().QueuePointer({engine::RawPointer::Kind::Down, 0, p});
    Frames(1);
    w().QueuePointer({engine::RawPointer::Kind::Move, 0, p + engine::Vec2{0, 20}});
    Frames(1);
    w().QueuePointer({engine::RawPointer::Kind::Up, 0, releaseAt.value_or(p + engine::Vec2{0, 20})});
    Frames(1);
  }
  // Makes the waiting tile hold `value` (the launcher's draw is random).
  void NextIs(int32_t value) { board()->play().launcherValue = value; }
  // A key through the window's keyboard path; one frame delivers it.
  void Key(const std::string& name) {
    w().QueueKey(*engine::ParseKeyName(name));
    Frames(1);
  }
};

TEST_F(ShootMergeScreenTest, APressOnAButtonOverTheBoardNeverShoots) {
  OpenWith({});
  // An empty save has nothing to continue, so no dialog lies over the board to swallow the
  // strokes.
  ASSERT_FALSE(Active("continueLastTimeUI"));
  engine::Node* sound = Find("soundBtn");
  const engine::Vec2 onSound = w().WorldToScreen(sound->WorldPosition());
  w().QueuePointer({engine::RawPointer::Kind::Down, 0, onSound});
  Frames(1);
  // Dragged down over the board and let go there.
  const engine::Vec2 overBoard = board()->ColumnScreenPoint(2);
  w().QueuePointer({engine::RawPointer::Kind::Move, 0, overBoard});
  Frames(1);
  w().QueuePointer({engine::RawPointer::Kind::Up, 0, overBoard});
  Frames(1);
  RunFor(0.5);
  // Both are checked: step would show a counted shot, the tile count a tile that landed without
  // being counted.
  EXPECT_EQ(ui()->step, 0);
  EXPECT_EQ(board()->CountBtnNum(), 0);
  // Once the flag has gone, the same stroke on the board shoots.
  Stroke(2);
  RunFor(0.5);
  EXPECT_EQ(ui()->step, 1);
  EXPECT_EQ(board()->CountBtnNum(), 1);
}

TEST_F(ShootMergeScreenTest, TheSwitchesFlipTheirSettingAndHoldTheBoardOffForAMoment) {
  OpenWith({});
  struct Case {
    const char* button;
    bool Game6_7::*flag;
    int32_t* setting;
    const char* offPicture;
  };
  for (const Case c : {Case{"soundBtn", &Game6_7::isTapSoundBtn, &GameData::soundVolume, "soundOffObj"},
                       Case{"shakeBtn", &Game6_7::isTapShakeBtn, &GameData::shakeValue, "shakeOffObj"}}) {
    SCOPED_TRACE(c.button);
    const int32_t before = *c.setting;
    // A click with no press before it (a key, the screen reader) marks the board too.
    Find(c.button)->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_TRUE(board()->*c.flag);
    EXPECT_EQ(*c.setting, before == 0 ? 1 : 0);
    EXPECT_EQ(Active(c.offPicture), before != 0);
    RunFor(0.3);
    EXPECT_FALSE(board()->*c.flag);
  }
}

TEST_F(ShootMergeScreenTest, NoAimingLineStaysOnceTheFingerHasLifted) {
  OpenWith({});
  struct Case {
    const char* name;
    bool onBoundary;  // released on the line between two columns: no shot
  };
  for (const Case& k : {Case{"a release that shoots", false}, Case{"a release that shoots nothing", true}}) {
    RunFor(1);
    const engine::Vec2 p = board()->ColumnScreenPoint(2);
    w().QueuePointer({engine::RawPointer::Kind::Down, 0, p});
    Frames(1);
    w().QueuePointer({engine::RawPointer::Kind::Move, 0, p + engine::Vec2{0, 20}});
    Frames(1);
    EXPECT_TRUE(Active("Line2")) << k.name << ": the finger aims";
    const engine::Vec2 centre = (board()->ColumnScreenPoint(2) + board()->ColumnScreenPoint(3)) / 2;
    w().QueuePointer({engine::RawPointer::Kind::Up, 0, k.onBoundary ? centre : p + engine::Vec2{0, 20}});
    Frames(2);
    for (int c = 0; c < shootmerge::kColumns; ++c)
      EXPECT_FALSE(Active("Line" + std::to_string(c))) << k.name << ", line " << c;
  }
  EXPECT_EQ(ui()->step, 1);
}

TEST_F(ShootMergeScreenTest, LeavingInTheMiddleOfAShotKeepsItsOutcome) {
  // Leaving while the shot still flies must not bring back the board before it with a new
  // tile in the launcher: the shot counts as it will end.
  ShootMergeSave::SavedGame g;
  g.values = sm_test::Values(sm_test::Rows({"8 . . . . .", ". . . . . .", ". . . . . .", ". . . . . .",
                                            ". . . . . .", ". . . . . .", ". . . . . ."}));
  g.score = 20;
  g.step = 2;
  ShootMergeSave::SavedGame after;
  after.values = sm_test::Values(sm_test::Rows({"16 . . . . .", ". . . . . .", ". . . . . .", ". . . . . .",
                                                ". . . . . .", ". . . . . .", ". . . . . ."}));
  after.score = 24;
  after.step = 3;
  OpenWith({});
  for (const bool backButton : {true, false}) {
    ShootMergeSave::Save(g);
    w().LoadScene("Home");
    RunFor(0.5);
    Tap("shootMergeBtn");
    RunFor(0.5);
    Continue();
    NextIs(8);
    Stroke(0);  // flies 5 rows up and merges into a 16 over the next half second
    ASSERT_TRUE(board()->play().Busy());
    EXPECT_EQ(ShootMergeSave::ReadRaw(), after) << "stored the moment it is fired";
    if (backButton) {
      Tap("backHomeBtn");
      EXPECT_EQ(ShootMergeSave::ReadRaw(), after) << "the back button";
    }
  }
}

TEST_F(ShootMergeScreenTest, ABoardThatIsOverIsNeverOfferedAgain) {
  // The shot into the last cell meets no equal tile; the end dialog is due 0.6 s later.
  ShootMergeSave::SavedGame lastCell;
  lastCell.values = sm_test::Values(sm_test::kFullButOne);
  lastCell.score = 900;
  lastCell.step = 41;
  ShootMergeSave::SavedGame full = lastCell;
  full.values.back() = 2;  // what leaving inside those 0.6 s used to store
  struct Case {
    const char* name;
    const ShootMergeSave::SavedGame* stored;
    bool shootLastCell;
    bool backButton;  // else the screen goes as a killed app's does, with nothing saved on the way
  };
  const Case cases[] = {
      {"back before the end dialog", &lastCell, true, true},
      {"killed before the end dialog", &lastCell, true, false},
      {"a full board already stored", &full, false, false},
  };
  OpenWith({});
  for (const Case& k : cases) {
    ShootMergeSave::Save(*k.stored);
    w().LoadScene("Home");
    RunFor(0.5);
    Tap("shootMergeBtn");
    RunFor(0.5);
    if (k.shootLastCell) {
      ASSERT_TRUE(Active("continueLastTimeUI")) << k.name;
      Continue();
      NextIs(8);
      Stroke(5);
      RunFor(0.3);
      ASSERT_FALSE(Active("shootMergeGameOverUI")) << k.name;
      if (k.backButton)
        Tap("backHomeBtn");
      else
        w().LoadScene("Home");
      RunFor(0.5);
      Tap("shootMergeBtn");
      RunFor(0.5);
    }
    EXPECT_FALSE(ShootMergeSave::CanContinue()) << k.name;
    EXPECT_FALSE(Active("continueLastTimeUI")) << k.name;
    RunFor(1.5);
    EXPECT_FALSE(Active("shootMergeGameOverUI")) << k.name << ": the next visit is a new game";
    EXPECT_EQ(board()->CountBtnNum(), 0) << k.name;
    EXPECT_EQ(TextOf("scoreText"), "0") << k.name;
  }
}

TEST_F(ShootMergeScreenTest, TheFirst128OfAnOpeningOffersFiftyDiamondsOnce) {
  ShootMergeSave::SavedGame g;
  // The two 64s are kept apart by an empty column, so each can become a 128 in its own turn
  // without the results touching.
  g.values = sm_test::Values(sm_test::Rows({"64 . 64 . . .", ". . . . . .", ". . . . . .", ". . . . . .",
                                            ". . . . . .", ". . . . . .", ". . . . . ."}));
  OpenWith(g, 5);
  Continue();
  NextIs(64);
  Stroke(0);  // 64 under 64: 128
  RunFor(1.5);
  ASSERT_TRUE(Active("unlockNewNumUI"));
  EXPECT_EQ(TextOf("unlockNumText"), "128");
  EXPECT_EQ(TextOf("getMoneyCountText"), "50");
  EXPECT_TRUE(board()->play().gameStoped);
  Tap("claimMoneyBtn");
  EXPECT_EQ(GameData::moneyCount, 55);
  // The reward is stored at the claim, not only held in memory: 5 + 50 = 55 in both places.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("moneyCount", 0), 55);
  RunFor(1.5);
  EXPECT_FALSE(Active("unlockNewNumUI"));
  EXPECT_EQ(TextOf("moneyCountText"), "55");
  EXPECT_FALSE(board()->play().gameStoped);
  // A second 128 in the same opening: no dialog.
  NextIs(64);
  Stroke(2);
  RunFor(1.5);
  // This proves the second merge took place; otherwise the absent dialog would mean nothing.
  EXPECT_EQ(board()->play().grid.at(0, 2).value, 128);
  EXPECT_FALSE(Active("unlockNewNumUI"));
}

TEST_F(ShootMergeScreenTest, EveryNewNumberOfOneChainPaysItsReward) {
  // 64 onto 64 makes 128, which takes the 128 on its left (256), then the 256 on its right (512).
  ShootMergeSave::SavedGame g;
  g.values = sm_test::Values(sm_test::Rows({"128 64 256 . . .", ". . . . . .", ". . . . . .", ". . . . . .",
                                            ". . . . . .", ". . . . . .", ". . . . . ."}));
  OpenWith(g, 0);
  Continue();
  NextIs(64);
  Stroke(1);
  RunFor(2.5);
  ASSERT_EQ(board()->play().grid.at(0, 1).value, 512);
  struct Reward {
    const char* number;
    const char* diamonds;
    int32_t balance;
  };
  for (const Reward& r : {Reward{"128", "50", 50}, Reward{"256", "60", 110}, Reward{"512", "70", 180}}) {
    ASSERT_TRUE(Active("unlockNewNumUI")) << r.number;
    EXPECT_EQ(TextOf("unlockNumText"), r.number);
    EXPECT_EQ(TextOf("getMoneyCountText"), r.diamonds) << r.number;
    EXPECT_TRUE(board()->play().gameStoped) << r.number;
    Tap("claimMoneyBtn");
    EXPECT_EQ(GameData::moneyCount, r.balance) << r.number;
    RunFor(1.0);
  }
  EXPECT_FALSE(Active("unlockNewNumUI"));
  EXPECT_EQ(engine::PlayerPrefs::GetInt("moneyCount", 0), 180);
  EXPECT_FALSE(board()->play().gameStoped) << "play goes on after the last one";
}

TEST_F(ShootMergeScreenTest, TheScoreStopsAtItsLargestAndIsStillOffered) {
  ShootMergeSave::SavedGame g;
  g.values = sm_test::Values(sm_test::Rows({"2 . . . . .", ". . . . . .", ". . . . . .", ". . . . . .",
                                            ". . . . . .", ". . . . . .", ". . . . . ."}));
  g.score = INT32_MAX;
  g.step = 5;
  OpenWith(g);
  Continue();
  NextIs(2);
  Stroke(0);  // 2 onto 2: one point more
  RunFor(1.5);
  ASSERT_EQ(board()->play().grid.at(0, 0).value, 4);
  EXPECT_EQ(TextOf("scoreText"), "2147483647");
  EXPECT_EQ(ShootMergeSave::BestScore(), INT32_MAX);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("ShootMergeScore", 0), INT32_MAX);
  Tap("backHomeBtn");
  RunFor(0.5);
  Tap("shootMergeBtn");
  RunFor(0.5);
  EXPECT_TRUE(Active("continueLastTimeUI")) << "a saturated score is no damage";
  Continue();
  EXPECT_EQ(TextOf("scoreText"), "2147483647");
}

// A completed video's diamonds are in the store at once and stand whatever is tapped in the
// second before their coins fly: the plain claim of the new number then pays nothing more.
TEST_F(ShootMergeScreenTest, AVideosDiamondsAreWrittenWhenItCompletesAndALaterClaimAddsNothing) {
  using P = GameData::AdPlacement;
  const struct {
    const char* name;
    P placement;
    bool tapClaim;  // 0.2 s after the video
    int paid;       // on top of the 5 held
  } cases[] = {
      {"three times the 50, claim tapped", P::ShootMergeGet3XMoney, true, 150},
      {"three times the 50", P::ShootMergeGet3XMoney, false, 150},
      {"a hundred", P::ShootMergeGetCoins, false, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShootMergeSave::SavedGame g;
    g.values = sm_test::Values(sm_test::Rows({"64 . . . . .", ". . . . . .", ". . . . . .", ". . . . . .",
                                              ". . . . . .", ". . . . . .", ". . . . . ."}));
    OpenWith(g, 5);
    Continue();
    NextIs(64);
    Stroke(0);
    RunFor(1.5);
    ASSERT_TRUE(Active("unlockNewNumUI"));
    GameData::RwdPlacement = c.placement;
    KV_AdServices::rwdAdCompletedEvent.Invoke();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("moneyCount", 0), 5 + c.paid) << "written when the video completes";
    RunFor(0.2);
    if (c.tapClaim) Tap("claimMoneyBtn");
    RunFor(2);
    EXPECT_EQ(GameData::moneyCount, 5 + c.paid);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("moneyCount", 0), 5 + c.paid);
    // The +100 video leaves a new number's dialog waiting for its own claim.
    EXPECT_EQ(Active("unlockNewNumUI"), c.placement == P::ShootMergeGetCoins);
    EXPECT_EQ(TextOf("moneyCountText"), std::to_string(5 + c.paid));
    TearDown();  // a fresh launch for the next case
    SetUp();
  }
}

TEST_F(ShootMergeScreenTest, ADamagedSaveIsNotOfferedAndANewGameStarts) {
  OpenStores();
  ShootMergeSave::SavedGame g;
  // Column 0 reads 8, empty, 4, so the 4 hangs below a hole and the save must be refused.
  g.values = sm_test::Values(sm_test::Rows({"8 . . . . .", ". . . . . .", "4 . . . . .", ". . . . . .",
                                            ". . . . . .", ". . . . . .", ". . . . . ."}));
  g.score = 50;
  // The keys are written one by one, with canContinue set to 1, so the launch meets a save that
  // claims to be playable in spite of its hole.
  engine::PlayerPrefs::SetInt("canContinue", 1);
  // The index runs row by row: with 6 columns, i = 12 gives row 2, column 0, the cell holding the
  // 4.
  for (int i = 0; i < shootmerge::kCells; ++i)
    engine::PlayerPrefs::SetInt(ShootMergeSave::BtnValueKey(i / shootmerge::kColumns, i % shootmerge::kColumns),
                                g.values[static_cast<size_t>(i)]);
  engine::PlayerPrefs::SetInt("ShootMergeScore", 50);
  int refused = 0;
  const int sink = engine::Log::AddSink([&](engine::LogLevel l, std::string_view line) {
    // The comparison adds 1 for a warning that contains "refused" and 0 for any other line.
    refused += l == engine::LogLevel::Warning && line.find("refused") != std::string_view::npos;
  });
  ASSERT_NO_FATAL_FAILURE(LaunchAndOpen());
  engine::Log::RemoveSink(sink);
  EXPECT_EQ(refused, 1);
  EXPECT_FALSE(Active("continueLastTimeUI"));
  EXPECT_EQ(board()->CountBtnNum(), 0);
  EXPECT_EQ(ShootMerge::shootMergeCurrentScore, 0);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("canContinue", -1), 0);
  EXPECT_TRUE(board()->play().theNewBtn) << "the new game has a tile waiting";
}

TEST_F(ShootMergeScreenTest, RemoveChargesTwoHundred) {
  ShootMergeSave::SavedGame g;
  g.values = sm_test::Values(sm_test::Rows({"2 . . . . .", "8 . . . . .", "16 . . . . .", ". . . . . .",
                                            ". . . . . .", ". . . . . .", ". . . . . ."}));
  OpenWith(g, 250);
  Continue();
  Tap("removeBtn");
  RunFor(0.3);
  EXPECT_TRUE(Active("maskBG"));
  EXPECT_GT(Find("removeBtn")->GetSiblingIndex(), Find("maskBG")->GetSiblingIndex()) << "in front of the mask";
  Tap("Tiles/BtnSM_" + std::to_string(board()->play().grid.at(0, 0).id));
  RunFor(1.5);
  EXPECT_EQ(GameData::moneyCount, 50);
  EXPECT_EQ(board()->play().grid.at(0, 0).value, 8);
  EXPECT_EQ(board()->play().grid.at(1, 0).value, 16);
  EXPECT_FALSE(Active("maskBG"));
  EXPECT_LT(Find("removeBtn")->GetSiblingIndex(), Find("maskBG")->GetSiblingIndex());
  EXPECT_EQ(engine::PlayerPrefs::GetInt("ShootMergeBtnValue00", 0), 8) << "saved once the board is still";
}

// The shot merged, so there is nothing to take back: undo is refused, costs nothing, and its
// button shakes, also with reduced motion.
TEST_F(ShootMergeScreenTest, UndoAfterAMergeIsRefusedAndShakesItsButton) {
  ShootMergeSave::SavedGame g;
  g.values = sm_test::Values(sm_test::Rows({"2 8 . . . .", "16 . . . . .", ". . . . . .", ". . . . . .",
                                            ". . . . . .", ". . . . . .", ". . . . . ."}));
  OpenWith(g);
  Continue();
  GameData::moneyCount = 1000;
  NextIs(8);
  Stroke(1);  // onto the 8: they merge
  RunFor(2);
  for (bool reduced : {false, true}) {
    w().tweens().reducedMotion = reduced;
    const int warnings = audio->CountOf("warningSound");
    const auto shake = refusal_test::Watch(w(), *w().FindPath("undoBtn"), [&] { Tap("undoBtn"); }, 0.5f);
    EXPECT_TRUE(shake.moved) << "reduced motion " << reduced;
    EXPECT_TRUE(shake.back) << "reduced motion " << reduced;
    EXPECT_EQ(audio->CountOf("warningSound") - warnings, 1);
  }
  EXPECT_EQ(GameData::moneyCount, 1000);
  EXPECT_FALSE(Active("maskBG"));
}

TEST_F(ShootMergeScreenTest, TooFewDiamondsForAToolOnlyWarn) {
  ShootMergeSave::SavedGame g;
  g.values = sm_test::Values(sm_test::Rows({"2 8 . . . .", "16 . . . . .", ". . . . . .", ". . . . . .",
                                            ". . . . . .", ". . . . . .", ". . . . . ."}));
  struct Case {
    const char* button;
    int32_t balance;  // one short of the price
  };
  const Case cases[] = {{"undoBtn", 49}, {"removeBtn", 199}, {"exchangeBtn", 299}};
  OpenWith(g);
  for (const Case& k : cases) {
    ShootMergeSave::Save(g);
    w().LoadScene("Home");
    RunFor(0.5);
    Tap("shootMergeBtn");
    RunFor(0.5);
    Continue();
    GameData::moneyCount = k.balance;
    NextIs(4);
    Stroke(3);  // a plain shot, so undo has something to take back
    RunFor(1);
    const int warnings = audio->CountOf("warningSound");
    // With the sound off the button's shake is the only sign.
    const auto shake = refusal_test::Watch(w(), *w().FindPath(k.button), [&] { Tap(k.button); }, 0.5f);
    EXPECT_TRUE(shake.moved) << k.button;
    EXPECT_TRUE(shake.back) << k.button;
    EXPECT_EQ(audio->CountOf("warningSound") - warnings, 1) << k.button;
    EXPECT_FALSE(Active("shopUI")) << k.button;
    EXPECT_FALSE(Active("maskBG")) << k.button;
    EXPECT_FALSE(board()->play().gameStoped) << k.button << ": play goes on";
    EXPECT_EQ(board()->play().grid.at(0, 3).value, 4) << k.button;
    RunFor(1);
    EXPECT_EQ(GameData::moneyCount, k.balance) << k.button;
  }
}

TEST_F(ShootMergeScreenTest, KeysReachTheBoardOnlyWhenNothingCoversIt) {
  ShootMergeSave::SavedGame g;
  g.values = sm_test::Values(sm_test::Rows({"2 . . . . .", ". . . . . .", ". . . . . .", ". . . . . .",
                                            ". . . . . .", ". . . . . .", ". . . . . ."}));
  OpenWith(g, 1000);
  ASSERT_TRUE(Active("continueLastTimeUI"));
  for (const char* key : {"left", "space", "enter", "r", "u"}) Key(key);
  RunFor(1);
  EXPECT_EQ(ui()->step, 0) << "no shot behind the offer";
  EXPECT_FALSE(Active("Line1"));
  EXPECT_FALSE(Active("maskBG")) << "no tool behind the offer";
  Continue();
  // Off the board's edge the aim stops at the last column.
  for (int i = 0; i < 8; ++i) Key("right");
  EXPECT_TRUE(Active("Line5"));
  NextIs(4);
  Key("enter");
  RunFor(1);
  EXPECT_EQ(board()->play().grid.at(0, 5).value, 4);
  EXPECT_TRUE(Active("Line5")) << "the line is back over the column for the next shot";
  // A finger takes over the aim; once it lifts, no line is left.
  Stroke(1);
  RunFor(1);
  EXPECT_GT(board()->play().grid.at(0, 1).value, 0) << "the finger shot";
  for (int c = 0; c < shootmerge::kColumns; ++c) EXPECT_FALSE(Active("Line" + std::to_string(c))) << c;
}

TEST_F(ShootMergeScreenTest, ToolsByKeysChooseTheFramedTile) {
  ShootMergeSave::SavedGame g;
  g.values = sm_test::Values(sm_test::Rows({"2 4 . . . .", "8 . . . . .", "16 . . . . .", ". . . . . .",
                                            ". . . . . .", ". . . . . .", ". . . . . ."}));
  OpenWith(g, 1000);
  Continue();
  // Exchange: the aimed column is empty, so the frame starts on the first tile, the 2.
  Key("e");
  RunFor(0.3);
  ASSERT_TRUE(board()->play().exChangeStart);
  ASSERT_TRUE(Active("keyCursor"));
  Key("left");  // nothing that way: the frame stays
  Key("down");
  Key("down");  // the 16
  Key("enter");
  Key("up");
  Key("up");  // the 2 at the top
  Key("right");  // the 4 beside it
  Key("space");
  RunFor(1.5);
  EXPECT_EQ(sm_test::Text(board()->play().grid).substr(0, 12), "2 16 . . . .") << sm_test::Text(board()->play().grid);
  EXPECT_EQ(board()->play().grid.at(2, 0).value, 4);
  EXPECT_EQ(GameData::moneyCount, 700);
  EXPECT_FALSE(Active("keyCursor")) << "the tool has closed";
  // Remove, then Escape: the tool closes as its second press would, and nothing is charged.
  Key("r");
  RunFor(0.3);
  ASSERT_TRUE(board()->play().removeOneStart);
  Key("escape");
  RunFor(0.5);
  EXPECT_FALSE(board()->play().removeOneStart);
  EXPECT_FALSE(Active("keyCursor"));
  EXPECT_EQ(w().sceneName(), "ShootMerge") << "the back key closed the tool, not the screen";
  EXPECT_EQ(GameData::moneyCount, 700);
  // Undo takes back the last shot for fifty.
  NextIs(32);
  Key("right");
  Key("space");
  RunFor(1.5);
  ASSERT_EQ(board()->play().grid.at(0, 3).value, 32);
  Key("u");
  RunFor(1.5);
  EXPECT_FALSE(board()->play().grid.at(0, 3));
  EXPECT_EQ(GameData::moneyCount, 650);
}

}  // namespace
