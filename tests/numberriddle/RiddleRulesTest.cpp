// The sliding board's grid logic: coordinates, presses and slides, solvability of every
// scramble, the solved test and the scramble's draws.
#include <gtest/gtest.h>

#include <vector>

#include "games/numberriddle/RiddleRules.h"

namespace {

using riddle::Board;
using riddle::Cell;
using riddle::Dir;

// A board from rows of tiles, 0 for the blank.
Board Make(int n, std::vector<int> rows) {
  Board b;
  b.n = n;
  for (int p = 1; p <= n * n; ++p) {
    b.tiles[static_cast<size_t>(p - 1)] = static_cast<int8_t>(rows[static_cast<size_t>(p - 1)]);
    if (rows[static_cast<size_t>(p - 1)] == 0) b.empty = riddle::OneToTwoPosition(p, n);
  }
  return b;
}

TEST(RiddleRules, CellNumbersRoundTrip) {
  struct Case { int p, n, row, column; };
  const Case cases[] = {{1, 3, 1, 1}, {3, 3, 1, 3}, {4, 3, 2, 1}, {9, 3, 3, 3}, {8, 4, 2, 4},
                        {13, 5, 3, 3}, {64, 8, 8, 8}, {57, 8, 8, 1}, {7, 7, 1, 7}};
  for (const Case& c : cases) {
    EXPECT_EQ(riddle::OneToTwoPosition(c.p, c.n), (Cell{c.row, c.column})) << c.p << " on " << c.n;
    EXPECT_EQ(riddle::CellNumber({c.row, c.column}, c.n), c.p);
  }
}

TEST(RiddleRules, GeometryTable) {
  struct Case { int n, pitch, left; };
  const Case cases[] = {{3, 200, 105}, {4, 150, 80}, {5, 120, 65}, {6, 100, 55}, {7, 86, 48}, {8, 75, 43}};
  for (const Case& c : cases) {
    auto g = riddle::GeometryFor(c.n);
    ASSERT_TRUE(g) << c.n;
    EXPECT_EQ(g->oneBtnSize, c.pitch);
    EXPECT_EQ(g->leftTopX, c.left);
    EXPECT_EQ(g->leftTopY, -c.left);
    // The last cell sits n-1 pitches right of and below the first.
    const riddle::Point last = riddle::TilePosition(*g, {c.n, c.n});
    EXPECT_FLOAT_EQ(last.x, static_cast<float>(c.left + c.pitch * (c.n - 1)));
    EXPECT_FLOAT_EQ(last.y, static_cast<float>(-c.left - c.pitch * (c.n - 1)));
  }
  EXPECT_FALSE(riddle::GeometryFor(2));
  EXPECT_FALSE(riddle::GeometryFor(9));
}

// A press in the blank's row or column slides the pressed tile and every tile between it
// and the blank one cell toward the blank, as one move; any other press does nothing.
TEST(RiddleRules, PressAndSlide) {
  struct Case {
    const char* what;
    int n;
    std::vector<int> before;
    Cell press;
    Dir dir;  // None: not legal
    int count;
    std::vector<int> after;
  };
  const std::vector<Case> cases = {
      {"row, rightward, one tile", 3, {1, 2, 3, 4, 5, 6, 7, 8, 0}, {3, 2}, Dir::Right, 1, {1, 2, 3, 4, 5, 6, 7, 0, 8}},
      {"row, rightward, two tiles", 3, {1, 2, 3, 4, 5, 6, 7, 8, 0}, {3, 1}, Dir::Right, 2, {1, 2, 3, 4, 5, 6, 0, 7, 8}},
      {"row, leftward", 3, {1, 2, 3, 0, 4, 5, 6, 7, 8}, {2, 3}, Dir::Left, 2, {1, 2, 3, 4, 5, 0, 6, 7, 8}},
      {"column, downward", 3, {1, 2, 3, 4, 5, 6, 7, 8, 0}, {1, 3}, Dir::Down, 2, {1, 2, 0, 4, 5, 3, 7, 8, 6}},
      {"column, upward", 3, {1, 0, 2, 3, 4, 5, 6, 7, 8}, {3, 2}, Dir::Up, 2, {1, 4, 2, 3, 7, 5, 6, 0, 8}},
      {"5x5: four tiles right from (5,1)", 5,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 0}, {5, 1}, Dir::Right, 4,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 0, 21, 22, 23, 24}},
      {"not in line", 3, {1, 2, 3, 4, 5, 6, 7, 8, 0}, {1, 1}, Dir::None, 0, {}},
      {"the blank itself", 3, {1, 2, 3, 4, 5, 6, 7, 8, 0}, {3, 3}, Dir::None, 0, {}},
      {"outside the board", 3, {1, 2, 3, 4, 5, 6, 7, 8, 0}, {4, 3}, Dir::None, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Board b = Make(c.n, c.before);
    auto m = riddle::PlanPress(b, c.press);
    if (c.dir == Dir::None) {
      EXPECT_FALSE(m);
      continue;
    }
    ASSERT_TRUE(m);
    EXPECT_EQ(m->dir, c.dir);
    EXPECT_EQ(m->count, c.count);
    // Exactly the tiles between the pressed one and the blank take part.
    int taking = 0;
    for (int r = 1; r <= c.n; ++r)
      for (int col = 1; col <= c.n; ++col) taking += riddle::InMove(b, *m, {r, col}) ? 1 : 0;
    EXPECT_EQ(taking, c.count);
    riddle::Apply(b, *m);
    EXPECT_EQ(b, Make(c.n, c.after));
    EXPECT_EQ(b.empty, c.press) << "the blank ends in the pressed tile's cell";
  }
}

