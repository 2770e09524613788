// The block puzzle by keys: where a taken piece hovers and how far the arrows move it, and the
// held piece on the board's screen (its preview and look, the drop, the way back).
#include "BlockFixture.h"
#include "engine/KeyInput.h"
#include "games/blockpuzzle/PieceKeys.h"

namespace block_test {
namespace {

using blockpuzzle::Offset;

TEST(BlockKeysRulesTest, APieceStartsInTheMiddleAndStaysOnTheBoard) {
  const std::vector<Offset> bar5{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}};
  const std::vector<Offset> single{{0, 0}};
  // A template whose first cell is not its top-left one.
  const std::vector<Offset> hook{{0, 0}, {1, -1}, {1, 0}, {2, -1}};
  struct Case {
    const char* name;
    std::vector<Offset> cells;
    Offset corner;
    int rows, columns;
    Offset want;
  };
  const Case cases[] = {
      {"a bar starts in the middle", bar5, blockpuzzle::KeyStart(bar5), 0, 0, {4, 2}},
      {"a single cell starts in the middle", single, blockpuzzle::KeyStart(single), 0, 0, {4, 4}},
      {"the hook starts with its cells in the middle", hook, blockpuzzle::KeyStart(hook), 0, 0, {3, 4}},
      {"down one", bar5, {4, 2}, 1, 0, {5, 2}},
      {"the bar stops at the right edge", bar5, {4, 4}, 0, 1, {4, 4}},
      {"the bar stops at the left edge", bar5, {4, 0}, 0, -1, {4, 0}},
      {"a single cell reaches the corner", single, {8, 7}, 0, 1, {8, 8}},
      {"and goes no further down", single, {8, 8}, 1, 0, {8, 8}},
      {"the hook keeps its left cells on the board", hook, {3, 1}, 0, -1, {3, 1}},
      {"the hook keeps its bottom cell on the board", hook, {6, 4}, 1, 0, {6, 4}},
      {"the hook reaches the right edge", hook, {3, 7}, 0, 1, {3, 8}},
  };
  for (const Case& k : cases) {
    const Offset got = blockpuzzle::KeyMove(k.cells, k.corner, k.rows, k.columns);
    EXPECT_EQ(got, k.want) << k.name << ": got " << got.row << "," << got.column;
  }
}

class BlockKeysTest : public BlockFixture {
 protected:
  void Key(const std::string& name) {
    world->QueueKey(*engine::ParseKeyName(name));
    Frames(1);
  }
  blockpuzzle::PieceKeys* keys() const { return board()->node()->GetComponent<blockpuzzle::PieceKeys>(); }
  bool Preview(int r, int c) const { return board()->blockBG[static_cast<size_t>(r)][static_cast<size_t>(c)]->shadow->node()->activeSelf(); }
};

const std::vector<std::string> kEmpty(9, ".........");

TEST_F(BlockKeysTest, AHeldPieceShowsWhereItLandsAndDropsThere) {
  Open({"XX", "X", "XXX"});
  Key("1");
  EXPECT_EQ(keys()->held(), -1) << "not behind the mode panel";
  Classic();
  std::vector<std::string> rows = kEmpty;
  rows[4] = "...#.....";
  Fill(rows);
  Slot(0, 0);
  Key("1");
  ASSERT_EQ(keys()->held(), 0);
  BlockBtn* piece = board()->newBtn1();
  ASSERT_TRUE(piece->isOutPos);
  // In the middle, (4, 3)-(4, 4): over the filled cell, so no preview and the unusable look.
  EXPECT_EQ(keys()->corner(), (Offset{4, 3}));
  EXPECT_FALSE(Preview(4, 4));
  EXPECT_TRUE(piece->disabledLook());
  const int warnings = Played("warningSound");
  Key("enter");
  EXPECT_EQ(Played("warningSound"), warnings + 1);
  EXPECT_EQ(keys()->held(), 0) << "held on, to be moved";
  EXPECT_EQ(FilledCount(), 1);
  Key("right");
  EXPECT_TRUE(Preview(4, 4) && Preview(4, 5));
  EXPECT_FALSE(piece->disabledLook());
  // The held piece lies over the cells it would take.
  const engine::Vec2 d = piece->childrenBlock[0]->node()->WorldPosition() - board()->blockBG[4][4]->node()->WorldPosition();
  EXPECT_LT(d.Length(), 0.5f);
  Key("enter");
  EXPECT_EQ(keys()->held(), -1);
  EXPECT_TRUE(Filled(4, 4) && Filled(4, 5));
  EXPECT_EQ(Score(), 1);
  EXPECT_EQ(TextOf("stepText"), "Steps 1");
  EXPECT_FALSE(Preview(4, 4));
}

TEST_F(BlockKeysTest, TheBackKeyPutsTheHeldPieceBackBeforeItLeaves) {
  Open({"XX", "X"});
  Classic();
  Slot(0, 0);
  Slot(1, 1);
  Key("1");
  ASSERT_EQ(keys()->held(), 0);
  Key("down");
  Key("escape");
  Run(0.5);
  EXPECT_EQ(world->sceneName(), "BlockPuzzle");
  EXPECT_EQ(keys()->held(), -1);
  BlockBtn* piece = board()->newBtn1();
  EXPECT_FALSE(piece->isOutPos);
  EXPECT_EQ(piece->node()->localPosition, piece->bornPos);
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < 9; ++c) EXPECT_FALSE(Preview(r, c)) << r << "," << c;
  EXPECT_EQ(FilledCount(), 0);
  // Another number swaps the held piece; the same number again puts it back.
  Key("1");
  Key("2");
  EXPECT_EQ(keys()->held(), 1);
  Key("2");
  EXPECT_EQ(keys()->held(), -1);
  // A finger takes over: the held piece goes home.
  Run(0.5);  // once home again, as a finger waits too
  Key("1");
  ASSERT_EQ(keys()->held(), 0);
  Tap("soundBtn");
  EXPECT_EQ(keys()->held(), -1);
  Run(0.5);
  EXPECT_FALSE(board()->newBtn1()->isOutPos);
  // With nothing held the back key leaves the screen as before.
  Key("escape");
  Run(1);
  EXPECT_NE(world->sceneName(), "BlockPuzzle");
}

TEST_F(BlockKeysTest, APieceThatFitsNowhereIsNotTaken) {
  Open({"XXX/XXX/XXX", "X"});
  Classic();
  std::vector<std::string> rows(9, "#.#.#.#.#");
  Fill(rows);
  Slot(0, 0);
  Slot(1, 1);
  ASSERT_TRUE(board()->newBtn1()->disabledLook());
  const int warnings = Played("warningSound");
  Key("1");
  EXPECT_EQ(keys()->held(), -1);
  EXPECT_FALSE(board()->newBtn1()->isOutPos);
  EXPECT_EQ(Played("warningSound"), warnings + 1);
  Key("2");
  EXPECT_EQ(keys()->held(), 1);
}

}  // namespace
}  // namespace block_test
