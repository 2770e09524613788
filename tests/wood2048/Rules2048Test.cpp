// The 2048 rules on plain board values: lines planned and applied in every direction, the
// swipe judgement, the end test, the spawn and the help.
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "engine/Random.h"
#include "games/wood2048/Rules2048.h"

namespace {

using w2048::Board;
using w2048::Dir;
using Line = std::array<int, 4>;  // as the player sees it: left to right, or top to bottom

// The line put into row 2 (left, right) or column 2 (up, down); the rest of the board empty.
int LineSlot(Dir d, int k) { return d == Dir::Left || d == Dir::Right ? w2048::Slot(2, k + 1) : w2048::Slot(k + 1, 2); }

Board WithLine(Dir d, Line l) {
  Board b;
  for (int k = 0; k < 4; ++k) b.num[static_cast<size_t>(LineSlot(d, k))] = l[static_cast<size_t>(k)];
  return b;
}

Line LineOf(const Board& b, Dir d) {
  Line l{};
  for (int k = 0; k < 4; ++k) l[static_cast<size_t>(k)] = b.num[static_cast<size_t>(LineSlot(d, k))];
  return l;
}

struct LineCase {
  Line before;
  Dir dir;
  Line after;
  Line travel;   // per place of the line before the swipe; 0 for empty places
  Line mergesInto;  // place (1..4) of the partner, 0 for none
  int score;
};

void PrintTo(const LineCase& c, std::ostream* os) {
  *os << c.before[0] << ' ' << c.before[1] << ' ' << c.before[2] << ' ' << c.before[3] << ' ' << w2048::DirName(c.dir);
}

class LinePlanning : public ::testing::TestWithParam<LineCase> {};

TEST_P(LinePlanning, TravelPartnersAndResult) {
  const LineCase& c = GetParam();
  const Board b = WithLine(c.dir, c.before);
  const w2048::Plan p = w2048::PlanMove(b, c.dir);
  EXPECT_EQ(LineOf(w2048::Apply(b, p), c.dir), c.after);
  EXPECT_EQ(p.moves, c.before != c.after);
  EXPECT_EQ(p.score, c.score);
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k + 1);
    const w2048::TileMove& m = p.tiles[static_cast<size_t>(LineSlot(c.dir, k))];
    EXPECT_EQ(m.travel, c.travel[static_cast<size_t>(k)]);
    const int into = c.mergesInto[static_cast<size_t>(k)];
    EXPECT_EQ(m.partner, into ? LineSlot(c.dir, into - 1) : 0);
  }
  // Every other line stays empty.
  EXPECT_EQ(w2048::EmptyCount(w2048::Apply(b, p)), 16 - 4 + static_cast<int>(std::count(c.after.begin(), c.after.end(), 0)));
}

constexpr Dir L = Dir::Left, R = Dir::Right, U = Dir::Up, D = Dir::Down;

INSTANTIATE_TEST_SUITE_P(
    Rows, LinePlanning,
    ::testing::Values(
        // toward the first place
        LineCase{{2, 2, 2, 2}, L, {4, 4, 0, 0}, {0, 0, 1, 1}, {0, 1, 0, 3}, 8},
        LineCase{{2, 2, 2, 0}, L, {4, 2, 0, 0}, {0, 0, 1, 0}, {0, 1, 0, 0}, 4},
        LineCase{{4, 2, 2, 0}, L, {4, 4, 0, 0}, {0, 0, 0, 0}, {0, 0, 2, 0}, 4},
        LineCase{{2, 0, 2, 4}, L, {4, 4, 0, 0}, {0, 0, 1, 2}, {0, 0, 1, 0}, 4},
        LineCase{{2, 4, 2, 4}, L, {2, 4, 2, 4}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0},
        LineCase{{0, 0, 0, 8}, L, {8, 0, 0, 0}, {0, 0, 0, 3}, {0, 0, 0, 0}, 0},
        LineCase{{4, 4, 8, 8}, L, {8, 16, 0, 0}, {0, 0, 1, 1}, {0, 1, 0, 3}, 24},
        LineCase{{2, 4, 4, 4}, L, {2, 8, 4, 0}, {0, 0, 0, 1}, {0, 0, 2, 0}, 8},
        LineCase{{0, 8, 0, 8}, L, {16, 0, 0, 0}, {0, 1, 0, 2}, {0, 0, 0, 2}, 16},
        // toward the last place
        LineCase{{2, 2, 2, 2}, R, {0, 0, 4, 4}, {1, 1, 0, 0}, {2, 0, 4, 0}, 8},
        LineCase{{2, 2, 2, 0}, R, {0, 0, 2, 4}, {2, 1, 1, 0}, {0, 3, 0, 0}, 4},
        LineCase{{4, 2, 2, 0}, R, {0, 0, 4, 4}, {2, 1, 1, 0}, {0, 3, 0, 0}, 4},
        LineCase{{2, 0, 2, 4}, R, {0, 0, 4, 4}, {1, 0, 0, 0}, {3, 0, 0, 0}, 4},
        LineCase{{2, 4, 2, 4}, R, {2, 4, 2, 4}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0},
        // the same rules along the columns
        LineCase{{2, 2, 2, 2}, U, {4, 4, 0, 0}, {0, 0, 1, 1}, {0, 1, 0, 3}, 8},
        LineCase{{2, 0, 2, 4}, U, {4, 4, 0, 0}, {0, 0, 1, 2}, {0, 0, 1, 0}, 4},
        LineCase{{4, 2, 2, 0}, D, {0, 0, 4, 4}, {2, 1, 1, 0}, {0, 3, 0, 0}, 4},
        LineCase{{2, 4, 2, 4}, D, {2, 4, 2, 4}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0}));