TEST(RiddleRules, CanMoveFlagsPointTowardTheBlank) {
  const Board b = Make(3, {1, 2, 3, 4, 0, 5, 6, 7, 8});
  EXPECT_EQ(riddle::CanMove(b, {2, 1}), Dir::Right);
  EXPECT_EQ(riddle::CanMove(b, {2, 3}), Dir::Left);
  EXPECT_EQ(riddle::CanMove(b, {1, 2}), Dir::Down);
  EXPECT_EQ(riddle::CanMove(b, {3, 2}), Dir::Up);
  for (Cell corner : {Cell{1, 1}, Cell{1, 3}, Cell{3, 1}, Cell{3, 3}}) EXPECT_EQ(riddle::CanMove(b, corner), Dir::None);
}

TEST(RiddleRules, SolvedTest) {
  for (int n = riddle::kMinSize; n <= riddle::kMaxSize; ++n) {
    Board b = riddle::Solved(n);
    EXPECT_TRUE(riddle::IsSolved(b)) << n;
    auto m = riddle::PlanPress(b, {n, n - 1});
    ASSERT_TRUE(m);
    riddle::Apply(b, *m);
    EXPECT_FALSE(riddle::IsSolved(b)) << n;
    riddle::Apply(b, *riddle::PlanPress(b, {n, n}));
    EXPECT_TRUE(riddle::IsSolved(b)) << "moved back on " << n;
  }
  // Two tiles swapped: every tile but two home, still not solved.
  EXPECT_FALSE(riddle::IsSolved(Make(3, {2, 1, 3, 4, 5, 6, 7, 8, 0})));
}

// The parity test itself: known solvable and unsolvable layouts on odd and even sides.
TEST(RiddleRules, ParityDecidesSolvability) {
  EXPECT_TRUE(riddle::IsSolvable(Make(3, {1, 2, 3, 4, 5, 6, 7, 8, 0})));
  EXPECT_FALSE(riddle::IsSolvable(Make(3, {2, 1, 3, 4, 5, 6, 7, 8, 0})));
  EXPECT_FALSE(riddle::IsSolvable(Make(4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 14, 0})));
  // The blank one row up on an even board flips the parity of a row-swapped layout.
  EXPECT_TRUE(riddle::IsSolvable(Make(4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 13, 14, 15, 12})));
  EXPECT_FALSE(riddle::IsSolvable(Make(4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 0, 13, 14, 15, 11})));
}

// Every scramble of every size, with every step count its rule allows, stays solvable,
// leaves every tile on the board once and never undoes the move before.
TEST(RiddleRules, EveryScrambleIsSolvable) {
  engine::RandomSource random(7);
  for (int n = riddle::kMinSize; n <= riddle::kMaxSize; ++n) {
    for (int round = 0; round < 200; ++round) {
      const int steps = riddle::RandomMoveStepNum(n, random);
      Board b = riddle::Solved(n);
      riddle::Orientation o = riddle::FirstOrientation(random);
      Cell before = b.empty;
      for (int i = 0; i < steps; ++i) {
        const Cell press = riddle::ScrambleCell(b, o, riddle::DrawScrambleLine(n, random));
        ASSERT_NE(press, b.empty);
        ASSERT_NE(press, before) << "a scramble move undid the one before";
        auto m = riddle::PlanPress(b, press);
        ASSERT_TRUE(m) << "the scramble pressed an illegal tile";
        before = b.empty;
        riddle::Apply(b, *m);
        o = riddle::Other(o);
      }
      ASSERT_TRUE(riddle::IsSolvable(b)) << n;
      std::vector<bool> seen(static_cast<size_t>(n * n), false);
      for (int p = 0; p < n * n; ++p) seen[static_cast<size_t>(b.tiles[static_cast<size_t>(p)])] = true;
      for (bool s : seen) ASSERT_TRUE(s);
    }
  }
}

