#include <gtest/gtest.h>

#include <map>
#include <random>

#include "BoardTestSupport.h"
#include "games/shootmerge/ShootMergeRules.h"

namespace {

using namespace sm_test;
using shootmerge::Grid;

// Of the 40 draws, 2 give 64, 2 give 32, 6 give 16, 8 give 8, 10 give 4 and 12 give 2, so small
// tiles are the most common.
TEST(ShootMergeRulesTest, DrawsPicturesAndColumns) {
  const int32_t byDraw[] = {64, 64, 32, 32, 16, 16, 16, 16, 16, 16, 8, 8, 8, 8, 8, 8, 8, 8, 4, 4,
                            4,  4,  4,  4,  4,  4,  4,  4,  2,  2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
  for (int r = 0; r < 40; ++r) EXPECT_EQ(shootmerge::ValueForDraw(r), byDraw[r]) << r;

  // The picture index is the power of two less one: 128 is 2 to the 7th, so 6. Values beyond 4096,
  // and values that aren't a power of two, fall back to picture 0.
  EXPECT_EQ(shootmerge::SpriteID(2), 0);
  EXPECT_EQ(shootmerge::SpriteID(128), 6);
  EXPECT_EQ(shootmerge::SpriteID(4096), 11);
  EXPECT_EQ(shootmerge::SpriteID(8192), 0);
  EXPECT_EQ(shootmerge::SpriteID(3), 0);

  struct Case {
    float x;
    // Columns are 100 wide, with centres from -250 to 250. The inner borders -200, 0 and 200
    // belong to no column. Aiming holds on to the outer column past the edge, so 350 aims at 5,
    // but a shot from -300 or 300 outwards is refused.
    std::optional<int> aim, shoot;
  };
  const Case cases[] = {
      {-350, 0, std::nullopt}, {-300, 0, std::nullopt}, {-250, 0, 0}, {-200, std::nullopt, std::nullopt},
      {-150, 1, 1},            {-50, 2, 2},             {0, std::nullopt, std::nullopt},
      {50, 3, 3},              {150, 4, 4},             {200, std::nullopt, std::nullopt},
      {250, 5, 5},             {299, 5, 5},             {300, 5, std::nullopt},
      {350, 5, std::nullopt},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(shootmerge::AimColumn(k.x), k.aim) << k.x;
    EXPECT_EQ(shootmerge::ShootColumn(k.x), k.shoot) << k.x;
  }
}

// The active 8 at (1, 0) lies right below the 8 at (0, 0), yet only the right neighbour is
// reported there. The 16 touches an 8 and reports nothing, since the values differ.
TEST(ShootMergeRulesTest, AnActiveTileIsNoEqualNeighbour) {
  Grid g;
  g.at(0, 0) = {.id = 1, .value = 8};
  g.at(0, 1) = {.id = 2, .value = 8};
  g.at(1, 0) = {.id = 3, .value = 8, .isActive = true};
  g.at(0, 2) = {.id = 4, .value = 16};
  EXPECT_EQ(shootmerge::CheckAround(g, {0, 0}), (shootmerge::Around{.right = true}));
  EXPECT_EQ(shootmerge::CheckAround(g, {0, 1}), (shootmerge::Around{.left = true}));
  EXPECT_FALSE(shootmerge::CheckAround(g, {0, 2}).any());
}

// One shot played to its end: the board before, the launcher value, the column, the board
// after and the values the merges reported (each worth a quarter in points).
struct MergeCase {
  const char* name;
  std::string before;
  int32_t shot;
  int column;
  std::string after;
  // One entry for each merge step, in order, holding the value of the tile that step made.
  std::vector<int32_t> scores;
};

// Each equal neighbour doubles the shot: an 8 between two 8s becomes 8 x 2 x 2 = 32, and a 4 with
// three equal neighbours becomes 32. In the last row of the table the 4 lands at row 2 under a 4
// and makes 8, meets the 8 above for 16, then the 16 on its left for 32, while the 4 and 2 in
// column 0 rise to fill the gap.
TEST(ShootMergeBoardTest, MergeTable) {
  const MergeCase cases[] = {
      {"empty column: flies to the top", kEmpty, 2, 3,
       Rows({". . . 2 . .", ". . . . . .", ". . . . . .", ". . . . . .", ". . . . . .", ". . . . . .",
             ". . . . . ."}),
       {}},
      {"one above: the shot rises onto it", Rows({"2 . . . . .", ". . . . . .", ". . . . . .", ". . . . . .",
                                                  ". . . . . .", ". . . . . .", ". . . . . ."}),
       2, 0, Rows({"4 . . . . .", ". . . . . .", ". . . . . .", ". . . . . .", ". . . . . .", ". . . . . .",
                   ". . . . . ."}),
       {4}},
      {"left and right: x4, side holes closed from below",
       Rows({"8 . 8 . . .", "16 . 2 . . .", ". . . . . .", ". . . . . .", ". . . . . .", ". . . . . .",
             ". . . . . ."}),
       8, 1, Rows({"16 32 2 . . .", ". . . . . .", ". . . . . .", ". . . . . .", ". . . . . .", ". . . . . .",
                   ". . . . . ."}),
       {32}},
      {"left, right and above: x8, then it rises into the hole",
       Rows({"2 4 2 . . .", "4 . 4 . . .", ". . . . . .", ". . . . . .", ". . . . . .", ". . . . . .",
             ". . . . . ."}),
       4, 1, Rows({"2 32 2 . . .", ". . . . . .", ". . . . . .", ". . . . . .", ". . . . . .", ". . . . . .",
                   ". . . . . ."}),
       {32}},
      {"unequal neighbours stay", Rows({"2 4 2 . . .", ". . . . . .", ". . . . . .", ". . . . . .",
                                        ". . . . . .", ". . . . . .", ". . . . . ."}),
       8, 1, Rows({"2 4 2 . . .", ". 8 . . . .", ". . . . . .", ". . . . . .", ". . . . . .", ". . . . . .",
                   ". . . . . ."}),
       {}},
      {"chain of two levels, the hole closed from below",
       Rows({"8 4 . . . .", "2 . . . . .", ". . . . . .", ". . . . . .", ". . . . . .", ". . . . . .",
             ". . . . . ."}),
       4, 1, Rows({"2 16 . . . .", ". . . . . .", ". . . . . .", ". . . . . .", ". . . . . .", ". . . . . .",
                   ". . . . . ."}),
       {8, 16}},
      {"chain of three levels down a column",
       Rows({"16 8 . . . .", "4 4 . . . .", "2 . . . . .", ". . . . . .", ". . . . . .", ". . . . . .",
             ". . . . . ."}),
       4, 1, Rows({"4 32 . . . .", "2 . . . . .", ". . . . . .", ". . . . . .", ". . . . . .", ". . . . . .",
                   ". . . . . ."}),
       {8, 16, 32}},
  };
  for (const MergeCase& k : cases) {
    // The Board constructor runs until a tile waits in the launcher, so the shot can follow
    // directly.
    Board b(k.before, {k.shot});
    ASSERT_TRUE(b.ShootAndSettle(k.column)) << k.name;
    EXPECT_EQ(b.text(), k.after) << k.name;
    EXPECT_EQ(b.rec.scores, k.scores) << k.name;
    // Once a shot has settled, no column may keep a gap above a tile and no move may still be
    // running.
    EXPECT_TRUE(b.play.grid.Stacked()) << k.name;
    EXPECT_FALSE(b.play.Busy()) << k.name;
  }
}

TEST(ShootMergeBoardTest, AColumnClosingUnderAMergeKeepsEveryTile) {
  // The 4 swallows both 4s; column 0's four 8s rise together and pair off while the 16 made
  // above them still grows: no tile is taken twice or pushed past the top row.
  Board b(Rows({"4 . 4 . . .", "8 . . . . .", "8 . . . . .", "8 . . . . .", "8 . . . . .", ". . . . . .",
                ". . . . . ."}),
          {4});
  ASSERT_TRUE(b.ShootAndSettle(1));
  EXPECT_EQ(b.text(), Rows({"32 . . . . .", "16 . . . . .", ". . . . . .", ". . . . . .", ". . . . . .",
                            ". . . . . .", ". . . . . ."}));
  EXPECT_EQ(b.rec.scores, (std::vector<int32_t>{16, 16, 16, 32}));
  EXPECT_EQ(b.play.score, 20);
}

TEST(ShootMergeBoardTest, RandomGamesNeverLoseOrDoubleATileAndEndAsForeseen) {
  // Chains on crowded boards race: columns close while merges run beside and below them.
  // Whatever the order, each shot adds one tile, each swallowed tile goes once, the still
  // board is stacked, and it is the board worked out at the moment of the shot.
  std::mt19937 gen(11);
  const int32_t kinds[] = {4, 8, 8, 16};
  int shots = 0;
  for (int game = 0; game < 300; ++game) {
    std::string text;
    std::array<int, kColumns> height{};
    for (int& h : height) h = std::uniform_int_distribution<int>(0, kRows - 1)(gen);
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kColumns; ++c) {
        text += r < height[c] ? std::to_string(kinds[std::uniform_int_distribution<int>(0, 3)(gen)]) : ".";
        text += c + 1 < kColumns ? " " : "\n";
      }
    Board b(text);
    for (int shot = 0; shot < 25 && !b.play.gameDie; ++shot) {
      std::vector<int> open;
      for (int c = 0; c < kColumns; ++c)
        if (!b.play.grid.at(kRows - 1, c)) open.push_back(c);
      if (open.empty()) break;
      const int column = open[std::uniform_int_distribution<size_t>(0, open.size() - 1)(gen)];
      b.play.launcherValue = kinds[std::uniform_int_distribution<int>(0, 3)(gen)];
      const int before = b.play.grid.CountBtnNum();
      const size_t goneBefore = b.rec.gone.size(), mergesBefore = b.rec.newValues.size();
      std::map<int, int32_t> value{{b.play.launcherId, b.play.launcherValue}};
      for (const auto& t : b.play.grid.cells)
        if (t) value[t.id] = t.value;
      const std::string was = b.text();
      ASSERT_TRUE(b.Shoot(column)) << was;
      const BoardPlay::Outcome foreseen = b.play.Resolve();
      b.play.RunUntilIdle();
      ASSERT_EQ(b.play.Now(), foreseen) << was << "shot into " << column << ": worked out at the shot";
      ++shots;
      const int swallowed = static_cast<int>(b.rec.gone.size() - goneBefore);
      // A merge that doubles k times swallows k tiles, no more and no fewer.
      int doublings = 0;
      for (size_t i = mergesBefore; i < b.rec.newValues.size(); ++i) {
        auto [id, v] = b.rec.newValues[i];
        ASSERT_TRUE(value.count(id)) << was;
        for (int32_t old = value[id]; old < v; old *= 2) ++doublings;
        value[id] = v;
      }
      ASSERT_EQ(doublings, swallowed) << was << "shot into " << column;
      ASSERT_EQ(b.play.grid.CountBtnNum(), before + 1 - swallowed) << was << "shot into " << column;
      ASSERT_TRUE(b.play.grid.Stacked()) << was << "shot into " << column << "\n" << b.text();
      ASSERT_FALSE(b.play.Busy()) << was;
      for (size_t i = goneBefore; i < b.rec.gone.size(); ++i) {
        ASSERT_FALSE(b.play.grid.Find(b.rec.gone[i]).has_value()) << was << "a swallowed tile is still shown";
        ASSERT_EQ(std::count(b.rec.gone.begin(), b.rec.gone.end(), b.rec.gone[i]), 1) << was << "swallowed twice";
      }
    }
  }
  EXPECT_GT(shots, 3000);
}

// Six rows from row 6 to row 0 at 0.04 s each make 0.24 s, so the checks sit at 0.239 and 0.241 s.
// Until it lands the tile is held in its starting cell, and the grid changes only on arrival.
TEST(ShootMergeBoardTest, TheFlightTakesFourHundredthsPerRow) {
  Board b(kEmpty, {2});
  ASSERT_TRUE(b.Shoot(0));
  b.play.Advance(0.239);
  EXPECT_EQ(b.play.grid.at(6, 0).value, 2);
  b.play.Advance(0.002);
  EXPECT_EQ(b.play.grid.at(0, 0).value, 2);
  EXPECT_FALSE(b.play.grid.at(6, 0));
}

// Board::Shoot drops a chosen value only when the shot is accepted, so the refused ones leave the
// two 8s for columns 1 and 2. Refusals don't count as steps either, which leaves 2 at the end.
TEST(ShootMergeBoardTest, ShotsAreRefusedWhileBusyPausedFullOrNotReady) {
  Board b(Rows({"2 . . . . .", "4 . . . . .", "2 . . . . .", "4 . . . . .", "2 . . . . .", "4 . . . . .",
                "2 . . . . ."}),
          {8, 8});
  EXPECT_FALSE(b.Shoot(0)) << "full column";
  ASSERT_TRUE(b.Shoot(1));
  EXPECT_FALSE(b.Shoot(2)) << "still flying, and no tile ready yet";
  EXPECT_EQ(b.rec.log.back(), "is active");
  b.play.RunUntilIdle();
  b.play.GameStoped();
  EXPECT_FALSE(b.Shoot(2)) << "paused";
  b.play.GameReStart();
  b.play.Advance(0.199);
  // Checked at 0.199 s and again at 0.201 s, on both sides of the restart delay.
  EXPECT_FALSE(b.Shoot(2)) << "the restart takes 0.2 s";
  b.play.Advance(0.002);
  EXPECT_TRUE(b.Shoot(2));
  EXPECT_EQ(b.rec.steps, 2);
}

// The restart only takes effect after its delay. Running until idle lets that delay pass, and the
// later pause must still stand.
TEST(ShootMergeBoardTest, APauseWinsOverAnEarlierRestart) {
  Board b(kEmpty, {2});
  b.play.GameReStart();
  b.play.GameStoped();
  b.play.RunUntilIdle();
  EXPECT_TRUE(b.play.gameStoped);
}

// The 2 fills the free cell at row 6, column 5, where its neighbours are 512 and 1024, so nothing
// can merge. The end is reported 0.6 s after the shot, and the 8 still queued is never loaded.
TEST(ShootMergeBoardTest, TheLastCellWithoutEqualNeighbourEndsTheGameAfterSixTenths) {
  Board b(kFullButOne, {2, 8});
  ASSERT_TRUE(b.Shoot(5));
  b.play.Advance(0.599);
  EXPECT_EQ(b.rec.gameOvers, 0);
  b.play.Advance(0.002);
  EXPECT_EQ(b.rec.gameOvers, 1);
  EXPECT_TRUE(b.play.gameDie);
  EXPECT_EQ(b.play.launcherId, 0) << "no new tile is made";
  EXPECT_FALSE(b.Shoot(0));
}

TEST(ShootMergeBoardTest, FiveFullColumnsAndAShotThatLandsHigherPlayOn) {
  // The shot still flies past the bottom row when the end is first looked at; only the
  // settled board, with free cells left in the last column, decides.
  for (int held = 0; held <= 3; ++held) {
    std::string board;
    std::istringstream rows(kFullButOne);
    std::string line;
    for (int r = 0; std::getline(rows, line); ++r) {
      if (r >= held) line = line.substr(0, line.rfind(' ')) + " .";
      board += line + "\n";
    }
    Board b(board, {8, 2});
    ASSERT_TRUE(b.ShootAndSettle(5)) << held;
    EXPECT_EQ(b.rec.gameOvers, 0) << held << " tiles in the last column";
    EXPECT_FALSE(b.play.gameDie) << held;
    EXPECT_EQ(b.play.grid.at(held, 5).value, 8) << held;
    EXPECT_TRUE(b.play.theNewBtn) << held << ": a tile waits for the next shot";
  }
}

// Filling the last gap with a 2 makes 42 tiles with no merge. The constructor alone, without a
// shot, has to find the game over.
TEST(ShootMergeBoardTest, AFullBoardFromTheSaveEndsAtOnce) {
  std::string full = kFullButOne;
  full[full.rfind('.')] = '2';
  Board b(full);
  EXPECT_EQ(b.rec.gameOvers, 1);
  EXPECT_EQ(b.play.launcherId, 0);
}

TEST(ShootMergeBoardTest, TheLastCellWithAnEqualNeighbourPlaysOn) {
  std::string board = kFullButOne;
  // Replaces only the 512 next to the free cell, so the bottom row ends in "64 ." and the shot 64
  // has an equal tile on its left.
  board.replace(board.rfind("512 ."), 3, "64");
  Board b(board, {64, 2});
  ASSERT_TRUE(b.ShootAndSettle(5));
  EXPECT_EQ(b.rec.gameOvers, 0);
  // 41 tiles plus the shot, less the one used up by the merge.
  EXPECT_EQ(b.play.grid.CountBtnNum(), 41);
  EXPECT_TRUE(b.play.theNewBtn);
}

TEST(ShootMergeBoardTest, ClearingSmallTilesClosesHolesAndPlaysOnOncePerGame) {
  // Column 0 holds a 2 in row 3 and a 4 in row 5; the tiles of rows 4 and 6 rise by 1 and 2.
  Board b(Rows({"8 512 128 512 128 512", "256 1024 256 1024 256 1024", "512 128 512 128 512 128",
                "2 256 1024 256 1024 256", "128 512 128 512 128 512", "4 1024 256 1024 256 1024",
                "1024 128 512 128 512 ."}),
          {16, 8});
  // The 16 finds no equal neighbour in the last cell, so the game is over before the clear is
  // tried.
  ASSERT_TRUE(b.ShootAndSettle(5));
  ASSERT_TRUE(b.play.gameDie);
  EXPECT_EQ(b.play.grid.CountNum24(), 2);
  // Delete2_4 must report the same number that CountNum24 gave, and it lifts the game over at
  // once, before the tiles below have risen.
  EXPECT_EQ(b.play.Delete2_4(), 2);
  EXPECT_FALSE(b.play.gameDie);
  b.play.RunUntilIdle();
  EXPECT_EQ(b.text(), Rows({"8 512 128 512 128 512", "256 1024 256 1024 256 1024", "512 128 512 128 512 128",
                            "128 256 1024 256 1024 256", "1024 512 128 512 128 512", ". 1024 256 1024 256 1024",
                            ". 128 512 128 512 16"}));
  EXPECT_TRUE(b.play.theNewBtn) << "the continued game has a tile to shoot";
  EXPECT_EQ(b.play.Delete2_4(), 0) << "one clear per game";
}

// ---------------------------------------------------------------- tools

TEST(ShootMergeToolsTest, PricesAndConditions) {
  struct Case {
    const char* tool;
    const char* board;
    int32_t balance;
    shootmerge::ToolAnswer answer;
  };
  const std::string one = Rows({"2 . . . . .", ". . . . . .", ". . . . . .", ". . . . . .", ". . . . . .",
                                ". . . . . .", ". . . . . ."});
  const std::string two = Rows({"2 4 . . . .", ". . . . . .", ". . . . . .", ". . . . . .", ". . . . . .",
                                ". . . . . .", ". . . . . ."});
  using A = shootmerge::ToolAnswer;
  const Case cases[] = {
      {"remove", "empty", 5000, A::Refused}, {"remove", "one", 199, A::NeedMoney}, {"remove", "one", 200, A::Done},
      {"exchange", "one", 5000, A::Refused}, {"exchange", "two", 299, A::NeedMoney},
      {"exchange", "two", 300, A::Done},
  };
  for (const Case& k : cases) {
    const std::string& text = std::string(k.board) == "empty" ? kEmpty : std::string(k.board) == "one" ? one : two;
    Board b(text);
    const A got = std::string(k.tool) == "remove" ? b.play.CanRemove(k.balance) : b.play.CanExchange(k.balance);
    EXPECT_EQ(got, k.answer) << k.tool << " " << k.board << " " << k.balance;
  }
}

// The 2 lands under the 8 and merges with nothing, so it can be taken back. It returns to the
// launcher under a new id and takes the place of the waiting 16. A balance of 49 is one short and
// charges nothing.
TEST(ShootMergeToolsTest, UndoTakesThePlainShotBackForFifty) {
  Board b(Rows({"8 . . . . .", ". . . . . .", ". . . . . .", ". . . . . .", ". . . . . .", ". . . . . .",
                ". . . . . ."}),
          {2, 16});
  ASSERT_TRUE(b.ShootAndSettle(0));
  // Kept so that the waiting tile can be found among the destroyed ids after the undo.
  const int waiting = b.play.launcherId;
  EXPECT_EQ(b.play.UnDo(49), shootmerge::ToolAnswer::NeedMoney);
  EXPECT_EQ(b.rec.charges, 0);
  ASSERT_EQ(b.play.UnDo(50), shootmerge::ToolAnswer::Done);
  EXPECT_FALSE(b.play.grid.at(1, 0)) << "the tile leaves the board at once";
  b.play.RunUntilIdle();
  EXPECT_EQ(b.rec.charged, -50);
  EXPECT_EQ(b.play.launcherValue, 2);
  EXPECT_TRUE(b.play.theNewBtn);
  EXPECT_NE(b.play.launcherId, waiting);
  EXPECT_EQ(std::count(b.rec.gone.begin(), b.rec.gone.end(), waiting), 1) << "the waiting 16 is destroyed";
  EXPECT_EQ(b.rec.steps, 1) << "steps stay";

  EXPECT_EQ(b.play.UnDo(5000), shootmerge::ToolAnswer::Refused) << "one undo per shot";
  EXPECT_EQ(b.rec.charged, -50);
  // Counts only the refused second undo; the earlier answer about missing money gave no warning.
  EXPECT_EQ(b.rec.warnings, 1);
}

// The 4 merges to 8 and then to 16, which uses up tiles the undo can't bring back. A large balance
// doesn't help, and the board must stay as the chain left it.
TEST(ShootMergeToolsTest, UndoAfterAChainIsRefusedAndChargesNothing) {
  Board b(Rows({"8 4 . . . .", "2 . . . . .", ". . . . . .", ". . . . . .", ". . . . . .", ". . . . . .",
                ". . . . . ."}),
          {4});
  ASSERT_TRUE(b.ShootAndSettle(1));
  EXPECT_EQ(b.play.UnDo(5000), shootmerge::ToolAnswer::Refused);
  b.play.RunUntilIdle();
  EXPECT_EQ(b.rec.charges, 0);
  EXPECT_EQ(b.rec.warnings, 1);
  EXPECT_EQ(b.text(), Rows({"2 16 . . . .", ". . . . . .", ". . . . . .", ". . . . . .", ". . . . . .",
                            ". . . . . .", ". . . . . ."}));
}

// With six tiles above, the 8 stays in row 6, the row it was shot from. The way back is then zero
// rows long, so a single millisecond is enough for the charge and the return to the launcher.
TEST(ShootMergeToolsTest, UndoFromTheBottomRowLandsAtOnce) {
  Board b(Rows({"2 . . . . .", "4 . . . . .", "2 . . . . .", "4 . . . . .", "2 . . . . .", "4 . . . . .",
                ". . . . . ."}),
          {8, 16});
  ASSERT_TRUE(b.ShootAndSettle(0));
  ASSERT_EQ(b.play.UnDo(50), shootmerge::ToolAnswer::Done);
  b.play.Advance(0.001);
  EXPECT_EQ(b.rec.charged, -50);
  EXPECT_EQ(b.play.launcherValue, 8);
}

// The first choice clears its cell and charges 200 at once, while the tiles below still have to
// rise. The second choice comes in that time and must neither remove nor charge. The tool switches
// itself off once the board is idle.
TEST(ShootMergeToolsTest, RemoveTakesOneTileAndTheTilesBelowRise) {
  Board b(Rows({"2 . . . . .", "8 . . . . .", "16 . . . . .", ". . . . . .", ". . . . . .", ". . . . . .",
                ". . . . . ."}));
  b.play.RemoveOneStart();
  b.play.ChooseTile(b.IdAt(0, 0));
  EXPECT_FALSE(b.play.grid.at(0, 0));
  EXPECT_EQ(b.rec.charged, -200);
  b.play.ChooseTile(b.IdAt(1, 0));
  b.play.RunUntilIdle();
  EXPECT_EQ(b.rec.charges, 1) << "the taps are off once a tile is chosen";
  EXPECT_EQ(b.text(), Rows({"8 . . . . .", "16 . . . . .", ". . . . . .", ". . . . . .", ". . . . . .",
                            ". . . . . .", ". . . . . ."}));
  EXPECT_FALSE(b.play.removeOneStart);
}

// Choosing the 2 twice first clears the choice, so the real pair is picked afterwards: the 2 at
// (0, 0) and the 8 below it. The 300 is charged once for the swap, even though closing the tool is
// called while the tiles move.
TEST(ShootMergeToolsTest, ExchangeSwapsForThreeHundredAndMayMerge) {
  Board b(Rows({"2 8 . . . .", "8 . . . . .", ". . . . . .", ". . . . . .", ". . . . . .", ". . . . . .",
                ". . . . . ."}));
  b.play.ExChangeStart();
  b.play.ChooseTile(b.IdAt(0, 0));
  b.play.ChooseTile(b.IdAt(0, 0));
  EXPECT_EQ(b.play.exchangeBtn1, 0) << "the same tile twice deselects it";
  b.play.ChooseTile(b.IdAt(0, 0));
  b.play.ChooseTile(b.IdAt(1, 0));
  b.play.ExChangeEnd();  // a cancel while the tiles fly is not a second charge
  b.play.RunUntilIdle();
  EXPECT_EQ(b.rec.charged, -300);
  EXPECT_EQ(b.rec.charges, 1);
  // The swapped 8 meets the 8 on its right: 16.
  EXPECT_EQ(b.text(), Rows({"16 . . . . .", "2 . . . . .", ". . . . . .", ". . . . . .", ". . . . . .",
                            ". . . . . .", ". . . . . ."}));
  EXPECT_FALSE(b.play.exChangeStart);
}

// One chosen tile is not yet an exchange, so closing the tool drops the choice, charges nothing
// and leaves no move running.
TEST(ShootMergeToolsTest, ExchangeClosedAfterOneChoiceChargesNothing) {
  Board b(Rows({"2 8 . . . .", ". . . . . .", ". . . . . .", ". . . . . .", ". . . . . .", ". . . . . .",
                ". . . . . ."}));
  b.play.ExChangeStart();
  b.play.ChooseTile(b.IdAt(0, 1));
  b.play.ExChangeEnd();
  b.play.RunUntilIdle();
  EXPECT_EQ(b.rec.charges, 0);
  EXPECT_FALSE(b.play.Busy());
  EXPECT_FALSE(b.play.exChangeStart);
}

TEST(ShootMergeBoardTest, SettlesOncePerShot) {
  Board b(Rows({"8 4 . . . .", "2 . . . . .", ". . . . . .", ". . . . . .", ". . . . . .", ". . . . . .",
                ". . . . . ."}),
          {4, 2});
  // Loading the board may already have reported a settle, so the test counts from here. The first
  // shot chains 4 to 8 to 16 and adds one; the 2 shot into empty column 3 merges with nothing and
  // also adds one.
  const int before = b.rec.settled;
  ASSERT_TRUE(b.ShootAndSettle(1));
  EXPECT_EQ(b.rec.settled, before + 1) << "a chain is one settle, not one per step";
  ASSERT_TRUE(b.ShootAndSettle(3));
  EXPECT_EQ(b.rec.settled, before + 2);
}

}  // namespace
