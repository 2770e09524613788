/*
 * Checks the Minesweeper rules without a screen or a saved game, as functions over a board shape
 * and a way to reach its cells. Mines are placed from a seeded source, counted into a plain board,
 * and then flooded, flagged, chorded or hinted on. Where it can, a test works out the expected
 * result by a second, simpler method and compares. Rows and columns start at 1, and two index
 * layouts are in use: candidate lists pack the cells from 0, while boards and neighbour counts
 * keep a spare row and column 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

#include "engine/Random.h"
#include "games/minesweeper/MineRules.h"

namespace {

using mines::BoardShape;
using mines::Cell;
using mines::CellData;
using mines::MineState;

// A plain board of cell facts for the rules, 1-based like the game's grid.
struct PlainBoard {
  BoardShape shape;
  std::vector<CellData> cells;
  // Row 0 and column 0 exist but stay unused, so 1-based positions need no shifting. Easy takes 10
  // x 10 = 100 slots for its 81 cells, and (9,9) lands on index 9 * 10 + 9 = 99.
  explicit PlainBoard(BoardShape s) : shape(s), cells(static_cast<size_t>((s.rowSize + 1) * (s.columnSize + 1))) {}
  CellData& operator()(int r, int c) { return cells[static_cast<size_t>(r * (shape.columnSize + 1) + c)]; }
  // Each mine adds one to its neighbours, mines among them. Placing the same mine twice would
  // count it twice.
  void PutMines(const std::vector<Cell>& mines) {
    for (const Cell& m : mines) {
      (*this)(m.row, m.column).hasMine = true;
      mines::ForEachNeighbour(shape, m.row, m.column, [&](int r, int c) { ++(*this)(r, c).aroundMineNum; });
    }
  }
  // The accessor returns references, so the rules change this board itself. It holds a pointer to
  // the board and must not outlive it.
  auto At() {
    return [this](int r, int c) -> CellData& { return (*this)(r, c); };
  }
};

TEST(MineRulesTest, TheThreeSizesLeaveRoomForAnyFirstTouch) {
  for (int m = 1; m <= 3; ++m) {
    const BoardShape* s = mines::ShapeOfMode(m);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->Valid()) << m;
  }
  EXPECT_EQ(mines::ShapeOfMode(1)->totalBtnNum(), 81);
  EXPECT_EQ(mines::ShapeOfMode(3)->rowSize, 30);
  EXPECT_EQ(mines::ShapeOfMode(3)->columnSize, 16);
  EXPECT_EQ(mines::ShapeOfMode(0), nullptr);
  EXPECT_EQ(mines::ShapeOfMode(4), nullptr);
  // A touch in the middle of a 3 x 3 board spares all nine cells, which leaves no room for the one
  // mine.
  EXPECT_FALSE((BoardShape{3, 3, 1}.Valid()));
}

TEST(MineRulesTest, FirstTouchSparesItsBlockCornerFourEdgeSixElsewhereNine) {
  struct Case {
    BoardShape shape;
    int r, c, spared;
  };
  const Case cases[] = {
      {mines::kEasy, 1, 1, 4},   {mines::kEasy, 9, 9, 4},    {mines::kEasy, 1, 5, 6},  {mines::kEasy, 5, 9, 6},
      {mines::kEasy, 5, 5, 9},   {mines::kHard, 30, 1, 4},   {mines::kHard, 30, 8, 6}, {mines::kHard, 15, 16, 6},
      {mines::kMedium, 2, 2, 9}, {mines::kMedium, 16, 16, 4},
  };
  // On Easy a corner touch leaves 81 - 4 = 77 candidates, an edge touch 75 and one further in 72.
  for (const Case& k : cases) {
    const auto cand = mines::PlacementCandidates(k.shape, k.r, k.c);
    EXPECT_EQ(static_cast<int>(cand.size()), k.shape.totalBtnNum() - k.spared) << k.r << "," << k.c;
    for (int idx : cand) {
      // Candidates are packed row by row from 0 without a spare column: on Hard, 16 columns wide,
      // index 16 is (2,1).
      const int r = idx / k.shape.columnSize + 1, c = idx % k.shape.columnSize + 1;
      EXPECT_TRUE(std::abs(r - k.r) > 1 || std::abs(c - k.c) > 1);
    }
    EXPECT_TRUE(std::is_sorted(cand.begin(), cand.end()));
  }
}

TEST(MineRulesTest, PlacementDrawsDistinctMinesOutsideTheTouchInTheOrderReported) {
  for (uint64_t seed : {1u, 7u, 99u}) {
    for (const BoardShape& s : {mines::kEasy, mines::kMedium, mines::kHard}) {
      engine::RandomSource random(seed);
      std::vector<std::pair<int, Cell>> reported;
      // The callback gets each mine's number and cell, and must agree with the returned list in
      // order as well as in content.
      const auto mines = mines::PlaceMines(s, 1, 1, random, [&](int k, Cell c) { reported.push_back({k, c}); });
      ASSERT_EQ(static_cast<int>(mines.size()), s.totalMineNum);
      ASSERT_EQ(reported.size(), mines.size());
      std::set<std::pair<int, int>> seen;
      for (size_t k = 0; k < mines.size(); ++k) {
        EXPECT_EQ(reported[k].first, static_cast<int>(k));
        EXPECT_EQ(reported[k].second, mines[k]);
        EXPECT_TRUE(s.Contains(mines[k].row, mines[k].column));
        // A touch at (1,1) spares the cells of rows 1 and 2 in columns 1 and 2.
        EXPECT_FALSE(mines[k].row <= 2 && mines[k].column <= 2);
        seen.insert({mines[k].row, mines[k].column});
      }
      // The set drops duplicates, so equal sizes prove that no cell was drawn twice.
      EXPECT_EQ(seen.size(), mines.size());
    }
  }
}

TEST(MineRulesTest, PlacementAndTheHintDrawOnlyFromTheSourceTheyAreGiven) {
  engine::Random::InitState(9);
  // A separate source with the same seed tells what the shared generator will draw next. If
  // placement or the hint took even one number from the shared one, the last check would see a
  // later draw.
  const int untouched = engine::RandomSource(9).Range(0, 1 << 30);
  engine::RandomSource own(1);
  mines::PlaceMines(mines::kHard, 15, 8, own);
  const int p = mines::HintStart(mines::kHard, own);
  EXPECT_GE(p, 1);
  EXPECT_LE(p, mines::kHard.totalBtnNum());
  EXPECT_EQ(engine::Random::Range(0, 1 << 30), untouched);
}

TEST(MineRulesTest, PlacementIsReproducibleFromTheSeedAndUniformOverCandidates) {
  // Two sources with one seed, because a single source would have moved on after the first board.
  engine::RandomSource first(42), second(42);
  const auto a = mines::PlaceMines(mines::kHard, 15, 8, first);
  const auto b = mines::PlaceMines(mines::kHard, 15, 8, second);
  EXPECT_EQ(a, b);

  // Every one of Easy's 72 candidates around a central touch should be hit about 10/72 of
  // the time; a skipped or favoured cell shows far outside this band.
  std::vector<int> hits(81, 0);
  // 3000 boards of 10 mines over 72 candidates give about 417 hits a cell, and the band of 20
  // percent runs from 333 to 500. The seeds are fixed, so the outcome is the same on every run.
  const int runs = 3000;
  for (int seed = 0; seed < runs; ++seed) {
    engine::RandomSource random(static_cast<uint64_t>(seed));
    for (const Cell& m : mines::PlaceMines(mines::kEasy, 5, 5, random)) ++hits[static_cast<size_t>((m.row - 1) * 9 + m.column - 1)];
  }
  const double expected = runs * 10.0 / 72;
  for (int i = 0; i < 81; ++i) {
    const int r = i / 9 + 1, c = i % 9 + 1;
    if (std::abs(r - 5) <= 1 && std::abs(c - 5) <= 1)
      EXPECT_EQ(hits[static_cast<size_t>(i)], 0);
    else
      EXPECT_NEAR(hits[static_cast<size_t>(i)], expected, expected * 0.2) << r << "," << c;
  }
}

TEST(MineRulesTest, AnOverfullBoardGetsWhatFitsInsteadOfDrawingTwice) {
  engine::RandomSource random(3);
  // Twelve mines are asked for and seven come back, so a caller has to go by the size of the list
  // and not by totalMineNum.
  const auto mines = mines::PlaceMines(BoardShape{4, 4, 12}, 2, 2, random);
  EXPECT_EQ(mines.size(), 7u);  // 16 cells, 9 spared
}

TEST(MineRulesTest, NeighbourCountsMatchADirectCountMinesIncluded) {
  engine::RandomSource random(5);
  const BoardShape s = mines::kMedium;
  const auto mines = mines::PlaceMines(s, 8, 8, random);
  const auto counts = mines::NeighbourCounts(s, mines);
  std::set<std::pair<int, int>> at;
  for (const Cell& m : mines) at.insert({m.row, m.column});
  for (int r = 1; r <= s.rowSize; ++r)
    for (int c = 1; c <= s.columnSize; ++c) {
      int direct = 0;
      for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc) direct += (dr || dc) && at.count({r + dr, c + dc});
      EXPECT_EQ(counts[static_cast<size_t>(r * (s.columnSize + 1) + c)], direct) << r << "," << c;
    }
  std::vector<std::pair<int, int>> order;
  // The order of the visits is pinned here, not just the set: row by row, left to right, without
  // the cell itself and without positions off the board.
  mines::ForEachNeighbour(s, 1, 1, [&](int r, int c) { order.push_back({r, c}); });
  EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{1, 2}, {2, 1}, {2, 2}}));
}

TEST(MineRulesTest, FloodOpensTheEmptyRegionAndItsBorderNeverAMine) {
  for (uint64_t seed = 10; seed < 40; ++seed) {
    engine::RandomSource random(seed);
    PlainBoard b(mines::kHard);
    // The mines are placed for a touch at (10,6), the cell the flood starts from. Its whole block
    // is spared, so its count is 0 and the flood has to spread.
    b.PutMines(mines::PlaceMines(b.shape, 10, 6, random));
    b(10, 6).hasChecked = true;  // the first touch
    const auto order = mines::FloodOrder(b.shape, {10, 6}, b.At());
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.front(), (Cell{10, 6}));

    // The expected region, found independently: zeros connected to the touch, and their rim.
    std::set<std::pair<int, int>> expect, stack{{10, 6}};
    // The reference walk keeps the cells it has met in the set named stack, so each enters the
    // list once. A numbered cell is added to the region but not walked past.
    std::vector<std::pair<int, int>> todo{{10, 6}};
    while (!todo.empty()) {
      auto [r, c] = todo.back();
      todo.pop_back();
      expect.insert({r, c});
      if (b(r, c).aroundMineNum != 0) continue;
      mines::ForEachNeighbour(b.shape, r, c, [&](int nr, int nc) {
        if (stack.insert({nr, nc}).second) todo.push_back({nr, nc});
      });
    }
    std::set<std::pair<int, int>> opened;
    for (const Cell& c : order) {
      EXPECT_FALSE(b(c.row, c.column).hasMine);
      opened.insert({c.row, c.column});
    }
    // Only the sets are compared, since this walk takes the newest cell first and the flood the
    // oldest.
    EXPECT_EQ(opened, expect) << seed;
    for (auto [r, c] : expect)
      EXPECT_EQ(b(r, c).mineState, b(r, c).aroundMineNum ? MineState::Number : MineState::Empty);
  }
}

TEST(MineRulesTest, FloodTakesQueuedCellsOldestFirstAndOpensNumbersAtOnce) {
  // 1x7 strip with a mine at the far right: zeros queue left to right, the 1 opens at once.
  PlainBoard b({1, 7, 1});
  // Now (1,6) has the count 1 and the cells before it 0.
  b.PutMines({{1, 7}});
  b(1, 1).hasChecked = true;
  std::deque<Cell> queue{{1, 1}};
  std::vector<Cell> opened;
  auto open = [&](Cell c) { opened.push_back(c); };
  auto unflag = [](Cell) {};
  // Each call handles one cell from the queue and returns it, so this list records the order of
  // the turns.
  std::vector<Cell> turns;
  while (!queue.empty()) turns.push_back(mines::FloodTurn(b.shape, queue, b.At(), open, unflag));
  EXPECT_EQ(turns, (std::vector<Cell>{{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}}));
  // (1,6) is a number: opened during the turn of (1,5), never queued.
  EXPECT_EQ(opened.back(), (Cell{1, 6}));
  EXPECT_FALSE(b(1, 7).hasChecked);
}

TEST(MineRulesTest, FloodTakesAFlagOffASafeCellItReaches) {
  PlainBoard b({3, 3, 0});
  // Without mines all nine cells are empty, so the flood from the opposite corner is sure to reach
  // this flag.
  b(3, 3).mineState = MineState::Flagged;
  b(1, 1).hasChecked = true;
  int unflagged = 0;
  const auto order = mines::FloodOrder(b.shape, {1, 1}, b.At(), &unflagged);
  EXPECT_EQ(unflagged, 1);
  EXPECT_EQ(b(3, 3).mineState, MineState::Empty);
  EXPECT_EQ(order.size(), 9u);
}

TEST(MineRulesTest, FlagScoreWinsOnlyWhenEveryMineAndNoSafeCellIsFlagged) {
  // Three mines. Flags on all three and one wrong flag: no win; the wrong flag turned into a
  // question mark brings the score to three without a win; re-flagging a mine then wins.
  mines::FlagScore f;
  EXPECT_FALSE(f.Flag(true, 3));
  EXPECT_FALSE(f.Flag(false, 3));  // wrong flag
  EXPECT_FALSE(f.Flag(true, 3));
  EXPECT_FALSE(f.Flag(true, 3));
  // The score is right flags less wrong ones. It went 1, 0, 1, 2 over the four calls, while the
  // flag count rose to 4.
  EXPECT_EQ(f.score, 2);
  EXPECT_EQ(f.flagedMineNum, 4);
  f.Unflag(true);  // wrong flag to question mark: canAddScore = !hasMine
  EXPECT_EQ(f.score, 3);
  EXPECT_EQ(f.flagedMineNum, 3);
  f.Unflag(false);  // a mine's flag to question mark
  EXPECT_EQ(f.score, 2);
  // The score reaches three again, this time by placing a flag, and Flag is the call that reports
  // the win.
  EXPECT_TRUE(f.Flag(true, 3));
}

TEST(MineRulesTest, FlagModeCyclesCoveredFlagQuestionCoveredAndIgnoresOpenedCells) {
  struct Case {
    MineState from;
    bool hasMine;
    MineState next;
    mines::FlagModeTap::Effect effect;
    bool canAddScore;
  };
  using E = mines::FlagModeTap::Effect;
  // The last value tells whether the tap raises the score: a flag put on a mine does, and so does
  // a flag taken off a safe cell.
  const Case cases[] = {
      {MineState::Covered, true, MineState::Flagged, E::PlaceFlag, true},
      {MineState::Covered, false, MineState::Flagged, E::PlaceFlag, false},
      {MineState::Flagged, true, MineState::Question, E::RemoveFlag, false},
      {MineState::Flagged, false, MineState::Question, E::RemoveFlag, true},
      {MineState::Question, true, MineState::Covered, E::None, false},
  };
  for (const Case& k : cases) {
    auto t = mines::FlagModeTapOn(k.from, k.hasMine);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->next, k.next);
    EXPECT_EQ(t->effect, k.effect);
    // A tap without effect on the flags leaves the score alone, so its last value is not compared.
    if (k.effect != E::None) {
      EXPECT_EQ(t->canAddScore, k.canAddScore);
    }
  }
  for (MineState s : {MineState::Number, MineState::Empty, MineState::Exploded})
    EXPECT_FALSE(mines::FlagModeTapOn(s, false));
}

TEST(MineRulesTest, DoubleTapIsTwoTapsStrictlyCloserThanThreeTenths) {
  struct Case {
    float first, second;
    bool isDouble;
  };
  // The limit itself is not a double tap: 0.25 s apart counts, 0.3 and 0.35 do not.
  const Case cases[] = {{10, 10.25f, true}, {10, 10.35f, false}, {10, 10.3f, false}, {5, 5.01f, true}};
  for (const Case& k : cases) {
    // The tap times are stored in the cell, so each case needs a fresh one.
    CellData cell;
    EXPECT_FALSE(mines::RecordNumberTap(cell, k.first).isDouble);  // a first tap right after start too
    const auto second = mines::RecordNumberTap(cell, k.second);
    EXPECT_EQ(second.isDouble, k.isDouble) << k.second - k.first;
    EXPECT_NEAR(second.difference, k.second - k.first, 1e-4);
  }
  // The third tap goes to time1 again: it pairs with the second.
  CellData cell;
  mines::RecordNumberTap(cell, 1);
  mines::RecordNumberTap(cell, 2);
  // The difference is the second stored time less the first, here 2 - 2.1 = -0.1. After an odd tap
  // it is negative, so closeness has to be judged by its size without the sign.
  const auto third = mines::RecordNumberTap(cell, 2.1f);
  EXPECT_TRUE(third.isDouble);
  EXPECT_NEAR(third.difference, -0.1f, 1e-4);
}

TEST(MineRulesTest, ChordNeedsAsManyFlagsAroundAsTheNumber) {
  PlainBoard b({3, 3, 2});
  b.PutMines({{1, 1}, {3, 3}});
  auto at = b.At();
  EXPECT_EQ(b(2, 2).aroundMineNum, 2);
  EXPECT_FALSE(mines::ChordReady(b.shape, 2, 2, at));
  b(1, 1).mineState = MineState::Flagged;
  EXPECT_FALSE(mines::ChordReady(b.shape, 2, 2, at));
  b(1, 3).mineState = MineState::Flagged;  // a wrong flag counts the same
  EXPECT_TRUE(mines::ChordReady(b.shape, 2, 2, at));
  // Two flags remain, on (1,1) and (1,3), and that matches the 2 in the middle. Readiness compares
  // counts only and does not ask whether the flags are right.
  b(3, 3).mineState = MineState::Question;  // question marks do not count
  EXPECT_TRUE(mines::ChordReady(b.shape, 2, 2, at));
}

TEST(MineRulesTest, HintWalkCoversEveryCellOnceFromItsStart) {
  const BoardShape s{3, 4, 1};
  std::vector<Cell> seen;
  // The start is a position counted from 1: on 4 columns, 6 is row 5 / 4 + 1 = 2 and column 5 % 4
  // + 1 = 2. The walk runs on to 12, which is (3,4), wraps to (1,1) and ends at 5, which is (2,1).
  // A visitor that returns false lets it go on.
  EXPECT_FALSE(mines::WalkFrom(s, 6, [&](int r, int c) {
    seen.push_back({r, c});
    return false;
  }));
  ASSERT_EQ(seen.size(), 12u);
  EXPECT_EQ(seen.front(), (Cell{2, 2}));
  EXPECT_EQ(seen[6], (Cell{3, 4}));
  EXPECT_EQ(seen[7], (Cell{1, 1}));
  EXPECT_EQ(seen.back(), (Cell{2, 1}));
  int calls = 0;
  // Starting on the last cell, the second visit comes after the wrap. Returning true stops the
  // walk there and becomes its result.
  EXPECT_TRUE(mines::WalkFrom(s, 12, [&](int, int) { return ++calls == 2; }));
  EXPECT_EQ(calls, 2);
}

TEST(MineRulesTest, HintRevealsOnlyACoveredSafeNumberNextToAnOpenedNumber) {
  PlainBoard b({3, 3, 1});
  // The cells (1,2), (2,1) and (2,2) now count 1, and the remaining safe cells 0.
  b.PutMines({{1, 1}});
  auto at = b.At();
  EXPECT_FALSE(mines::HintTarget(b.shape, 2, 2, at));  // not opened
  b(2, 2).mineState = MineState::Number;
  // (1,1) is the mine; (1,2) is the first covered safe number.
  EXPECT_EQ(mines::HintTarget(b.shape, 2, 2, at), (Cell{1, 2}));
  // With both numbered neighbours marked, the hint must neither reveal a marked cell nor settle
  // for an empty one.
  b(1, 2).mineState = MineState::Flagged;
  b(2, 1).mineState = MineState::Question;
  // What is left around (2,2) is either marked or touches no mine.
  EXPECT_FALSE(mines::HintTarget(b.shape, 2, 2, at));
}

}  // namespace
