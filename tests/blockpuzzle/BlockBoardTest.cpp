// The board and its pieces on the headless engine, played through the pointer path: lifting,
// dropping, returning, the timed clears and their points, refills, the end of the game.
#include "BlockFixture.h"

namespace block_test {
namespace {

class BlockBoardTest : public BlockFixture {};

const std::vector<std::string> kEmpty(9, ".........");

TEST_F(BlockBoardTest, APlacedPieceScoresStepsAndTheClassicTrayRefillsAtOnce) {
  Open({"XX/XX", "X", "XXX"});
  Classic();
  Slot(0, 0);
  const std::string placed = Place(1, 3, 4);
  ASSERT_EQ(placed, "");
  EXPECT_TRUE(Filled(3, 4) && Filled(3, 5) && Filled(4, 4) && Filled(4, 5));
  EXPECT_EQ(FilledCount(), 4);
  EXPECT_EQ(Score(), 3);
  EXPECT_EQ(TextOf("stepText"), "Steps 1");
  EXPECT_TRUE(board()->blockBG[3][4]->hasDropped);
  ASSERT_NE(board()->newBtn1(), nullptr);
  EXPECT_FALSE(board()->newBtn1()->isDroped);
  // Each cell sits on the centre of the board cell it was dropped on.
  Run(0.2);
  const BlockTrigger* cell = board()->btnMap[4][5];
  ASSERT_NE(cell, nullptr);
  const engine::Vec2 d = cell->node()->WorldPosition() - board()->blockBG[4][5]->node()->WorldPosition();
  EXPECT_LT(d.Length(), 0.5f);
  EXPECT_EQ(cell->node()->parent(), board()->blockMerge99);
}

TEST_F(BlockBoardTest, ReleasesThatDoNotFitReturnThePieceAndLeaveTheBoard) {
  struct Case {
    const char* what;
    int row, column;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"one cell past the right edge", 0, 8, "does not fit there"},
      {"over a filled cell", 2, 2, "does not fit there"},
  };
  Open({"XX"});
  Classic();
  std::vector<std::string> rows = kEmpty;
  rows[2] = "...#.....";
  Fill(rows);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int drops = Played("woodDropSound");
    const std::string why = Place(1, c.row, c.column);
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    EXPECT_EQ(FilledCount(), 1);
    EXPECT_EQ(Score(), 0);
    EXPECT_GE(Played("woodDropSound"), drops + 1);
    BlockBtn* b = board()->newBtn1();
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->isOutPos);  // back home, small again
    EXPECT_EQ(b->node()->localPosition, b->bornPos);
    EXPECT_FLOAT_EQ(b->node()->localScale.x, BlockBtn::kTrayScale);
  }
}

// The drop intent, the entry any input uses: it places only where every cell is free.
TEST_F(BlockBoardTest, TheDropIntentPlacesOnFreeCellsAndRefusesTheRest) {
  struct Case {
    const char* what;
    int slot, row, column;
    bool placed;
  };
  const std::vector<Case> cases = {
      {"one cell past the right edge", 0, 0, 8, false},
      {"above the top row", 0, -1, 0, false},
      {"over a filled cell", 0, 2, 2, false},
      {"no such slot", 3, 0, 0, false},
      {"free cells", 0, 5, 5, true},
  };
  Open({"XX"});
  Classic();
  std::vector<std::string> rows = kEmpty;
  rows[2] = "...#.....";
  Fill(rows);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(board()->DropPiece(c.slot, c.row, c.column), c.placed);
    Frames(1);
    EXPECT_EQ(FilledCount(), c.placed ? 3 : 1);
    EXPECT_EQ(Filled(5, 5) && Filled(5, 6), c.placed);
    EXPECT_EQ(Score(), c.placed ? 1 : 0);
  }
}

