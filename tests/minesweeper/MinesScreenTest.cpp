// The screen around the board: timer, mode buttons, zoom, hints and their video, the
// continue dialog, and a game that survives leaving the screen.
#include "../support/RefusalShake.h"
#include "MinesFixture.h"
#include "core/ClockText.h"
#include "core/Keys.h"
#include "engine/Tween.h"

namespace mines_test {
namespace {

class MinesScreenTest : public MinesFixture {
 protected:
  // What a restored game has to match. The cell states are a flat list in the order Take walks the
  // board, row by row, so two snapshots can be compared only when they come from boards of one
  // size.
  struct Snapshot {
    std::vector<Cell> mines;
    std::vector<MineState> states;
    int flags, score;
    std::string remaining;
  };
  // The braces fill Snapshot by position, with the states left empty for the loop below; a field
  // added or moved in the struct has to be moved here too.
  Snapshot Take() const {
    Snapshot s{Mines(), {}, board()->btnMap.flagedMineNum, board()->btnMap.score, ui()->mineRemainNumText->text};
    const auto sh = board()->shape();
    // Rows and columns are numbered from 1, so both bounds are inclusive.
    for (int r = 1; r <= sh.rowSize; ++r)
      for (int c = 1; c <= sh.columnSize; ++c) s.states.push_back(state(r, c));
    return s;
  }
  // A game under way: first touch, a flag, a question mark.
  void PlaySome(int mode, int r, int c) {
    Open(mode);
    if (mode == 3) {
      cell(r, c)->OnClick();
      RunFloods();
    } else {
      FirstTouch(r, c);
    }
    // The flagged mine is the first of the list, and tests rely on that: on the small board 10
    // mines less this flag leave "9" on the counter, and a test that flags the rest starts at
    // index 1.
    const auto mines = Mines();
    FlagTap(mines[0].row, mines[0].column);
    // The question mark goes on a cell without a mine. Its passing flag is taken back by the
    // second tap, so the remaining count ends up lowered by the flagged mine alone.
    auto q = FindCell([&](int rr, int cc) { return state(rr, cc) == MineState::Covered && !at(rr, cc).hasMine; });
    // A failed ASSERT leaves only this helper, not the test that called it; it also needs the
    // helper to return void.
    ASSERT_TRUE(q);
    FlagTap(q->row, q->column);
    FlagTap(q->row, q->column);  // flag, then question mark
  }
};

// The defaults of a game with nothing saved: no continue dialog, the timer running at once without
// waiting for a touch, open mode chosen and five hints in stock.
TEST_F(MinesScreenTest, NewGameStartsTheTimerInOpenModeWithFiveHints) {
  Open(1);
  EXPECT_FALSE(GameData::gameStoped);
  EXPECT_FALSE(Active("ContinueUI"));
  EXPECT_TRUE(Logged("start s"));
  EXPECT_TRUE(ui()->openMode);
  auto* openImg = ui()->openBtn->node()->GetComponent<engine::Image>();
  auto* tagImg = ui()->tagBtn->node()->GetComponent<engine::Image>();
  // The chosen mode's button carries the clicked sprite and colour, the other one the unclicked
  // sprite and plain white, so both have to change whenever the mode does.
  EXPECT_EQ(openImg->sprite, ui()->clickedSprite);
  EXPECT_EQ(openImg->color, ui()->clickedColor);
  EXPECT_EQ(tagImg->sprite, ui()->unClickedSprite);
  EXPECT_EQ(tagImg->color, engine::Color::White());
  EXPECT_EQ(ui()->timeText->text, "00:00");
  EXPECT_EQ(ui()->mineTipsNumText->text, "5");
  Run(1);
  EXPECT_EQ(ui()->timeText->text, "00:01");
  // The seconds are stored while the game runs, not on leaving, under a key that ends in the mode
  // number. A game that is killed can therefore resume its clock.
  EXPECT_EQ(Pref("passedSeconds1"), 1);
  // 1 second and 61 more make 62, shown as 01:02: the stored value is plain seconds and only the
  // label splits off the minutes.
  Run(61);
  EXPECT_EQ(ui()->timeText->text, "01:02");
  EXPECT_EQ(Pref("passedSeconds1"), 62);
  EXPECT_FLOAT_EQ(SoundManager::Instance->bgMusicAudioSource->volume, 0.6f);
}

// Losing does not stop the clock; only the pause behind the continue dialog does. The count is
// taken once the result dialog is up, so the wait for the dialog does not enter the comparison.
TEST_F(MinesScreenTest, TimerKeepsCountingAfterTheGameEnds) {
  Open(1);
  FirstTouch(5, 5);
  const Cell m = Mines().front();
  cell(m.row, m.column)->OnClick();
  Run(1.1);
  ASSERT_TRUE(Active("gameOverUI"));
  const int before = Pref("passedSeconds1");
  Run(2);
  EXPECT_EQ(Pref("passedSeconds1"), before + 2);
}

// Before the first touch the flag button still logs its click and plays its sound, but the mode
// stays open. After that touch the same tap switches the mode, and the two buttons swap their
// sprites.
TEST_F(MinesScreenTest, FlagModeOnlyAfterTheFirstTouch) {
  Open(1);
  Tap("tagBtn");
  EXPECT_TRUE(Logged("click tag"));
  EXPECT_TRUE(ui()->openMode);
  EXPECT_EQ(audio.CountOf("mineBtnClip"), 1);
  FirstTouch(5, 5);
  Tap("tagBtn");
  EXPECT_FALSE(ui()->openMode);
  EXPECT_EQ(ui()->tagBtn->node()->GetComponent<engine::Image>()->sprite, ui()->clickedSprite);
  EXPECT_EQ(ui()->openBtn->node()->GetComponent<engine::Image>()->sprite, ui()->unClickedSprite);
  Tap("openBtn");
  EXPECT_TRUE(Logged("click open"));
  EXPECT_TRUE(ui()->openMode);
  EXPECT_EQ(ui()->openBtn->node()->GetComponent<engine::Image>()->sprite, ui()->clickedSprite);
}

TEST_F(MinesScreenTest, ZoomOnlyOnHard) {
  for (int mode : {1, 2}) {
    Open(mode);
    // Drops the sounds made so far, so that the counts below belong to this one tap.
    audio.Clear();
    Tap("scaleBtn");
    EXPECT_EQ(audio.CountOf("warningSound"), 1);
    EXPECT_EQ(audio.CountOf("mineBtnClip"), 0);
    EXPECT_FALSE(ui()->hasScale);
  }
  Open(3);
  engine::Node* content = ui()->advancedLevelContent;
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(content->name, "advancedLevelContent");
  // Full size overflows its window; the window scrolls.
  EXPECT_GT(content->size.y, world->FindPath("hardModeUI/BoardView")->size.y);
  Tap("scaleBtn");
  EXPECT_TRUE(Logged("click scale"));
  EXPECT_TRUE(ui()->hasScale);
  // This 0.55 is seconds, enough for the zoom to finish; the 0.55 on the next line is the scale it
  // ends at.
  Run(0.55);
  EXPECT_NEAR(content->localScale.x, 0.55f, 1e-4);
  // Zoomed out it fits whole and sits centred.
  EXPECT_LE(content->size.y * 0.55f, world->FindPath("hardModeUI/BoardView")->size.y);
  EXPECT_NEAR(content->localPosition.y, 0, 1e-3);
  // A tap on a cell only zooms back in.
  TapCell(15, 8);
  EXPECT_FALSE(ui()->hasScale);
  EXPECT_TRUE(board()->btnMap.firstTouch);
  // The default of -1 comes back because the key was never written: the tap that zoomed in neither
  // opened a cell nor saved a game.
  EXPECT_EQ(Pref("canLoadGame3", -1), -1);
  Run(0.55);
  EXPECT_NEAR(content->localScale.x, 1.f, 1e-4);
}

// A press that turns into a drag belongs to the scrolling window: the cell under it must stay
// covered, get its unpressed sprite back and not count as the first touch.
TEST_F(MinesScreenTest, DraggingTheHardBoardScrollsItWithoutOpeningTheCell) {
  Open(3);
  engine::Node* content = ui()->advancedLevelContent;
  const engine::Vec3 start = content->localPosition;
  engine::Node* n = cell(15, 8)->node();
  engine::Vec2 p = world->WorldToScreen(n->WorldPosition());
  world->QueuePointer({engine::RawPointer::Kind::Down, 0, p});
  // One step per queued event puts the press, each move and the release into frames of their own,
  // as a finger would.
  world->Step(kDt);
  for (int i = 0; i < 10; ++i) {
    // Ten moves of 30 pixels make a 300 pixel drag upward; the check below asks for just over 100
    // units of it.
    p = p + engine::Vec2{0, 30};
    world->QueuePointer({engine::RawPointer::Kind::Move, 0, p});
    world->Step(kDt);
  }
  world->QueuePointer({engine::RawPointer::Kind::Up, 0, p});
  world->Step(kDt);
  EXPECT_GT(content->localPosition.y, start.y + 100);
  EXPECT_TRUE(board()->btnMap.firstTouch);
  EXPECT_EQ(state(15, 8), MineState::Covered);
  EXPECT_EQ(n->Find("Block")->GetComponent<engine::Image>()->sprite, cell(15, 8)->unClickedSprite);
  // However far it goes, the board still covers its window.
  for (int i = 0; i < 20; ++i) {
    world->QueuePointer({engine::RawPointer::Kind::Down, 0, p});
    world->Step(kDt);
    p = p + engine::Vec2{0, 400};
    world->QueuePointer({engine::RawPointer::Kind::Move, 0, p});
    world->Step(kDt);
    world->QueuePointer({engine::RawPointer::Kind::Up, 0, p});
    world->Step(kDt);
    // Each pass drags 400 pixels up and then puts the pointer back where it began, so twenty
    // passes push the same way from the same spot.
    p = p - engine::Vec2{0, 400};
  }
  const float window = world->FindPath("hardModeUI/BoardView")->size.y;
  // A centred board sticks out of its window by half the difference at each end, so that half is
  // as far as it may move. A board 1000 high in a window of 600 could move 200, when its lower
  // edge meets the window's.
  EXPECT_NEAR(content->localPosition.y, (content->size.y - window) / 2, 1e-3);
}

// The Hard board is larger than its window: it opens with its top-left corner in view, so the
// first column and row are whole (at 1080 wide the board was centred, columns 1 and 16 cut).
TEST_F(MinesScreenTest, HardOpensWithItsTopLeftCornerInView) {
  struct Case { float w, h; };
  const Case cases[] = {{1080, 1920}, {720, 1280}, {1080, 2340}, {1170, 2532}};
  for (const Case& c : cases) {
    world->SetScreenSize(c.w, c.h);
    Open(3);
    for (int i = 0; i < 3; ++i) world->Step(kDt);  // laid out again and clamped in its first frames
    engine::Node* grid = ui()->advancedLevelContent;
    const engine::Node* window = world->FindPath("hardModeUI/BoardView");
    ASSERT_TRUE(grid && window);
    const float s = grid->localScale.x;
    ASSERT_GT(grid->size.x * s, window->size.x) << c.w << "x" << c.h << ": the board does not overflow here";
    const engine::Node* first = cell(1, 1)->node();
    const float left = grid->localPosition.x + s * (first->localPosition.x - first->size.x / 2);
    const float top = grid->localPosition.y + s * (first->localPosition.y + first->size.y / 2);
    EXPECT_NEAR(left, -window->size.x / 2, 0.5f) << c.w << "x" << c.h;
    EXPECT_NEAR(top, window->size.y / 2, 0.5f) << c.w << "x" << c.h;
  }
}

// The game is lost as soon as the mine opens, although the dialog comes later. A hint asked for in
// that gap must neither fly nor cost anything.
TEST_F(MinesScreenTest, HintAfterTheMineIsNotCharged) {
  Open(1);
  FirstTouch(5, 5);
  cell(Mines().front().row, Mines().front().column)->OnClick();
  Tap("tipsBtn");
  EXPECT_EQ(ui()->mineTipsNum, 5);
  EXPECT_FALSE(board()->tipsFlying());
}

// Before the first touch no number shows, so no cell can be hinted: the hint is refused,
// not charged, and its button shakes (also with reduced motion); so does the zoom off Hard.
TEST_F(MinesScreenTest, RefusedHintAndZoomShakeTheirButtons) {
  Open(1);
  for (bool reduced : {false, true}) {
    world->tweens().reducedMotion = reduced;
    for (const char* button : {"tipsBtn", "scaleBtn"}) {
      const int warnings = audio.CountOf("warningSound");
      const auto shake = refusal_test::Watch(*world, *world->FindPath(button), [&] { Tap(button); });
      EXPECT_TRUE(shake.moved) << button << " reduced motion " << reduced;
      EXPECT_TRUE(shake.back) << button;
      EXPECT_EQ(audio.CountOf("warningSound") - warnings, 1) << button;
    }
  }
  EXPECT_EQ(ui()->mineTipsNum, 5);
  // A hint that finds its cell flies and does not shake the button.
  FirstTouch(5, 5);
  const auto hinted = refusal_test::Watch(*world, *world->FindPath("tipsBtn"), [&] { Tap("tipsBtn"); }, 0);
  EXPECT_FALSE(hinted.moved);
  EXPECT_TRUE(board()->tipsFlying());
}

// On the hard board the tap first zooms out and holds the hint back. The charge comes with the
// flight, not with the tap: the stock is still 5 right after it and 4 once the half second has
// passed.
TEST_F(MinesScreenTest, HardHintZoomsOutFirstThenHintsHalfASecondLater) {
  Open(3);
  cell(15, 8)->OnClick();
  RunFloods();
  Tap("tipsBtn");
  EXPECT_TRUE(ui()->hasScale);
  EXPECT_FALSE(board()->tipsFlying());
  EXPECT_EQ(ui()->mineTipsNum, 5);
  Run(0.5);
  EXPECT_TRUE(board()->tipsFlying());
  EXPECT_EQ(ui()->mineTipsNum, 4);
  Run(0.6);
  EXPECT_FALSE(board()->tipsFlying());
  // Zoomed out already: the next hint goes at once.
  Tap("tipsBtn");
  EXPECT_TRUE(board()->tipsFlying());
  EXPECT_EQ(ui()->mineTipsNum, 3);
}

TEST_F(MinesScreenTest, NoHintsLeftOpensTheVideoOfferWhichGrantsFiveOnCompletion) {
  // Written before the screen opens, so that it starts with an empty stock.
  engine::PlayerPrefs::SetInt("mineTipsNum", 0);
  Open(1);
  FirstTouch(5, 5);
  Tap("tipsBtn");
  EXPECT_TRUE(Active("videoAddTipsUI"));
  EXPECT_FALSE(board()->tipsFlying());
  Run(0.3);

  // No video: the not-ready notice; the offer stays.
  Tap("videoAddTipsBtn");
  // The placement, which says what the reward is for, is set by the tap even when no video is
  // ready.
  EXPECT_EQ(GameData::RwdPlacement, GameData::AdPlacement::AddTipsNum);
  EXPECT_TRUE(MyGame::Instance->rewardVideoNotReadyUI->activeSelf());
  EXPECT_TRUE(Active("videoAddTipsUI"));
  EXPECT_EQ(adapter->videoShows, 0);

  adapter->videoReady = true;
  Tap("videoAddTipsBtn");
  EXPECT_EQ(adapter->videoShows, 1);
  EXPECT_FALSE(Active("videoAddTipsUI"));

  // Raises the completion event directly, as the end of the video would.
  KV_AdServices::rwdAdCompletedEvent.Invoke();
  // The grant follows the event by about a second: after 0.9 s the stock is still 0, after 1.05 s
  // it is 5, in the field, the stored value and the label alike.
  Run(0.9);
  EXPECT_EQ(ui()->mineTipsNum, 0);
  Run(0.15);
  EXPECT_EQ(ui()->mineTipsNum, 5);
  EXPECT_EQ(Pref("mineTipsNum"), 5);
  EXPECT_EQ(ui()->mineTipsNumText->text, "5");
  EXPECT_TRUE(Active("successTipsUI"));
  Run(1.05);
  EXPECT_FALSE(Active("successTipsUI"));
}

TEST_F(MinesScreenTest, CloseButtonHidesTheOfferAndALeftScreenHearsNoCompletion) {
  engine::PlayerPrefs::SetInt("mineTipsNum", 0);
  Open(1);
  Tap("tipsBtn");
  Run(0.3);
  Tap("closeVideoTipsUIBtn");
  EXPECT_FALSE(Active("videoAddTipsUI"));
  engine::Node* screen = ui()->node();
  screen->SetActive(false);  // an inactive screen does not listen
  // The event fires while the screen is inactive. Waking the screen afterwards must not make up
  // for the missed event.
  KV_AdServices::rwdAdCompletedEvent.Invoke();
  screen->SetActive(true);
  // Longer than the delay of about a second before a grant, so a reward that was wrongly accepted
  // would have shown up by now.
  Run(1.2);
  EXPECT_EQ(Pref("mineTipsNum"), 0);
}

// The hint count has one key without a mode number, unlike the saved games. A hint used on the
// small board therefore leaves 4 for the medium one, even after a relaunch.
TEST_F(MinesScreenTest, HintCountIsSharedBySizesAndLaunches) {
  Open(1);
  FirstTouch(5, 5);
  Tap("tipsBtn");
  Run(0.6);
  EXPECT_EQ(Pref("mineTipsNum"), 4);
  Relaunch();
  Open(2);
  EXPECT_EQ(ui()->mineTipsNumText->text, "4");
}

// Follows a saved game from a relaunch through the pause to a win. Restoring has to bring back the
// board and also the numbers the rules depend on, or the game could look right and still never be
// won.
TEST_F(MinesScreenTest, QuitMidGameAndContinueRestoresEverythingAndTheTimer) {
  PlaySome(1, 5, 5);
  Run(3);
  const Snapshot before = Take();
  const int seconds = Pref("passedSeconds1");
  // Only a lower bound, since the moves in PlaySome may have taken time of their own.
  EXPECT_GE(seconds, 3);

  Relaunch();
  Open(1);
  EXPECT_TRUE(GameData::gameStoped);
  EXPECT_TRUE(Active("ContinueUI"));
  // The restored board counts as already touched; otherwise the next click would be handled as the
  // opening of a new game.
  EXPECT_FALSE(board()->btnMap.firstTouch);
  EXPECT_TRUE(Logged("new+r=" + std::to_string(before.mines[0].row) + " c=" + std::to_string(before.mines[0].column)));
  const Snapshot after = Take();
  EXPECT_EQ(after.mines, before.mines);
  EXPECT_EQ(after.states, before.states);
  EXPECT_EQ(after.flags, before.flags);
  EXPECT_EQ(after.score, before.score);
  EXPECT_EQ(after.remaining, "9");
  // Numbers come back with their text and colour.
  auto num = FindCell([&](int r, int c) { return state(r, c) == MineState::Number; });
  ASSERT_TRUE(num);
  auto* label = cell(num->row, num->column)->childNum->GetComponent<engine::Label>();
  EXPECT_EQ(label->text, std::to_string(at(num->row, num->column).aroundMineNum));
  EXPECT_EQ(label->color, ui()->NumberColor(at(num->row, num->column).aroundMineNum));
  // Paused: cells ignore taps and the timer waits.
  auto covered = FindCell([&](int r, int c) { return state(r, c) == MineState::Covered && !at(r, c).hasMine; });
  ASSERT_TRUE(covered);
  cell(covered->row, covered->column)->OnClick();
  EXPECT_EQ(state(covered->row, covered->column), MineState::Covered);
  Run(2);
  EXPECT_EQ(Pref("passedSeconds1"), seconds);

  Tap("continueBtn");
  EXPECT_FALSE(Active("ContinueUI"));
  EXPECT_FALSE(GameData::gameStoped);
  EXPECT_EQ(ui()->timeText->text, ClockText(seconds));
  Run(1);
  EXPECT_EQ(Pref("passedSeconds1"), seconds + 1);
  // Play goes on with the same mines: the flagged mine still counts toward a win.
  for (size_t k = 1; k < before.mines.size(); ++k) FlagTap(before.mines[k].row, before.mines[k].column);
  EXPECT_TRUE(GameData::isGameOver);
  EXPECT_EQ(ui()->gameOverText->text, L("Game.Win"));
}

TEST_F(MinesScreenTest, NewGameChoiceClearsTheSavedGame) {
  PlaySome(2, 8, 8);
  Run(2);
  Relaunch();
  Open(2);
  ASSERT_TRUE(Active("ContinueUI"));
  Tap("newGameBtn");
  // The saved game and its seconds are cleared by the choice itself; the fresh board is checked a
  // few frames later.
  EXPECT_EQ(Pref("canLoadGame2"), 0);
  EXPECT_EQ(Pref("passedSeconds2"), 0);
  Frames(3);
  EXPECT_FALSE(Active("ContinueUI"));
  EXPECT_TRUE(board()->btnMap.firstTouch);
  EXPECT_EQ(CountState(MineState::Covered), 256);
  EXPECT_EQ(Pref("flagedMineNum2"), 0);
  EXPECT_EQ(ui()->mineRemainNumText->text, "40");
}

// A game that ended must not come back as one to continue. The loss has to drop the save when the
// mine opens, since the relaunch here comes before the result dialog.
TEST_F(MinesScreenTest, AFinishedGameIsNotOfferedAgain) {
  // Lost, and left before the dialog came.
  Open(1);
  FirstTouch(5, 5);
  cell(Mines().front().row, Mines().front().column)->OnClick();
  Relaunch();
  Open(1);
  EXPECT_FALSE(Active("ContinueUI"));
  EXPECT_TRUE(board()->btnMap.firstTouch);
  EXPECT_EQ(CountState(MineState::Covered), 81);

  // Won.
  FirstTouch(5, 5);
  for (const Cell& m : Mines()) FlagTap(m.row, m.column);
  ASSERT_TRUE(GameData::isGameOver);
  Tap("replayBtn");
  EXPECT_TRUE(Logged("click replay"));
  Frames(3);
  EXPECT_FALSE(GameData::isGameOver);
  EXPECT_FALSE(Active("ContinueUI"));
  EXPECT_TRUE(board()->btnMap.firstTouch);
}

// Leaving between the mine and its dialog must not carry the lost state over: the next board has
// to accept a first touch and lay its ten mines.
TEST_F(MinesScreenTest, LeavingInTheSecondAfterAMineLeavesTheNextBoardPlayable) {
  Open(1);
  FirstTouch(5, 5);
  cell(Mines().front().row, Mines().front().column)->OnClick();
  Tap("backBtn");
  ASSERT_EQ(world->sceneName(), "Home");
  Open(1);
  EXPECT_FALSE(Active("ContinueUI"));
  FirstTouch(5, 5);
  EXPECT_EQ(state(5, 5), MineState::Empty);
  EXPECT_EQ(Mines().size(), 10u);
}

TEST_F(MinesScreenTest, EachSizeKeepsItsOwnGame) {
  PlaySome(1, 5, 5);
  const Snapshot easy = Take();
  // Keeps each value stored by the small game, shared ones included, to prove that a hard game
  // started afterwards changes none of them.
  const auto easyKeys = engine::PlayerPrefs::Store().All();
  PlaySome(3, 15, 8);
  for (auto& e : easyKeys) EXPECT_EQ(Pref(e.key), e.intValue) << e.key;
  Relaunch();
  Open(1);
  ASSERT_TRUE(Active("ContinueUI"));
  EXPECT_EQ(Take().mines, easy.mines);
  EXPECT_EQ(Take().states, easy.states);
  Open(3);
  EXPECT_TRUE(Active("ContinueUI"));
  // 99 mines less the one PlaySome flagged.
  EXPECT_EQ(ui()->mineRemainNumText->text, "98");
}

// Leaving from the result dialog shows one interstitial and clears the game-over and paused flags,
// which are global and would otherwise reach the next screen.
TEST_F(MinesScreenTest, ResultDialogButtonsLeaveForHomeOrReplay) {
  Open(1);
  FirstTouch(5, 5);
  cell(Mines().front().row, Mines().front().column)->OnClick();
  Run(1.1);
  ASSERT_TRUE(Active("gameOverUI"));
  EXPECT_EQ(ui()->replayText->text, L("Game.Replay"));
  // Counted from here, so ads shown earlier do not matter.
  const int ads = adapter->interstitials;
  Run(0.3);
  Tap("menuBtn");
  EXPECT_EQ(adapter->interstitials, ads + 1);
  EXPECT_FALSE(GameData::isGameOver);
  EXPECT_FALSE(GameData::gameStoped);
  EXPECT_EQ(world->sceneName(), "Home");
}

// The back button is the quiet way out: no ad, and the game stays marked as one that can be
// continued.
TEST_F(MinesScreenTest, BackKeepsTheGameAndShowsNoInterstitial) {
  PlaySome(1, 5, 5);
  const int ads = adapter->interstitials;
  Tap("backBtn");
  EXPECT_TRUE(Logged("click back"));
  EXPECT_EQ(world->sceneName(), "Home");
  EXPECT_EQ(adapter->interstitials, ads);
  EXPECT_EQ(Pref("canLoadGame1"), 1);
}

TEST_F(MinesScreenTest, WinAsksForTheReviewPrompt) {
  GameConfig::ShowReview = true;
  KV_SocialServices::instance->firstLaunchShowReviewOnlineTime = 0;
  Open(1);
  FirstTouch(5, 5);
  for (const Cell& m : Mines()) FlagTap(m.row, m.column);
  // The prompt's counter is kept in the save file, not in the player preferences.
  EXPECT_EQ(engine::SaveFile::Store().GetInt("ShowReviewCount", 0), 1);
}

TEST_F(MinesScreenTest, LossDoesNotAskForTheReviewPrompt) {
  GameConfig::ShowReview = true;
  KV_SocialServices::instance->firstLaunchShowReviewOnlineTime = 0;
  Open(1);
  FirstTouch(5, 5);
  cell(Mines().front().row, Mines().front().column)->OnClick();
  // Waits until the result dialog is due, so a prompt raised together with it would be noticed as
  // well.
  Run(1.1);
  EXPECT_EQ(engine::SaveFile::Store().GetInt("ShowReviewCount", 0), 0);
}

}  // namespace
}  // namespace mines_test
