// The board's rules played on the screen: placement after the first touch, the timed flood,
// flags and the win, the chord, the hint, the loss.
#include <cmath>
#include <set>

#include "MinesFixture.h"
#include "art/SpriteNames.h"
#include "core/Keys.h"
#include "games/minesweeper/MineSave.h"

namespace mines_test {
namespace {

class MinesBoardTest : public MinesFixture {};

TEST_F(MinesBoardTest, ScreenHasTheCellsOfTheChosenSizeOnly) {
  struct Case {
    int mode, rows, cols, mines;
  };
  for (const Case& k : {Case{1, 9, 9, 10}, Case{2, 16, 16, 40}, Case{3, 30, 16, 99}}) {
    Open(k.mode);
    ASSERT_NE(board(), nullptr);
    EXPECT_EQ(board()->rowSize, k.rows);
    EXPECT_EQ(board()->columnSize, k.cols);
    EXPECT_EQ(board()->totalMineNum, k.mines);
    // The last cell must exist and the row after it must not, so a grid that is too short or too
    // long fails. The key of that same cell, checked below, joins row times column count with the
    // column: 9 * 9 and 9 end the easy key in 819.
    EXPECT_NE(world->FindPath("MineBlockBtn_" + std::to_string(k.rows) + "_" + std::to_string(k.cols)), nullptr);
    EXPECT_EQ(world->FindPath("MineBlockBtn_" + std::to_string(k.rows + 1) + "_1", false), nullptr);
    EXPECT_EQ(Active("easyModeUI"), k.mode == 1);
    EXPECT_EQ(Active("mediumModeUI"), k.mode == 2);
    EXPECT_EQ(Active("hardModeUI"), k.mode == 3);
    EXPECT_EQ(ui()->mineRemainNumText->text, std::to_string(k.mines));
    // A new board writes every cell covered and the flags zero.
    EXPECT_EQ(Pref(std::string(MineSave::SizeWord(k.mode)) + std::to_string(k.rows * k.cols) + std::to_string(k.cols)), 0);
    EXPECT_EQ(Pref(MineSave::ScoreKey(k.mode)), 0);
    EXPECT_EQ(Pref(MineSave::FlagedMineNumKey(k.mode)), 0);
    EXPECT_EQ(Pref(MineSave::CanLoadGameKey(k.mode)), -999);  // an untouched board is not a saved game
  }
}

TEST_F(MinesBoardTest, FirstTouchPlacesMinesAwayFromItAndSavesThem) {
  struct Case {
    int r, c, spared;
  };
  // The last number is the size of the 3 x 3 block around the touch after clipping to the board: a
  // corner keeps 2 * 2 = 4 cells, an edge 2 * 3 = 6, the middle all 9.
  for (const Case& k : {Case{1, 1, 4}, Case{1, 5, 6}, Case{5, 5, 9}, Case{9, 9, 4}}) {
    // The previous case left canLoadGame1 at 1, so without clearing the store this case would open
    // on a saved game instead of a fresh board. The sounds are cleared for the same reason: the
    // count below is per case.
    engine::PlayerPrefs::Store().DeleteAll();
    audio.Clear();
    Open(1);
    FirstTouch(k.r, k.c);
    const auto mines = Mines();
    ASSERT_EQ(mines.size(), 10u);
    std::set<std::pair<int, int>> distinct;
    for (size_t i = 0; i < mines.size(); ++i) {
      EXPECT_TRUE(std::abs(mines[i].row - k.r) > 1 || std::abs(mines[i].column - k.c) > 1);
      EXPECT_TRUE(at(mines[i].row, mines[i].column).hasMine);
      EXPECT_EQ(Pref("game1minePosR" + std::to_string(i)), mines[i].row);
      EXPECT_EQ(Pref("game1minePosC" + std::to_string(i)), mines[i].column);
      distinct.insert({mines[i].row, mines[i].column});
    }
    EXPECT_EQ(distinct.size(), 10u);
    EXPECT_EQ(state(k.r, k.c), MineState::Empty);
    // States are stored as numbers, and the checks in these tests pin them: 0 covered, 1 number, 2
    // flagged, 3 question mark, 4 empty, 5 exploded. Renumbering them would make boards already
    // saved load wrongly.
    EXPECT_EQ(Pref(MineSave::CellKey(1, k.r, 9, k.c)), 4);
    EXPECT_EQ(Pref("canLoadGame1"), 1);
    EXPECT_TRUE(AnyLogContains("old+r="));
    EXPECT_EQ(audio.CountOf("tapNullClip"), 1);
    // Every neighbour count agrees with the mines.
    for (int r = 1; r <= 9; ++r)
      for (int c = 1; c <= 9; ++c) {
        // The larger of the row and column distances is 1 for exactly the eight surrounding cells.
        // A mine's own cell has distance 0, so it does not count itself.
        int n = 0;
        for (const Cell& m : mines) n += std::max(std::abs(m.row - r), std::abs(m.column - c)) == 1;
        EXPECT_EQ(at(r, c).aroundMineNum, n);
      }
    // The spared block opened: none of its cells is still covered.
    int openedInBlock = 0;
    for (int r = k.r - 1; r <= k.r + 1; ++r)
      for (int c = k.c - 1; c <= k.c + 1; ++c)
        if (r >= 1 && r <= 9 && c >= 1 && c <= 9) openedInBlock += state(r, c) == MineState::Empty || state(r, c) == MineState::Number;
    EXPECT_EQ(openedInBlock, k.spared);
  }
}

TEST_F(MinesBoardTest, FloodTakesOneQueuedCellPerFramePerFloodAndOpensTheSameAsTheRule) {
  Open(3);
  board()->zoomedOut = false;
  cell(15, 8)->OnClick();  // two floods from the first touch
  EXPECT_EQ(board()->floodsRunning(), 2);
  // Copy the facts and run the rule to its end for comparison.
  std::vector<mines::CellData> copy(31 * 17);
  for (int r = 1; r <= 30; ++r)
    for (int c = 1; c <= 16; ++c) copy[r * 17 + c] = at(r, c);
  auto at = [&](int r, int c) -> mines::CellData& { return copy[r * 17 + c]; };
  const auto order = mines::FloodOrder(mines::kHard, {15, 8}, at);
  std::set<std::pair<int, int>> expected;
  for (const Cell& c : order) expected.insert({c.row, c.column});

  int empties = CountState(MineState::Empty);
  int frames = 0;
  while (board()->floodsRunning() > 0 && frames < 1000) {
    world->Step(kDt);
    ++frames;
    const int now = CountState(MineState::Empty);
    EXPECT_LE(now - empties, 2);  // empties open only from the queue
    empties = now;
  }
  std::set<std::pair<int, int>> opened;
  for (int r = 1; r <= 30; ++r)
    for (int c = 1; c <= 16; ++c)
      if (state(r, c) == MineState::Empty || state(r, c) == MineState::Number) opened.insert({r, c});
  EXPECT_EQ(opened, expected);
  EXPECT_GE(frames, static_cast<int>(CountState(MineState::Empty) / 2));
}

TEST_F(MinesBoardTest, FlagQuestionAndBackMoveTheCounterAndAreSaved) {
  Open(1);
  FirstTouch(5, 5);
  // The cell found may be a mine or a safe one. Flagging moves the score up for a mine and down
  // for a safe cell, so the score is checked only once the flag is gone and both cases are back at
  // 0.
  auto covered = FindCell([&](int r, int c) { return state(r, c) == MineState::Covered; });
  ASSERT_TRUE(covered);
  const auto [r, c] = *covered;
  Tap("tagBtn");
  EXPECT_FALSE(ui()->openMode);
  TapCell(r, c);
  EXPECT_EQ(state(r, c), MineState::Flagged);
  EXPECT_EQ(ui()->mineRemainNumText->text, "9");
  EXPECT_EQ(Pref(MineSave::CellKey(1, r, 9, c)), 2);
  EXPECT_EQ(Pref("flagedMineNum1"), 1);
  TapCell(r, c);
  EXPECT_EQ(state(r, c), MineState::Question);
  EXPECT_EQ(ui()->mineRemainNumText->text, "10");
  EXPECT_EQ(Pref(MineSave::CellKey(1, r, 9, c)), 3);
  EXPECT_EQ(Pref("flagedMineNum1"), 0);
  EXPECT_EQ(Pref("score1"), 0);  // +-1 and back
  TapCell(r, c);
  EXPECT_EQ(state(r, c), MineState::Covered);
  EXPECT_EQ(Pref(MineSave::CellKey(1, r, 9, c)), 0);
  EXPECT_EQ(audio.CountOf("tagClip"), 1);
  // Going to the question mark and going back to covered both play askClip; only placing the flag
  // plays tagClip.
  EXPECT_EQ(audio.CountOf("askClip"), 2);
  // Flag mode does nothing on an opened cell.
  TapCell(5, 5);
  EXPECT_EQ(state(5, 5), MineState::Empty);
}

TEST_F(MinesBoardTest, WinNeedsEveryMineFlaggedAndNoWrongFlag) {
  Open(1);
  FirstTouch(5, 5);
  const auto mines = Mines();
  auto safe = FindCell([&](int r, int c) { return state(r, c) == MineState::Covered && !at(r, c).hasMine; });
  ASSERT_TRUE(safe);
  FlagTap(safe->row, safe->column);  // the wrong flag
  for (const Cell& m : mines) FlagTap(m.row, m.column);
  // Ten flagged mines give +10 and the wrong flag -1, so the score is 9. The counter shows mines
  // minus flags whether they are right or not: 10 - 11 = -1.
  EXPECT_EQ(board()->btnMap.score, 9);
  EXPECT_FALSE(GameData::isGameOver);
  EXPECT_EQ(ui()->mineRemainNumText->text, "-1");
  FlagTap(safe->row, safe->column);  // the wrong flag becomes a question mark
  // The score reaches 10 here by taking a flag away, and that alone does not end the game. The win
  // comes only when a flag is placed, which is why a mine is cycled through all its states below.
  EXPECT_EQ(board()->btnMap.score, 10);
  EXPECT_FALSE(GameData::isGameOver);
  EXPECT_FALSE(Active("gameOverUI"));
  FlagTap(mines[0].row, mines[0].column);  // a mine's flag to a question mark ...
  FlagTap(mines[0].row, mines[0].column);  // ... to covered ...
  const int interstitialsBefore = adapter->interstitials;
  FlagTap(mines[0].row, mines[0].column);  // ... and flagged again: the win
  EXPECT_TRUE(GameData::isGameOver);
  EXPECT_TRUE(Active("gameOverUI"));
  EXPECT_EQ(ui()->gameOverText->text, L("Game.Win"));
  EXPECT_EQ(ui()->replayText->text, L("Game.Next"));
  EXPECT_EQ(Pref("canLoadGame1"), 0);
  EXPECT_EQ(adapter->interstitials, interstitialsBefore + 1);
  EXPECT_EQ(audio.CountOf("mineWinClip"), 1);
  // The board takes no more input.
  FlagTap(safe->row, safe->column);
  // One more accepted click would have turned the question mark into a covered cell, so an
  // unchanged state shows that the input was refused.
  EXPECT_EQ(state(safe->row, safe->column), MineState::Question);
}

// The fixture's seed places Easy's 10 mines away from (5, 5). Opening the last of the 71 safe
// cells flags the mines left, however they stand (covered, flagged, question-marked), and wins
// by the flags' own path: score, counter, dialog, sound, interstitial, saved game ended.
TEST_F(MinesBoardTest, OpeningEverySafeCellFlagsTheMinesLeftAndWins) {
  struct Case { const char* name; int flaggedFirst; bool questionOnOne; };
  const Case cases[] = {{"nothing on the mines", 0, false}, {"three flagged", 3, false}, {"a question mark", 2, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    MineSave::NewGameChosen(1);
    Open(1);
    FirstTouch(5, 5);
    const auto mines = Mines();
    ASSERT_EQ(mines.size(), 10u);
    for (int i = 0; i < k.flaggedFirst; ++i) FlagTap(mines[static_cast<size_t>(i)].row, mines[static_cast<size_t>(i)].column);
    if (k.questionOnOne) {
      const Cell q = mines[9];
      FlagTap(q.row, q.column);
      FlagTap(q.row, q.column);
      ASSERT_EQ(state(q.row, q.column), MineState::Question);
    }
    // The safe cells opened one tap at a time (a tap may flood several) until none is covered.
    const int interstitialsBefore = adapter->interstitials;
    for (;;) {
      const auto next = FindCell([&](int r, int c) { return !at(r, c).hasMine && state(r, c) == MineState::Covered; });
      if (!next) break;
      ASSERT_FALSE(GameData::isGameOver) << "won with a safe cell still covered";
      cell(next->row, next->column)->OnClick();
      RunFloods();
    }
    EXPECT_TRUE(GameData::isGameOver);
    EXPECT_EQ(CountState(MineState::Flagged), 10);
    for (const Cell& m : mines) EXPECT_EQ(state(m.row, m.column), MineState::Flagged);
    EXPECT_EQ(board()->btnMap.score, 10);
    EXPECT_EQ(board()->btnMap.flagedMineNum, 10);
    EXPECT_EQ(ui()->mineRemainNumText->text, "0");
    EXPECT_TRUE(Active("gameOverUI"));
    EXPECT_EQ(ui()->gameOverText->text, L("Game.Win"));
    EXPECT_EQ(Pref("canLoadGame1"), 0);
    EXPECT_EQ(Pref("flagedMineNum1"), 10);
    EXPECT_EQ(adapter->interstitials, interstitialsBefore + 1);
    EXPECT_EQ(audio.CountOf("mineWinClip"), 1);
    audio.Clear();
    GameData::isGameOver = false;
  }
}

TEST_F(MinesBoardTest, FloodTakesAWrongFlagAwayAndOpensTheCell) {
  Open(3);
  cell(15, 8)->OnClick();  // placed; the floods take their first cell next frame
  // Where the flood will go, by the rule on a copy; flag one of those cells now.
  std::vector<mines::CellData> copy(31 * 17);
  for (int r = 1; r <= 30; ++r)
    for (int c = 1; c <= 16; ++c) copy[r * 17 + c] = at(r, c);
  auto at = [&](int r, int c) -> mines::CellData& { return copy[r * 17 + c]; };
  const auto order = mines::FloodOrder(mines::kHard, {15, 8}, at);
  // Two cells or more mean that the last one is not the first one reached. The last is chosen
  // because the live flood gets there late, so it is still covered when the flag goes on. The flag
  // is set after the rule has run, so the copy knows nothing of it.
  ASSERT_GE(order.size(), 2u);
  const Cell target = order.back();
  FlagTap(target.row, target.column);
  EXPECT_EQ(ui()->mineRemainNumText->text, "98");
  EXPECT_EQ(board()->btnMap.score, -1);
  RunFloods();
  // The rule left the final states in the copy, so this compares the opened cell with what it
  // would have been without the flag.
  EXPECT_EQ(state(target.row, target.column), copy[target.row * 17 + target.column].mineState);
  EXPECT_EQ(ui()->mineRemainNumText->text, "99");
  EXPECT_EQ(board()->btnMap.score, 0);
  EXPECT_EQ(board()->btnMap.flagedMineNum, 0);
  EXPECT_EQ(Pref("flagedMineNum3"), 0);
}

// A number cell with a covered safe neighbour, and its mines.
struct ChordSpot {
  Cell number;
  std::vector<Cell> mines;
  std::vector<Cell> safeCovered;
};

class MinesChordTest : public MinesFixture {
 protected:
  std::optional<ChordSpot> FindSpot(int maxNumber) {
    const auto s = board()->shape();
    for (int r = 1; r <= s.rowSize; ++r)
      for (int c = 1; c <= s.columnSize; ++c) {
        // With maxNumber 8 any opened number qualifies; with 1 only cells touching a single mine
        // do.
        if (state(r, c) != MineState::Number || at(r, c).aroundMineNum > maxNumber) continue;
        ChordSpot spot{{r, c}, {}, {}};
        mines::ForEachNeighbour(s, r, c, [&](int nr, int nc) {
          if (at(nr, nc).hasMine) spot.mines.push_back({nr, nc});
          else if (state(nr, nc) == MineState::Covered) spot.safeCovered.push_back({nr, nc});
        });
        // A number with no covered safe neighbour is passed over, since a chord there would open
        // nothing that a test could see.
        if (!spot.safeCovered.empty()) return spot;
      }
    return std::nullopt;
  }
  // Easy opened at (5, 5), and a spot with every mine around it flagged, half a second ago.
  std::optional<ChordSpot> FlaggedSpot() {
    Open(1);
    FirstTouch(5, 5);
    auto spot = FindSpot(8);
    if (!spot) return spot;
    for (const Cell& m : spot->mines) FlagTap(m.row, m.column);
    // The wait is longer than the 0.3 s double tap window, so the flag clicks cannot count towards
    // the taps that follow.
    Frames(30);
    return spot;
  }
  // framesApart runs from the start of one tap to the start of the next and must be at least 2.
  // For 15, the first tap uses 2 frames and 13 idle frames follow, which makes 0.25 s at 60 frames
  // a second.
  void TwoTaps(Cell c, int framesApart) {
    TapCell(c.row, c.column);
    Frames(framesApart - 2);  // a tap takes two frames
    TapCell(c.row, c.column);
  }
};

TEST_F(MinesChordTest, TwoTapsQuarterSecondApartOpenTheUnflaggedNeighbours) {
  auto spot = FlaggedSpot();
  ASSERT_TRUE(spot);
  TwoTaps(spot->number, 15);  // 0.25 s
  EXPECT_TRUE(Logged("double clicked"));
  RunFloods();
  // Numbers open as they are and empties start floods, so the check asks only that the cell is no
  // longer covered.
  for (const Cell& s : spot->safeCovered) EXPECT_NE(state(s.row, s.column), MineState::Covered);
  EXPECT_FALSE(GameData::isGameOver);
}

TEST_F(MinesChordTest, TwoTapsMoreThanThreeTenthsApartDoNothingMore) {
  auto spot = FlaggedSpot();
  ASSERT_TRUE(spot);
  TwoTaps(spot->number, 21);  // 0.35 s
  EXPECT_FALSE(Logged("double clicked"));
  EXPECT_TRUE(AnyLogContains("time2-time1  0.3"));
  for (const Cell& s : spot->safeCovered) EXPECT_EQ(state(s.row, s.column), MineState::Covered);
}

TEST_F(MinesChordTest, QuickTapsOnACoveredNumberOpenItAndChord) {
  Open(1);
  FirstTouch(5, 5);
  // A covered number cell whose own count is zero flags away: its chord opens its neighbours.
  auto target = FindCell([&](int r, int c) {
    // The target must be safe, carry a number and have a covered safe neighbour, or the chord
    // would leave nothing to check.
    if (state(r, c) != MineState::Covered || at(r, c).hasMine || at(r, c).aroundMineNum == 0) return false;
    int covered = 0;
    mines::ForEachNeighbour(board()->shape(), r, c, [&](int nr, int nc) { covered += !at(nr, nc).hasMine && state(nr, nc) == MineState::Covered; });
    return covered > 0;
  });
  ASSERT_TRUE(target);
  mines::ForEachNeighbour(board()->shape(), target->row, target->column, [&](int r, int c) {
    if (at(r, c).hasMine) FlagTap(r, c);
  });
  Frames(30);
  // The first tap opens the number and the second, 0.1 s later, chords on it. The flags placed
  // above match its count, so no mine is opened.
  TwoTaps(*target, 6);
  EXPECT_EQ(state(target->row, target->column), MineState::Number);
  EXPECT_TRUE(Logged("double clicked"));
  RunFloods();
  mines::ForEachNeighbour(board()->shape(), target->row, target->column, [&](int r, int c) {
    if (!at(r, c).hasMine) {
      EXPECT_NE(state(r, c), MineState::Covered);
    }
  });
}

TEST_F(MinesChordTest, ChordWithAWrongFlagExplodesTheMineAndEndsTheGameASecondLater) {
  Open(1);
  FirstTouch(5, 5);
  // A "1" with a covered safe neighbour: flag that neighbour instead of the mine.
  auto spot = FindSpot(1);
  ASSERT_TRUE(spot);
  ASSERT_EQ(spot->mines.size(), 1u);
  const Cell wrong = spot->safeCovered.front();
  FlagTap(wrong.row, wrong.column);
  Frames(30);
  TwoTaps(spot->number, 12);
  const Cell mine = spot->mines.front();
  EXPECT_EQ(state(mine.row, mine.column), MineState::Exploded);
  EXPECT_TRUE(GameData::isGameOver);
  EXPECT_FALSE(Active("gameOverUI"));
  // The game is over at once but the panel waits a second: it must still be hidden after 0.9 s and
  // visible after 1.05 s.
  Run(0.9);
  EXPECT_FALSE(Active("gameOverUI"));
  Run(0.15);
  EXPECT_TRUE(Active("gameOverUI"));
  EXPECT_EQ(ui()->gameOverText->text, L("Game.GameOver"));
  EXPECT_EQ(ui()->replayText->text, L("Game.Replay"));
}

TEST_F(MinesBoardTest, AMineExplodesThroughItsFlagVibratesWithTheSwitchOffAndEndsTheGame) {
  Open(1);
  FirstTouch(5, 5);
  const Cell m = Mines().front();
  FlagTap(m.row, m.column);
  // The failure haptic is expected even with this value at 0, so the explosion must not depend on
  // it.
  GameData::shakeValue = 0;
  const int interstitials = adapter->interstitials;
  TapCell(m.row, m.column);
  EXPECT_EQ(state(m.row, m.column), MineState::Exploded);
  EXPECT_EQ(Pref(MineSave::CellKey(1, m.row, 9, m.column)), 5);
  EXPECT_EQ(haptics.CountOf(engine::HapticKind::Failure), 1);
  EXPECT_EQ(audio.CountOf("openBombClip"), 1);
  EXPECT_TRUE(GameData::isGameOver);
  // The game is over at once: leaving now must not offer it again.
  EXPECT_EQ(Pref("canLoadGame1"), 0);
  // Further taps count for nothing.
  auto covered = FindCell([&](int r, int c) { return state(r, c) == MineState::Covered && !at(r, c).hasMine; });
  ASSERT_TRUE(covered);
  TapCell(covered->row, covered->column);
  EXPECT_EQ(state(covered->row, covered->column), MineState::Covered);
  Run(1);
  EXPECT_TRUE(Active("gameOverUI"));
  EXPECT_EQ(adapter->interstitials, interstitials + 1);
  EXPECT_EQ(audio.CountOf("mineLossClip"), 1);
}

TEST_F(MinesBoardTest, PressedLookOnlyInOpenModeDuringPlay) {
  Open(1);
  engine::Node* n = cell(3, 3)->node();
  auto* cover = n->Find("Block")->GetComponent<engine::Image>();
  const engine::Vec2 p = world->WorldToScreen(n->WorldPosition());
  world->QueuePointer({engine::RawPointer::Kind::Down, 0, p});
  world->Step(kDt);
  EXPECT_EQ(cover->sprite, art::sprite::kMineCoveredPressed);
  world->QueuePointer({engine::RawPointer::Kind::Up, 0, p});
  world->Step(kDt);
  EXPECT_EQ(cover->sprite, art::sprite::kMineCovered);
  RunFloods();
  auto covered = FindCell([&](int r, int c) { return state(r, c) == MineState::Covered; });
  ASSERT_TRUE(covered);
  cover = cell(covered->row, covered->column)->node()->Find("Block")->GetComponent<engine::Image>();
  board()->openMode = false;
  cell(covered->row, covered->column)->OnPointerDown({});
  EXPECT_EQ(cover->sprite, art::sprite::kMineCovered);
  board()->openMode = true;
  GameData::gameStoped = true;
  cell(covered->row, covered->column)->OnPointerDown({});
  EXPECT_EQ(cover->sprite, art::sprite::kMineCovered);
}

TEST_F(MinesBoardTest, HintFliesToACoveredSafeNumberAndChargesOne) {
  Open(1);
  EXPECT_EQ(ui()->mineTipsNumText->text, "5");
  Tap("tipsBtn");  // nothing opened yet: no hint, no charge
  EXPECT_EQ(ui()->mineTipsNum, 5);
  FirstTouch(5, 5);
  std::set<std::pair<int, int>> coveredBefore;
  for (int r = 1; r <= 9; ++r)
    for (int c = 1; c <= 9; ++c)
      if (state(r, c) == MineState::Covered) coveredBefore.insert({r, c});
  Tap("tipsBtn");
  EXPECT_TRUE(board()->tipsFlying());
  EXPECT_EQ(ui()->mineTipsNum, 4);
  EXPECT_EQ(Pref("mineTipsNum"), 4);
  EXPECT_EQ(ui()->mineTipsNumText->text, "4");
  Tap("tipsBtn");  // while the marker flies: refused, not charged
  EXPECT_EQ(ui()->mineTipsNum, 4);
  const engine::Vec3 home = board()->orgTipsPos;
  // The two waits bracket a flight of about half a second: still in the air at 0.45 s, landed by
  // 0.55 s. The charge was already taken and saved at the start.
  Run(0.45);
  EXPECT_TRUE(board()->tipsFlying());
  Run(0.1);
  EXPECT_FALSE(board()->tipsFlying());
  EXPECT_EQ(board()->tipsObj->localPosition, home);
  EXPECT_TRUE(board()->tipsObj->activeSelf());
  EXPECT_EQ(audio.CountOf("openClip"), 2);  // the first touch and the hint
  // Exactly one cell opened: a safe number touching the opened area.
  std::vector<Cell> opened;
  // Comparing with the cells covered before the hint finds the revealed one without asking the
  // board for its target. A single result also shows that no flood was started, as expected for a
  // number.
  for (auto [r, c] : coveredBefore)
    if (state(r, c) != MineState::Covered) opened.push_back({r, c});
  ASSERT_EQ(opened.size(), 1u);
  const Cell h = opened.front();
  EXPECT_EQ(state(h.row, h.column), MineState::Number);
  EXPECT_FALSE(at(h.row, h.column).hasMine);
  EXPECT_EQ(Pref(MineSave::CellKey(1, h.row, 9, h.column)), 1);
  bool touches = false;
  mines::ForEachNeighbour(board()->shape(), h.row, h.column, [&](int r, int c) { touches |= state(r, c) == MineState::Number; });
  EXPECT_TRUE(touches);
  EXPECT_FALSE(GameData::isGameOver);
}

TEST_F(MinesBoardTest, HintWithNothingToRevealReportsFalse) {
  Open(1);
  FirstTouch(5, 5);
  // Open every safe cell: no covered safe number remains.
  for (int r = 1; r <= 9; ++r)
    for (int c = 1; c <= 9; ++c)
      if (state(r, c) == MineState::Covered && !at(r, c).hasMine) cell(r, c)->OnClick();
  RunFloods();
  // Called directly to see the return value, which tells a refused hint from one that has started
  // to fly.
  EXPECT_FALSE(board()->Tips());
  EXPECT_FALSE(board()->tipsFlying());
}

TEST_F(MinesBoardTest, HintTargetFlaggedInFlightLosesItsFlagWhenOpened) {
  Open(1);
  FirstTouch(5, 5);
  ASSERT_TRUE(board()->Tips());
  // Find where it is going: the one covered safe number next to an opened number that the
  // walk chose; flag every covered safe number cell so the target is among them.
  std::vector<Cell> flagged;
  for (int r = 1; r <= 9; ++r)
    for (int c = 1; c <= 9; ++c)
      if (state(r, c) == MineState::Covered && !at(r, c).hasMine && at(r, c).aroundMineNum > 0) {
        // These clicks step no frames, so every candidate is flagged while the marker is still on
        // its way.
        FlagTap(r, c);
        flagged.push_back({r, c});
      }
  Run(0.55);
  int stillFlagged = 0;
  for (const Cell& c : flagged) stillFlagged += state(c.row, c.column) == MineState::Flagged;
  // Only the target may lose its flag, and the totals must follow. With 12 cells flagged, 11 stay
  // flagged and the counter reads 10 - 11 = -1.
  EXPECT_EQ(stillFlagged, static_cast<int>(flagged.size()) - 1);
  EXPECT_EQ(board()->btnMap.flagedMineNum, stillFlagged);
  EXPECT_EQ(ui()->mineRemainNumText->text, std::to_string(10 - stillFlagged));
}

}  // namespace
}  // namespace mines_test