// However soon the finger moves after the press, the piece rides where the whole lift puts
// it, at full size, and a release lands every cell on the board cell drawn under it.
TEST_F(BlockBoardTest, ALiftedPieceRidesAboveTheFingerAtAnySpeedAndLandsWhereItIsDrawn) {
  struct Case {
    const char* what;
    int holdFrames;  // between the press and the first move
    int moves;       // after the first (past the drag threshold), one a frame
  };
  const std::vector<Case> cases = {
      {"one sweep in the frame after the press", 0, 1},
      {"a brisk drag of five moves", 0, 5},
      {"a finger that waits a frame", 1, 5},
      {"halfway through the lift", 3, 8},
      {"after the lift", 10, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open({"XX/X."});
    Classic();
    Slot(0, 0);
    BlockBtn* piece = board()->newBtn1();
    ASSERT_NE(piece, nullptr);
    const engine::Vec2 press = world->WorldToScreen(piece->node()->WorldPosition());
    world->QueuePointer({engine::RawPointer::Kind::Down, 0, press});
    Frames(1 + c.holdFrames);
    // The first move aims the piece's first cell at board cell (4, 4) once lifted.
    const engine::Vec2 start = press + engine::Vec2{0, 30};
    world->QueuePointer({engine::RawPointer::Kind::Move, 0, start});
    Frames(1);
    const engine::Vec3 lifted = piece->bornPos + BlockBtn::kLiftBy;
    EXPECT_NEAR(piece->node()->localPosition.x, lifted.x, 0.01f);
    EXPECT_NEAR(piece->node()->localPosition.y, lifted.y, 0.01f);
    EXPECT_FLOAT_EQ(piece->node()->localScale.x, 1.0f);
    const engine::Vec2 cell = piece->childrenBlock.front()->node()->WorldPosition();
    const engine::Vec2 end = start + world->WorldToScreen(board()->blockBG[4][4]->node()->WorldPosition() - cell);
    for (int i = 1; i <= c.moves; ++i) {
      world->QueuePointer({engine::RawPointer::Kind::Move, 0, start + (end - start) * (static_cast<float>(i) / c.moves)});
      Frames(1);
    }
    // What is drawn under each cell at the release is where it lands.
    std::vector<BlockBG*> under;
    for (BlockTrigger* t : piece->childrenBlock) under.push_back(piece->BoardCellUnder(t->node()->WorldPosition()));
    world->QueuePointer({engine::RawPointer::Kind::Up, 0, end});
    Frames(2);
    for (BlockBG* bg : under) {
      ASSERT_NE(bg, nullptr);
      EXPECT_TRUE(Filled(bg->row, bg->column)) << bg->row << "," << bg->column;
    }
    EXPECT_TRUE(Filled(4, 4) && Filled(4, 5) && Filled(5, 4)) << Dump();
  }
}

TEST_F(BlockBoardTest, DriverRefusesEmptySlotsAndCellsOffTheBoard) {
  Open({"X"});
  Challenge();
  ASSERT_EQ(Place(1, 0, 0), "");
  Run(0.2);  // the placed piece's object is gone: challenge leaves the slot empty
  EXPECT_NE(Place(1, 1, 1).find("slot 1 is empty"), std::string::npos);
  EXPECT_NE(Place(2, 9, 0).find("off the board"), std::string::npos);
  EXPECT_NE(Place(2, 0, -1).find("off the board"), std::string::npos);
  EXPECT_NE(Place(4, 0, 0).find("slots 1 to 3"), std::string::npos);
  EXPECT_EQ(FilledCount(), 1);
  EXPECT_NE(Dump().find("tray 1: -"), std::string::npos);
}

TEST_F(BlockBoardTest, DumpShowsBoardTrayOffsetsFromTheFirstCellAndScore) {
  Open({".X/.X/XX", "X"});
  Classic();
  Slot(0, 0);
  Slot(1, 1);
  Slot(2, 1);
  ASSERT_EQ(Place(2, 8, 0), "");
  const std::string d = Dump();
  EXPECT_NE(d.find("# . . . . . . . .\ntray 1: 0,0 1,0 2,-1 2,0\n"), std::string::npos) << d;
  EXPECT_NE(d.find("tray 3: 0,0\nscore 0\nend\n"), std::string::npos) << d;
}

TEST_F(BlockBoardTest, APieceThatFitsNowhereIsGreyCannotBeLiftedAndTurnsBackAfterAClear) {
  Open({"XX", "X"});
  Classic();
  std::vector<std::string> rows(9, "#.#.#.#.#");
  rows[0] = "#.#.#.#..";  // one pair free at the end of the top row... taken below
  rows[0] = "#.#.#.#.#";
  rows[8] = "########.";
  Fill(rows);
  Slot(0, 0);
  Slot(1, 1);
  BlockBtn* two = board()->newBtn1();
  ASSERT_NE(two, nullptr);
  EXPECT_TRUE(two->disabledLook());
  EXPECT_EQ(two->childrenBlock.front()->image->sprite, board()->disabledSprite);
  EXPECT_NE(Place(1, 0, 1).find("was not lifted"), std::string::npos);
  // A single cell fills row 8; once the clear ends, the two-cell piece fits again.
  ASSERT_EQ(Place(2, 8, 8), "");
  Run(2.5);
  ASSERT_NE(board()->newBtn1(), nullptr);
  EXPECT_FALSE(board()->newBtn1()->disabledLook());
  EXPECT_EQ(board()->newBtn1()->childrenBlock.front()->image->color, engine::Color::White());
}

TEST_F(BlockBoardTest, ARowLeavesOneCellEveryTenthOfASecondAndEachArrivalScoresTwo) {
  Open({"X"});
  Classic();
  std::vector<std::string> rows = kEmpty;
  rows[4] = "####.####";
  Fill(rows);
  ASSERT_EQ(Place(1, 4, 4), "");
  EXPECT_EQ(Score(), 0);  // a single cell scores nothing for its placement
  // The first cell goes 0.1 s after the drop, then one every 0.1 s, left to right.
  Run(0.12);
  EXPECT_FALSE(Filled(4, 0));
  EXPECT_TRUE(Filled(4, 1));
  Run(0.4);
  EXPECT_FALSE(Filled(4, 4));
  EXPECT_TRUE(Filled(4, 5));
  EXPECT_EQ(Score(), 0);  // nothing has reached the score yet
  Run(0.6);               // 1.1 s: the first cell has arrived
  EXPECT_EQ(Score(), 2);
  Run(1.2);
  EXPECT_EQ(FilledCount(), 0);
  EXPECT_EQ(Score(), 18);
  EXPECT_EQ(Played("successSound"), 1);
  EXPECT_EQ(Played("woodMoveSound"), 9);
  EXPECT_EQ(Played("scoreOutSound"), 9);
  EXPECT_EQ(board()->blockMerge99->ChildCount(), 0);  // every flown cell is gone
}

TEST_F(BlockBoardTest, ClearsCountEveryCellOnceWhereLinesAndSquaresCross) {
  struct Case {
    const char* what;
    std::vector<std::string> before;
    int row, column;
    int points;  // placement 0 + 2 per distinct cell
    int successSounds;
  };
  std::vector<std::string> cross(9, "....#....");
  cross[4] = "####.####";
  std::vector<std::string> three = cross;
  three[3] = "...###...";
  three[5] = "...###...";
  std::vector<std::string> rowWithGap = kEmpty;
  rowWithGap[4] = "####.####";
  rowWithGap[5] = "###...###";
  const std::vector<Case> cases = {
      {"row and column", cross, 4, 4, 34, 2},
      {"row, column and their square", three, 4, 4, 42, 3},
      {"only the full row goes", rowWithGap, 4, 4, 18, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    audio.Clear();
    Open({"X"});
    Classic();
    Fill(c.before);
    const int before = FilledCount();
    ASSERT_EQ(Place(1, c.row, c.column), "");
    Run(4);
    EXPECT_EQ(Score(), c.points);
    EXPECT_EQ(FilledCount(), before + 1 - c.points / 2);
    EXPECT_EQ(Played("successSound"), c.successSounds);
    EXPECT_EQ(Played("scoreOutSound"), c.points / 2);
  }
}

TEST_F(BlockBoardTest, ChallengeRefillsTheTrayOnlyWithTheThirdPieceOfASet) {
  Open({"X"});
  Challenge();
  ASSERT_EQ(Place(1, 0, 0), "");
  Run(0.2);
  EXPECT_EQ(board()->newBtn1(), nullptr);
  ASSERT_EQ(Place(3, 0, 2), "");
  Run(0.2);
  EXPECT_EQ(board()->newBtn3(), nullptr);
  ASSERT_NE(board()->newBtn2(), nullptr);
  ASSERT_EQ(Place(2, 0, 4), "");
  Run(0.2);
  for (int s = 0; s < 3; ++s) {
    ASSERT_NE(board()->newBtn(s), nullptr) << s;
    EXPECT_FALSE(board()->newBtn(s)->isDroped);
  }
}

TEST_F(BlockBoardTest, ATrayThatFitsNowhereEndsTheGameTwoSecondsAfterTheDrop) {
  Open({"XX/XX", "X"});
  Classic();
  // No two free cells side by side anywhere, and no line the single cell could fill.
  std::vector<std::string> rows(9, "#.#.#.#.#");
  rows[0] = "..#.#.#.#";
  rows[8] = ".........";
  Fill(rows);
  Slot(0, 0);
  Slot(1, 1);
  Slot(2, 0);
  ASSERT_EQ(Place(2, 0, 0), "");
  Slot(1, 0);  // the refill: a square that finds no room
  Run(1.9);
  EXPECT_FALSE(board()->isBlockPuzzleGameOver());
  EXPECT_FALSE(Active("blockPuzzleGameOverUI"));
  Run(0.2);
  EXPECT_TRUE(board()->isBlockPuzzleGameOver());
  EXPECT_TRUE(Active("blockPuzzleGameOverUI"));
  EXPECT_EQ(adapter->interstitials, 1);
  EXPECT_EQ(Played("planeShowSound"), 1);
}

// Three rows filled by one square take 2.7 s to lift, one after the other. The check 2 s after
// the drop would judge a board still holding the third row, where the tray's upright line
// fits nowhere, and end a game that the clear is about to save: it waits for running clears.
TEST_F(BlockBoardTest, TheEndWaitsForRunningClearsThatFreeRoom) {
  Open({"XXX/XXX/XXX", "X/X/X/X/X"});
  Classic();
  // Rows 5..7 wait for the square; an upright five-line then fits only in column 8, rows 4..8.
  const std::vector<std::string> rows = {"#.#.#.#.#", ".#.#.#.#.", "#.#.#.#.#", ".#.#.#.#.", "########.",
                                         "######...", "######...", "######...", "########."};
  Fill(rows);
  Slot(0, 0);
  Slot(1, 1);
  Slot(2, 1);
  ASSERT_EQ(Place(1, 5, 6), "");
  Slot(0, 1);  // the refill is a five-line too
  Run(2.05);
  // What the unguarded check would see now: cells of the third row still there, no room.
  EXPECT_GT(FilledCount(), 0);
  EXPECT_TRUE(blockpuzzle::NoTrayPieceFits(
      {board()->board().grid, {blockpuzzle::Slot{1, false}, blockpuzzle::Slot{1, false}, blockpuzzle::Slot{1, false}}},
      board()->blockBtnPerfabs));
  EXPECT_GT(board()->clearsRunning(), 0);
  EXPECT_FALSE(board()->isBlockPuzzleGameOver());
  Run(3);
  EXPECT_EQ(board()->clearsRunning(), 0);
  EXPECT_FALSE(board()->isBlockPuzzleGameOver());
  EXPECT_FALSE(Active("blockPuzzleGameOverUI"));
  EXPECT_FALSE(board()->newBtn1()->disabledLook());
}

// Two drops in a row that both leave no room: each schedules a check; the game ends once, so
// the dialog (and its claim) opens once.
TEST_F(BlockBoardTest, TwoPendingChecksEndTheGameOnce) {
  Open({"XX/XX", "X"});
  Classic();
  std::vector<std::string> rows(9, "#.#.#.#.#");
  rows[0] = "....#.#.#";
  rows[8] = ".........";
  Fill(rows);
  Slot(0, 1);
  Slot(1, 1);
  Slot(2, 0);
  ASSERT_EQ(Place(1, 0, 0), "");
  Slot(0, 0);
  ASSERT_EQ(Place(2, 0, 2), "");
  Slot(1, 0);
  Run(2.5);
  ASSERT_TRUE(Active("blockPuzzleGameOverUI"));
  Tap("claimMoneyBtn");
  Run(1.5);
  EXPECT_EQ(adapter->interstitials, 1);
  EXPECT_EQ(Played("planeShowSound"), 1);
  EXPECT_FALSE(Active("getMoneyRootObj"));  // the paid claim did not come back
}

// A cell flying to the score leaves its board place at once; a piece dropped there before the
// flight ends keeps the place's flag when the flown cell is destroyed.
TEST_F(BlockBoardTest, APlaceFreedByAClearKeepsTheFlagOfTheNextPiece) {
  Open({"X"});
  Classic();
  std::vector<std::string> rows = kEmpty;
  rows[0] = "########.";
  Fill(rows);
  ASSERT_EQ(Place(1, 0, 8), "");
  Run(0.15);
  ASSERT_FALSE(Filled(0, 0));  // lifted off, still flying
  ASSERT_EQ(Place(1, 0, 0), "");
  Run(2.5);  // every flight has ended
  EXPECT_TRUE(Filled(0, 0));
  EXPECT_TRUE(board()->blockBG[0][0]->hasDropped);
  // So a third piece cannot land on top of it.
  EXPECT_NE(Place(1, 0, 0).find("does not fit"), std::string::npos);
}

// A drop while a clear runs starts its own check; the first clear still empties all it found.
TEST_F(BlockBoardTest, ADropDuringAClearDoesNotCutTheClearShort) {
  Open({"X/X", "X"});
  Classic();
  std::vector<std::string> rows = kEmpty;
  rows[7] = "########.";
  rows[8] = "########.";
  rows[0] = ".#######.";
  Fill(rows);
  Slot(0, 0);
  Slot(1, 1);
  ASSERT_EQ(Place(1, 7, 8), "");  // rows 7 and 8: 1.8 s of clearing
  Run(0.3);
  ASSERT_EQ(Place(2, 0, 0), "");  // a single that touches nothing full
  Run(4);
  for (int c = 0; c < 9; ++c) {
    EXPECT_FALSE(Filled(7, c)) << c;
    EXPECT_FALSE(Filled(8, c)) << c;
  }
  EXPECT_EQ(Score(), 1 + 36);
}

TEST_F(BlockBoardTest, ANewScreenStartsWithAnEmptyBoardAfterAFinishedGame) {
  Open({"X"});
  Classic();
  Fill({"#########"});
  board()->GameOver();
  ASSERT_TRUE(board()->isBlockPuzzleGameOver());
  Tap("claimMoneyBtn");
  Tap("replayBtn");
  Frames(3);
  ASSERT_EQ(world->sceneName(), "BlockPuzzle");
  EXPECT_FALSE(board()->isBlockPuzzleGameOver());
  EXPECT_EQ(FilledCount(), 0);
  for (const auto& row : board()->btnMap)
    for (const BlockTrigger* t : row) EXPECT_EQ(t, nullptr);
  EXPECT_TRUE(Active("modeSelectUI"));
}

}  // namespace
}  // namespace block_test