TEST(RiddleRules, ScrambleStepCounts) {
  struct Case { int n, lo, hi; bool multipleOfFour; };
  const Case cases[] = {{3, 8, 19, false}, {4, 8, 16, true}, {5, 9, 13, false},
                        {6, 8, 19, false}, {7, 8, 19, false}, {8, 8, 19, false}};
  engine::RandomSource random(11);
  for (const Case& c : cases) {
    std::vector<bool> hit(20, false);
    for (int i = 0; i < 2000; ++i) {
      const int s = riddle::RandomMoveStepNum(c.n, random);
      ASSERT_GE(s, c.lo) << c.n;
      ASSERT_LE(s, c.hi) << c.n;
      if (c.multipleOfFour) {
        ASSERT_EQ(s % 4, 0);
      }
      hit[static_cast<size_t>(s)] = true;
    }
    for (int s = c.lo; s <= c.hi; ++s) {
      if (!c.multipleOfFour || s % 4 == 0) {
        EXPECT_TRUE(hit[static_cast<size_t>(s)]) << s << " never drawn on " << c.n;
      }
    }
  }
  EXPECT_DOUBLE_EQ(riddle::ScrambleSeconds(8), 2.9);
  EXPECT_DOUBLE_EQ(riddle::ScrambleSeconds(19), 6.2);
}

// Seeds whose drawn scramble undoes itself (row and column moves round a block): the scramble
// goes on past its count until the board is not solved, and a seed whose scramble does not is
// played as drawn.
TEST(RiddleRules, AScrambleNeverEndsOnTheSolvedBoard) {
  struct Case { int n; uint64_t seed; bool undoesItself; };
  const Case cases[] = {{3, 4489, true}, {3, 11228, true}, {4, 1124557, true}, {3, 7, false}, {5, 7, false}};
  for (const Case& c : cases) {
    // The drawn count's moves alone, as a scramble without the rule would play them.
    engine::RandomSource plain(c.seed);
    const int steps = riddle::RandomMoveStepNum(c.n, plain);
    Board b = riddle::Solved(c.n);
    riddle::Orientation o = riddle::FirstOrientation(plain);
    for (int i = 0; i < steps; ++i) {
      if (auto m = riddle::PlanPress(b, riddle::ScrambleCell(b, o, riddle::DrawScrambleLine(c.n, plain)))) riddle::Apply(b, *m);
      o = riddle::Other(o);
    }
    ASSERT_EQ(riddle::IsSolved(b), c.undoesItself) << "seed " << c.seed << " is no longer the case it stands for";

    engine::RandomSource random(c.seed);
    ASSERT_EQ(riddle::RandomMoveStepNum(c.n, random), steps);
    int extra = -1;
    const Board scrambled = riddle::ScrambleNow(c.n, steps, random, &extra);
    EXPECT_FALSE(riddle::IsSolved(scrambled)) << c.seed;
    EXPECT_TRUE(riddle::IsSolvable(scrambled)) << c.seed;
    if (c.undoesItself) {
      EXPECT_GE(extra, 1) << c.seed;
    } else {
      EXPECT_EQ(extra, 0) << c.seed;
      EXPECT_EQ(scrambled, b) << c.seed;
    }
  }
}

// A damaged start table never yields a board: it must be a permutation and solvable.
TEST(RiddleRules, StartTableRefusesDamage) {
  std::array<int, riddle::kMaxCells + 1> table{};
  for (int p = 1; p < 9; ++p) table[static_cast<size_t>(p)] = p;
  EXPECT_EQ(riddle::FromStartTable(3, table), riddle::Solved(3));
  auto dup = table;
  dup[2] = 1;
  EXPECT_FALSE(riddle::FromStartTable(3, dup));
  auto swapped = table;
  std::swap(swapped[1], swapped[2]);
  EXPECT_FALSE(riddle::FromStartTable(3, swapped)) << "unsolvable";
  auto zero = table;
  zero[5] = 0;
  EXPECT_FALSE(riddle::FromStartTable(3, zero));
  EXPECT_FALSE(riddle::FromStartTable(9, table));
}

TEST(RiddleRules, DumpText) {
  EXPECT_EQ(riddle::DumpText(Make(3, {1, 2, 3, 4, 0, 5, 6, 7, 8}), 4), "1 2 3\n4 . 5\n6 7 8\nsteps 4\n");
}

}  // namespace