// The judgement: first match wins, the threshold is strict, diagonals go to the larger axis.
TEST(SwipeJudgement, DirectionsAndThresholds) {
  struct Case {
    float dx, dy, t;
    std::optional<Dir> want;
  };
  const Case cases[] = {
      {6, 0, 5, Dir::Right},  {5, 0, 5, std::nullopt}, {-6, 2, 5, Dir::Left}, {0, 11, 10, Dir::Up},
      {0, -11, 10, Dir::Down}, {9, 9, 5, std::nullopt},  // exact diagonal: no axis wins
      {20, -19, 5, Dir::Right}, {-19, 20, 5, Dir::Up},    {8, 0, 10, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << " t=" << c.t);
    EXPECT_EQ(w2048::JudgeSwipe(c.dx, c.dy, c.t), c.want);
  }
}

Board FromRows(std::array<Line, 4> rows) {
  Board b;
  for (int r = 1; r <= 4; ++r)
    for (int c = 1; c <= 4; ++c) b.at(r, c) = rows[static_cast<size_t>(r - 1)][static_cast<size_t>(c - 1)];
  return b;
}

TEST(EndTest, EqualNeighboursAndMovesOnFullBoards) {
  const Board none = FromRows({{{2, 4, 2, 4}, {4, 2, 4, 2}, {2, 4, 2, 4}, {4, 2, 4, 2}}});
  EXPECT_FALSE(w2048::HasEqualNeighbours(none));
  EXPECT_FALSE(w2048::CanMoveAnyDirection(none));
  // Equal neighbours only in columns: left and right move nothing, up and down merge.
  const Board columns = FromRows({{{2, 4, 8, 16}, {2, 4, 8, 16}, {32, 64, 128, 256}, {4, 2, 4, 2}}});
  EXPECT_TRUE(w2048::HasEqualNeighbours(columns));
  EXPECT_FALSE(w2048::CanMove(columns, Dir::Left));
  EXPECT_FALSE(w2048::CanMove(columns, Dir::Right));
  EXPECT_TRUE(w2048::CanMove(columns, Dir::Up));
  EXPECT_TRUE(w2048::CanMove(columns, Dir::Down));
  // Only the last pair of the last row is equal: the walk must reach the corner.
  const Board corner = FromRows({{{2, 4, 2, 4}, {4, 2, 4, 2}, {2, 4, 2, 4}, {4, 2, 8, 8}}});
  EXPECT_TRUE(w2048::HasEqualNeighbours(corner));
}

TEST(Spawn, PicksTheNthEmptySlotInSlotOrder) {
  Board b = FromRows({{{2, 0, 4, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 8}}});
  EXPECT_EQ(w2048::SpawnAt(b, 0, false)->slot, 2);
  EXPECT_EQ(w2048::SpawnAt(b, 1, true)->slot, 4);
  EXPECT_EQ(w2048::SpawnAt(b, 1, true)->number, 4);
  EXPECT_EQ(w2048::SpawnAt(b, 12, false)->slot, 15);
  EXPECT_FALSE(w2048::SpawnAt(b, 13, false).has_value());
}

TEST(Help, RemovesEveryTwoAndFour) {
  Board b = FromRows({{{2, 4, 8, 16}, {4, 2, 4, 2}, {32, 4, 64, 2}, {4, 2, 128, 4}}});
  EXPECT_EQ(w2048::RemoveSmallTiles(b), 11);
  EXPECT_EQ(b, FromRows({{{0, 0, 8, 16}, {0, 0, 0, 0}, {32, 0, 64, 0}, {0, 0, 128, 0}}}));
  EXPECT_EQ(w2048::EmptyCount(b), 11);
}

TEST(BoardText, TopRowFirstDotsForEmpty) {
  const Board b = FromRows({{{2, 0, 0, 0}, {0, 16384, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 4}}});
  EXPECT_EQ(w2048::BoardText(b), "2 . . .\n. 16384 . .\n. . . .\n. . . 4\n");
}

}  // namespace
