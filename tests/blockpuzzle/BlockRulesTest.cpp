// The block puzzle's rules on plain board values: fit, line check, scoring, refills, the end.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "games/blockpuzzle/BlockBoard.h"
#include "games/blockpuzzle/BlockRules.h"

namespace {

using namespace blockpuzzle;

// A grid from nine strings of '#' (filled) and '.'.
Grid GridOf(const std::vector<std::string>& rows) {
  // Rows left out of the list stay as a new Grid has them, empty, so a single string is enough for
  // a board that has cells only in row 0.
  Grid g;
  for (int r = 0; r < static_cast<int>(rows.size()); ++r)
    for (int c = 0; c < static_cast<int>(rows[static_cast<size_t>(r)].size()); ++c)
      g.Set(r, c, rows[static_cast<size_t>(r)][static_cast<size_t>(c)] == '#');
  return g;
}

// Reads the shape through the real table parser, as a one-row table with colour 0. A bad shape is
// reported with EXPECT, because ASSERT cannot be used in a function that returns a value, and an
// empty list is returned rather than reading shapes[0] of an empty table.
std::vector<Offset> Cells(const std::string& shape) {
  PieceTable t = PieceTable::Parse("p,0," + shape + "\n");
  EXPECT_TRUE(t.problems.empty()) << shape;
  return t.shapes.empty() ? std::vector<Offset>{} : t.shapes[0].cells;
}

// Each test draws from its own seeded source.
engine::RandomSource& Seeded() {
  static engine::RandomSource r;
  // Every call seeds again, so two drops in one test both draw from the start of the same
  // sequence.
  r.Seed(7);
  return r;
}

// The result is the anchor, the top-left of the shape's box, which need not be a cell of the
// shape. In the corner case the cells are (0,2), (1,2), (2,0), (2,1) and (2,2), so the filled
// (0,0) lies under a gap and the anchor is still (0,0).
TEST(BlockRules, FitTestTriesEveryAnchorInReadingOrder) {
  struct Case {
    const char* what;
    std::vector<std::string> board;
    std::string shape;
    std::optional<Offset> first;
  };
  const std::vector<std::string> empty(9, ".........");
  std::vector<std::string> fullButOne(9, "#########");
  fullButOne[8] = "########.";
  std::vector<std::string> rowZeroBlocked = empty;
  // The block at column 4 leaves two runs of four free cells, columns 0 to 3 and 5 to 8. A line of
  // five fits neither, so the first anchor is (1,0).
  rowZeroBlocked[0] = "....#....";
  const std::vector<Case> cases = {
      {"empty board, 3x3 square", empty, "XXX/XXX/XXX", Offset{0, 0}},
      {"five-line at the right edge stays inside", empty, "XXXXX", Offset{0, 0}},
      {"one hole takes a single cell", fullButOne, "X", Offset{8, 8}},
      {"one hole refuses two cells", fullButOne, "XX", std::nullopt},
      {"a blocked cell moves a line to the next row", rowZeroBlocked, "XXXXX", Offset{1, 0}},
      {"the gap of a corner may lie over a filled cell", std::vector<std::string>{"#........"}, "..X/..X/XXX",
       Offset{0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Grid g = GridOf(c.board);
    EXPECT_EQ(FirstFit(g, Cells(c.shape)), c.first);
  }
}

TEST(BlockRules, FitAtRefusesCellsPastTheEdge) {
  const Grid g;
  const auto line = Cells("XXXXX");
  // From column 4 the line covers columns 4 to 8, the last one on the board. From column 5 it
  // would need column 9.
  EXPECT_TRUE(FitsAt(g, line, 8, 4));
  EXPECT_FALSE(FitsAt(g, line, 8, 5));
  EXPECT_FALSE(FitsAt(g, line, -1, 0));
}

// Check looks only at the rows, columns and squares that the placed cells touch. ClearedPlaces
// counts a cell shared by several full lines once: a row and a column give 9 + 9 - 1 = 17.
TEST(BlockRules, CheckListsTouchedLinesAndKeepsOnlyFullOnes) {
  struct Case {
    const char* what;
    std::vector<std::string> board;  // after the drop
    std::vector<Offset> placed;
    int rows, columns, blocks;  // full candidates
    int cleared;                // distinct places emptied
  };
  std::vector<std::string> oneRow(9, ".........");
  oneRow[4] = "#########";
  std::vector<std::string> rowAndColumn(9, "....#....");
  rowAndColumn[4] = "#########";
  // Row 4, column 4 and the centre square all full.
  std::vector<std::string> three = rowAndColumn;
  // Rows 3 and 5 add the four corners of the centre square to the cross, so the count of distinct
  // places goes from 17 to 21. Row 3 and column 3 are touched by (3,3) but are not full.
  three[3] = "...###...";
  three[5] = "...###...";
  // Rows 7 and 8 full, row 6 touched but with gaps (so is the square).
  std::vector<std::string> gap(9, ".........");
  // The gap at column 8 also keeps the square of rows 6 to 8, columns 6 to 8 from being full, so
  // only the two rows clear: 18 cells.
  gap[6] = "#.######.";
  gap[7] = "#########";
  gap[8] = "#########";
  const std::vector<Case> cases = {
      {"one row", oneRow, {{4, 0}, {4, 1}}, 1, 0, 0, 9},
      {"a row and a column cross once", rowAndColumn, {{4, 4}}, 1, 1, 0, 17},
      {"row, column and their square", three, {{4, 4}, {3, 3}}, 1, 1, 1, 21},
      {"a touched row with a gap stays", gap, {{6, 7}, {7, 7}, {8, 7}}, 2, 0, 0, 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ClearPlan p = Check(GridOf(c.board), c.placed);
    EXPECT_EQ(p.FullRows(), c.rows);
    EXPECT_EQ(p.FullColumns(), c.columns);
    EXPECT_EQ(p.FullBlocks(), c.blocks);
    EXPECT_EQ(static_cast<int>(ClearedPlaces(p).size()), c.cleared);
  }
}

// The counts are of touched lines, not of full ones. The three cells touch rows 0, 1 and 2 but
// share one column and one square, giving 3, 1 and 1. A touched line that is not full keeps its
// entry as -1, so readers of rowToDel must skip those entries.
TEST(BlockRules, CheckKeepsFirstAppearanceOrderWithMinusOneForNotFull) {
  std::vector<std::string> b(9, ".........");
  b[2] = "#########";
  b[0] = "#........";
  b[1] = "#........";
  const ClearPlan p = Check(GridOf(b), {{0, 0}, {1, 0}, {2, 0}});
  EXPECT_EQ(p.rowDelNum, 3);
  EXPECT_EQ(p.rowToDel[0], -1);
  EXPECT_EQ(p.rowToDel[1], -1);
  EXPECT_EQ(p.rowToDel[2], 2);
  EXPECT_EQ(p.rowToDel[3], -1);  // spare
  EXPECT_EQ(p.columnDelNum, 1);
  EXPECT_EQ(p.blockDelNum, 1);
}

// A row runs left to right, a column top to bottom, and a square row by row. Square (1,2) starts
// at row 1 * 3 = 3 and column 2 * 3 = 6, so index 3 is the first cell of its second row, (4,6).
TEST(BlockRules, WalksGoInTheRoutinesOrder) {
  EXPECT_EQ(WalkOf(ClearKind::Row, 3)[0], (Offset{3, 0}));
  EXPECT_EQ(WalkOf(ClearKind::Row, 3)[8], (Offset{3, 8}));
  EXPECT_EQ(WalkOf(ClearKind::Column, 5)[1], (Offset{1, 5}));
  const auto sq = WalkOf(ClearKind::Block, 1, 2);
  EXPECT_EQ(sq[0], (Offset{3, 6}));
  EXPECT_EQ(sq[2], (Offset{3, 8}));
  EXPECT_EQ(sq[3], (Offset{4, 6}));
  EXPECT_EQ(sq[8], (Offset{5, 8}));
}

// Drops on the board value: the placement score, the step, the clear and its points.
TEST(BlockRules, DropScoresPlacementAndClearAddsTwoPerCell) {
  // The placement score is one less than the number of cells in the piece: 0 for a single, 1 for
  // two cells and 3 for four.
  struct Case {
    const char* what;
    std::vector<std::string> before;
    std::string shape;
    Offset anchor;
    int placementScore;
    int cleared;
  };
  std::vector<std::string> rowGap(9, ".........");
  rowGap[8] = "########.";
  std::vector<std::string> cross(9, "....#....");
  // Only the centre is missing from row 4 and column 4, so one cell completes both: 17 places, 34
  // points.
  cross[4] = "####.####";
  std::vector<std::string> twoRowsAndSquare(9, ".........");
  // The upright piece fills (7,6) and (8,6), which completes rows 7 and 8 and the bottom right
  // square. The rows give 18 places and row 6 adds the square's other three, 21 in all, for 1 + 42
  // = 43 points.
  twoRowsAndSquare[6] = "......###";
  twoRowsAndSquare[7] = "######.##";
  twoRowsAndSquare[8] = "######.##";
  const std::vector<Case> cases = {
      {"one cell fills a row: 0 + 18", rowGap, "X", {8, 8}, 0, 9},
      {"one cell fills a row and a column: 0 + 34", cross, "X", {4, 4}, 0, 17},
      {"an upright two-line fills two rows and a square", twoRowsAndSquare, "X/X", {7, 6}, 1, 21},
      {"four cells, nothing full", std::vector<std::string>(9, "........."), "XX/XX", {0, 0}, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Board b;
    b.grid = GridOf(c.before);
    std::vector<PieceShape> shapes{{"p", 0, Cells(c.shape)}};
    b.tray = {Slot{0, false}, Slot{0, false}, Slot{0, false}};
    const DropOutcome out = Drop(b, shapes, 1, c.anchor, Seeded());
    ASSERT_TRUE(out.placed);
    EXPECT_EQ(out.placementScore, c.placementScore);
    EXPECT_EQ(b.step, 1);
    // Drop only returns the plan of what is full. The cells are emptied, and their points added,
    // by this separate call.
    EXPECT_EQ(ClearAll(b, out.plan), c.cleared);
    EXPECT_EQ(b.score, c.placementScore + 2 * c.cleared);
  }
}

// The three cells of row 6 belong to no full row and go only because the square is full, so an
// empty board shows that rows and square were all cleared.
TEST(BlockRules, TwoRowsAndASquareLeaveOnlyWhatNoneOfThemCovers) {
  std::vector<std::string> before(9, ".........");
  before[6] = "......###";
  before[7] = "######.##";
  before[8] = "######.##";
  Board b;
  b.grid = GridOf(before);
  std::vector<PieceShape> shapes{{"p", 0, Cells("X/X")}};
  b.tray[0] = {0, false};
  const DropOutcome out = Drop(b, shapes, 0, {7, 6}, Seeded());
  EXPECT_EQ(out.plan.FullRows(), 2);
  EXPECT_EQ(out.plan.FullBlocks(), 1);  // the square of rows 6..8, columns 6..8
  ClearAll(b, out.plan);
  EXPECT_EQ(b.grid.Count(), 0);
}

TEST(BlockRules, DropRefusesWhatDoesNotFitAndChangesNothing) {
  Board b;
  b.grid.Set(0, 1, true);
  std::vector<PieceShape> shapes{{"p", 0, Cells("XX")}};
  b.tray[0] = {0, false};
  // Copied before the attempts, so that the grid can be compared after all three refusals.
  const Board before = b;
  // At (0,0) the piece would cover the filled (0,1), and in the next attempt, at (0,8), it would
  // run past the last column.
  EXPECT_FALSE(Drop(b, shapes, 0, {0, 0}, Seeded()).placed);
  EXPECT_FALSE(Drop(b, shapes, 0, {0, 8}, Seeded()).placed);
  EXPECT_FALSE(Drop(b, shapes, 1, {3, 3}, Seeded()).placed);  // empty slot
  EXPECT_EQ(b.grid.filled, before.grid.filled);
  EXPECT_EQ(b.score, 0);
  EXPECT_EQ(b.step, 0);
}

TEST(BlockRules, ClassicRefillsThePlacedSlotAtOnce) {
  Board b;
  std::vector<PieceShape> shapes{{"a", 0, Cells("X")}, {"b", 1, Cells("XX")}, {"c", 2, Cells("XXX")}};
  b.tray = {Slot{0, false}, Slot{1, false}, Slot{2, false}};
  Drop(b, shapes, 1, {0, 0}, Seeded());
  // The pick is random, so only its range is checked. The cleared flag shows that the slot holds a
  // new piece rather than the one just dropped, and the other two slots must keep theirs.
  EXPECT_GE(b.tray[1].shape, 0);
  EXPECT_LT(b.tray[1].shape, 3);
  EXPECT_FALSE(b.tray[1].isDroped);
  EXPECT_EQ(b.tray[0].shape, 0);
  EXPECT_EQ(b.tray[2].shape, 2);
}

TEST(BlockRules, PicksAreUniformAndASeedRepeatsThem) {
  // Two sources with the same seed are drawn from in step, so every pick must agree slot by slot.
  engine::RandomSource a(3), c(3);
  std::array<int, 4> counts{};
  for (int i = 0; i < 4000; ++i) {
    Tray t1, t2;
    Produce3(t1, 4, a);
    Produce3(t2, 4, c);
    for (int k = 0; k < kSlots; ++k) {
      ASSERT_EQ(t1[static_cast<size_t>(k)].shape, t2[static_cast<size_t>(k)].shape);
      ++counts[static_cast<size_t>(t1[static_cast<size_t>(k)].shape)];
    }
  }
  // 4000 rounds of three slots make 12000 picks, or 3000 for each of four shapes. The standard
  // deviation is about 47, so a margin of 250 leaves room for chance but not for a skewed choice.
  for (int n : counts) EXPECT_NEAR(n, 3000, 250);
}

TEST(BlockRules, ChallengeRefillsOnlyWithTheLastPieceOfASet) {
  Board b;
  b.isChallengeMode = true;
  std::vector<PieceShape> shapes{{"a", 0, Cells("X")}};
  // With a single shape in the table every refill must be shape 0, so the final check does not
  // depend on the random source.
  Produce3(b.tray, 1, Seeded());
  Drop(b, shapes, 0, {0, 0}, Seeded());
  // The placed piece leaves its slot through this call, and in challenge mode the slot then stays
  // empty until the set is used up.
  RemovePlacedPieces(b.tray);
  EXPECT_TRUE(b.tray[0].empty());
  Drop(b, shapes, 2, {2, 0}, Seeded());
  RemovePlacedPieces(b.tray);
  EXPECT_TRUE(b.tray[2].empty());
  EXPECT_FALSE(b.tray[1].empty());
  // The third piece: the tray holds three new ones at once.
  Drop(b, shapes, 1, {4, 0}, Seeded());
  // RemovePlacedPieces is not called after the third drop, so the new set must come from Drop
  // itself.
  for (const Slot& s : b.tray) {
    EXPECT_EQ(s.shape, 0);
    EXPECT_FALSE(s.isDroped);
  }
}

// One empty slot does not ask for a new set; two or three do, whichever slots they are.
TEST(BlockRules, ChallengeNeedsASetWhenAnyTwoSlotsAreEmpty) {
  const Slot full{0, false}, none{};
  struct Case {
    Tray tray;
    bool needs;
  };
  const std::vector<Case> cases = {{{full, full, full}, false}, {{none, full, full}, false},
                                   {{none, none, full}, true},  {{full, none, none}, true},
                                   {{none, full, none}, true},  {{none, none, none}, true}};
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(ChallengeNeedsSet(cases[i].tray), cases[i].needs) << i;
}

TEST(BlockRules, NoTrayPieceFitsJudgesOnlyUnplacedPieces) {
  // The free cells form columns one cell wide, so neither the flat pair nor the square fits, while
  // an upright pair does.
  std::vector<std::string> rows(9, "#.#.#.#.#");  // no two free cells side by side
  Board b;
  b.grid = GridOf(rows);
  std::vector<PieceShape> shapes{{"h2", 0, Cells("XX")}, {"sq", 0, Cells("XX/XX")}, {"one", 0, Cells("X")}};
  b.tray = {Slot{0, false}, Slot{1, false}, Slot{}};
  EXPECT_FALSE(FitsAnywhere(b.grid, shapes[0].cells));
  EXPECT_TRUE(FitsAnywhere(b.grid, Cells("X/X")));  // columns are free top to bottom
  EXPECT_TRUE(NoTrayPieceFits(b, shapes));
  // The single would fit in any free cell, so the only thing that keeps it from counting is its
  // isDroped flag.
  b.tray[2] = {2, true};  // a placed piece does not keep the game going
  EXPECT_TRUE(NoTrayPieceFits(b, shapes));
  b.tray[2] = {2, false};
  EXPECT_FALSE(NoTrayPieceFits(b, shapes));
}

TEST(BlockRules, PieceTableParsesRowsAndReportsBadOnes) {
  const PieceTable t = PieceTable::Parse(
      "name,color,shape\n"
      "# comment, with a comma\n"
      "ell,2,X./X./XX\n"
      "gap,1,..X/XXX\n"
      "\n"
      "short,1\n"
      "badchar,1,X#X\n"
      "badcolor,red,X\n"
      "notcorner,1,../.X\n"
      "toowide,1,XXXXXXXXXX\n");
  // The header, the comment and the blank line are skipped without a report. The last five rows
  // each give one problem and no shape, and they do not stop the good rows from loading.
  ASSERT_EQ(t.shapes.size(), 2u);
  EXPECT_EQ(t.shapes[0].cells, (std::vector<Offset>{{0, 0}, {1, 0}, {2, 0}, {2, 1}}));
  EXPECT_EQ(t.shapes[0].color, 2);
  // Offsets are row and column from the top-left of the box, in reading order, so a shape whose
  // first row starts with gaps has a first cell other than (0,0).
  EXPECT_EQ(t.shapes[1].cells, (std::vector<Offset>{{0, 2}, {1, 0}, {1, 1}, {1, 2}}));
  EXPECT_EQ(t.problems.size(), 5u);
}

TEST(BlockRules, ShapesTouchingMoreThanFiveLinesAreRefused) {
  // A 6x6 ring touches six rows: too many for the candidate arrays.
  PieceShape ring{"ring", 0, {}};
  for (int k = 0; k < 6; ++k) ring.cells.push_back({0, k});
  // Starting at 1 avoids adding the corner (0,0) twice. A repeated cell is refused on its own
  // account, as the last check here shows, and would hide the reason being tested.
  for (int k = 1; k < 6; ++k) ring.cells.push_back({k, 0});
  EXPECT_FALSE(ShapeProblem(ring).empty());
  // Six rows but one column: still too many rows.
  EXPECT_FALSE(ShapeProblem({"tall", 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}}).empty());
  EXPECT_TRUE(ShapeProblem({"sq3", 0, Cells("XXX/XXX/XXX")}).empty());
  EXPECT_FALSE(ShapeProblem({"dup", 0, {{0, 0}, {0, 0}}}).empty());
}

TEST(BlockRules, TheShippedTemplatesAllLoad) {
  std::ifstream in(std::string(PP_ASSETS_DIR) + "/blockpuzzle_pieces.csv");
  // Stops here, because a file that did not open would otherwise be parsed as an empty table.
  ASSERT_TRUE(in) << "the piece table is missing";
  std::stringstream ss;
  ss << in.rdbuf();
  const PieceTable t = PieceTable::Parse(ss.str());
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(t.problems.empty()) << t.problems.front();
  // The shapes a player of the genre expects: one cell, lines of 2 to 5 both ways, squares.
  auto has = [&t](const std::string& shape) {
    // Both sides come from the same parser and list their cells in the same order, so comparing
    // the lists is enough. A turned or mirrored shape is a different list and needs its own row in
    // the table.
    const auto cells = Cells(shape);
    for (const PieceShape& s : t.shapes)
      if (s.cells == cells) return true;
    return false;
  };
  for (const char* s : {"X", "XX", "X/X", "XXX", "X/X/X", "XXXX", "X/X/X/X", "XXXXX", "X/X/X/X/X", "XX/XX",
                        "XXX/XXX/XXX", "XXX/.X.", ".XX/XX.", "XX./.XX", "X./X./XX", ".X/.X/XX", "XX/X."})
    EXPECT_TRUE(has(s)) << s;
}

}  // namespace
