// Minesweeper by keys and by the desktop mouse: the cursor and its walk, the window keeping
// it in view, the keys' taps, the right click, the wheel, and what a screen reader hears.
#include <gtest/gtest.h>

#include "MinesFixture.h"
#include "core/AccessTree.h"
#include "engine/KeyInput.h"
#include "games/minesweeper/MineKeys.h"

namespace mines_test {
namespace {

using engine::KeyCode;

TEST(MineKeysRulesTest, TheCursorStaysOnTheBoard) {
  const mines::BoardShape easy{9, 9, 10};
  struct Case {
    Cell from;
    KeyCode key;
    Cell want;
  };
  const Case cases[] = {
      {{5, 5}, KeyCode::Up, {4, 5}},   {{5, 5}, KeyCode::Down, {6, 5}}, {{5, 5}, KeyCode::Left, {5, 4}},
      {{5, 5}, KeyCode::Right, {5, 6}}, {{1, 3}, KeyCode::Up, {1, 3}},   {{9, 3}, KeyCode::Down, {9, 3}},
      {{4, 1}, KeyCode::Left, {4, 1}},  {{4, 9}, KeyCode::Right, {4, 9}}, {{2, 2}, KeyCode::Enter, {2, 2}},
  };
  for (const Case& k : cases) {
    const Cell got = mines::CursorStep(easy, k.from, k.key);
    EXPECT_EQ(got, k.want) << engine::KeyName({k.key}) << " from " << k.from.row << "," << k.from.column;
  }
}

TEST(MineKeysRulesTest, TheWindowMovesAsLittleAsItCanToShowTheCell) {
  struct Case {
    const char* name;
    float offset, lo, hi, window;
    float want;
  };
  const Case cases[] = {
      {"already in view", 0, -50, 50, 400, 0},
      {"past the top: the board moves down just enough", 0, 210, 290, 400, -90},
      {"past the bottom: up just enough", 0, -290, -210, 400, 90},
      {"scrolled away and back", -300, 100, 180, 400, -300},
      {"touching the edge is in view", 0, 120, 200, 400, 0},
      {"longer than the window: its low end shows", 0, 100, 600, 400, -300},
  };
  for (const Case& k : cases) EXPECT_FLOAT_EQ(mines::KeepInView(k.offset, k.lo, k.hi, k.window), k.want) << k.name;
}

class MinesKeysTest : public MinesFixture {
 protected:
  void Key(const std::string& name) {
    world->QueueKey(*engine::ParseKeyName(name));
    world->Step(kDt);
  }
  MineKeys* keys() const { return world->FindPath("BoardView")->GetComponent<MineKeys>(); }
  void RightClick(int r, int c) {
    world->QueueSecondaryClick(world->WorldToScreen(cell(r, c)->node()->WorldPosition()));
    world->Step(kDt);
  }
  // The cell's rectangle lies inside the window, in world units.
  bool InView(int r, int c) const {
    const engine::Node* window = world->FindPath("hardModeUI/BoardView");
    const engine::Node* n = cell(r, c)->node();
    const engine::Vec2 a = n->LocalToWorldPoint(n->RectMin()), b = n->LocalToWorldPoint(n->RectMax());
    const engine::Vec2 lo = window->LocalToWorldPoint(window->RectMin()), hi = window->LocalToWorldPoint(window->RectMax());
    const float eps = 0.01f;
    return std::min(a.x, b.x) >= lo.x - eps && std::max(a.x, b.x) <= hi.x + eps && std::min(a.y, b.y) >= lo.y - eps &&
           std::max(a.y, b.y) <= hi.y + eps;
  }
};

TEST_F(MinesKeysTest, TheHardBoardScrollsToKeepTheCursorInView) {
  Open(3);
  const auto s = board()->shape();
  Key("down");  // shows the cursor in the middle
  ASSERT_TRUE(Active("keyCursor"));
  Cell at = keys()->at();
  for (const KeyCode k : {KeyCode::Down, KeyCode::Right, KeyCode::Up, KeyCode::Left}) {
    const int steps = (k == KeyCode::Down || k == KeyCode::Up) ? s.rowSize : s.columnSize;
    for (int i = 0; i < steps; ++i) {
      world->QueueKey({k});
      world->Step(kDt);
      at = mines::CursorStep(s, at, k);
      ASSERT_EQ(keys()->at(), at);
      EXPECT_TRUE(InView(at.row, at.column)) << at.row << "," << at.column;
    }
  }
  EXPECT_EQ(at, (Cell{1, 1}));
  EXPECT_TRUE(board()->btnMap.firstTouch) << "moving opens nothing";
  // The cursor sits on its cell, drawn over it.
  EXPECT_EQ(world->FindPath("keyCursor")->localPosition, cell(1, 1)->node()->localPosition);
}

TEST_F(MinesKeysTest, KeysOpenFlagAndChordWhateverTheModeButtonsSay) {
  Open(1);
  Key("1");
  EXPECT_FALSE(Active("keyCursor")) << "a key the board does not use shows nothing";
  Key("f");  // the first key only shows the cursor
  ASSERT_TRUE(Active("keyCursor"));
  EXPECT_EQ(state(5, 5), MineState::Covered);
  Key("f");
  EXPECT_EQ(state(5, 5), MineState::Covered) << "no flag before the first open";
  EXPECT_TRUE(board()->btnMap.firstTouch);
  Key("space");
  RunFloods();
  EXPECT_FALSE(board()->btnMap.firstTouch);
  EXPECT_NE(state(5, 5), MineState::Covered);
  // A covered cell with a mine: F flags it even in open mode, and cycles it on as flag mode does.
  ASSERT_TRUE(board()->openMode);
  const Cell mine = Mines().front();
  const Cell from = keys()->at();
  for (int i = 0; i < std::abs(mine.row - from.row); ++i) Key(mine.row > from.row ? "down" : "up");
  for (int i = 0; i < std::abs(mine.column - from.column); ++i) Key(mine.column > from.column ? "right" : "left");
  ASSERT_EQ(keys()->at(), mine);
  if (state(mine.row, mine.column) == MineState::Covered) {
    Key("f");
    EXPECT_EQ(state(mine.row, mine.column), MineState::Flagged);
    Key("f");
    EXPECT_EQ(state(mine.row, mine.column), MineState::Question);
    Key("f");
    EXPECT_EQ(state(mine.row, mine.column), MineState::Covered);
  }
  // In flag mode Enter still opens: on the mine, the game is lost.
  Tap("tagBtn");
  ASSERT_FALSE(board()->openMode);
  EXPECT_FALSE(Active("keyCursor")) << "a press hides the cursor";
  Key("enter");  // shows it again where it was
  EXPECT_EQ(keys()->at(), mine);
  EXPECT_EQ(state(mine.row, mine.column), MineState::Covered);
  Key("enter");
  EXPECT_EQ(state(mine.row, mine.column), MineState::Exploded);
  EXPECT_TRUE(GameData::isGameOver);
}

TEST_F(MinesKeysTest, HAsksForAHintAsTheHintButtonDoes) {
  Open(1);
  FirstTouch(5, 5);
  const int covered = CountState(MineState::Covered);
  ASSERT_EQ(ui()->mineTipsNum, 5);
  Key("h");
  Run(1);
  EXPECT_EQ(ui()->mineTipsNum, 4);
  EXPECT_EQ(Pref("mineTipsNum"), 4);
  EXPECT_LT(CountState(MineState::Covered), covered) << "the hint opened a cell";
  // With none left it offers the video, as the button does.
  ui()->mineTipsNum = 0;
  Key("h");
  EXPECT_TRUE(Active("videoAddTipsUI"));
}

TEST_F(MinesKeysTest, EnterOnANumberChordsOnceItsMinesAreFlagged) {
  Open(1);
  FirstTouch(5, 5);
  // A number whose mines are all flagged and that still has a covered safe neighbour.
  std::optional<Cell> target;
  const auto s = board()->shape();
  for (int r = 1; r <= s.rowSize && !target; ++r)
    for (int c = 1; c <= s.columnSize && !target; ++c) {
      if (state(r, c) != MineState::Number) continue;
      bool safeCovered = false;
      mines::ForEachNeighbour(s, r, c, [&](int nr, int nc) {
        if (state(nr, nc) == MineState::Covered && !at(nr, nc).hasMine) safeCovered = true;
      });
      if (safeCovered) target = Cell{r, c};
    }
  ASSERT_TRUE(target) << "the seed gives such a number";
  std::vector<Cell> safe;
  mines::ForEachNeighbour(s, target->row, target->column, [&](int nr, int nc) {
    if (at(nr, nc).hasMine) FlagTap(nr, nc);
    else if (state(nr, nc) == MineState::Covered) safe.push_back({nr, nc});
  });
  Key("up");
  for (Cell from = keys()->at(); !(from == *target); from = keys()->at()) {
    if (from.row != target->row) Key(target->row > from.row ? "down" : "up");
    else Key(target->column > from.column ? "right" : "left");
  }
  Key("enter");
  RunFloods();
  for (const Cell& c : safe) EXPECT_NE(state(c.row, c.column), MineState::Covered) << c.row << "," << c.column;
  EXPECT_FALSE(GameData::isGameOver);
}

TEST_F(MinesKeysTest, TheRightClickFlagsAsFlagModeDoes) {
  Open(1);
  RightClick(2, 2);
  EXPECT_EQ(state(2, 2), MineState::Covered) << "no flag before the first open";
  EXPECT_TRUE(board()->btnMap.firstTouch);
  FirstTouch(5, 5);
  const Cell mine = Mines().front();
  ASSERT_EQ(state(mine.row, mine.column), MineState::Covered);
  ASSERT_TRUE(board()->openMode) << "the screen stays in open mode";
  struct Step {
    MineState want;
    const char* remaining;
  };
  for (const Step& k : {Step{MineState::Flagged, "9"}, Step{MineState::Question, "10"}, Step{MineState::Covered, "10"}}) {
    RightClick(mine.row, mine.column);
    EXPECT_EQ(state(mine.row, mine.column), k.want);
    EXPECT_EQ(ui()->mineRemainNumText->text, k.remaining);
  }
  EXPECT_FALSE(GameData::isGameOver) << "never opens the mine";
  // On an opened cell it does nothing.
  const auto opened = FindCell([&](int r, int c) { return state(r, c) == MineState::Number; });
  ASSERT_TRUE(opened);
  RightClick(opened->row, opened->column);
  EXPECT_EQ(state(opened->row, opened->column), MineState::Number);
}

TEST_F(MinesKeysTest, TheWheelScrollsTheHardBoardWithinItsWindow) {
  Open(3);
  engine::Node* content = ui()->advancedLevelContent;
  engine::Node* window = world->FindPath("hardModeUI/BoardView");
  const float top = -(content->size.y - window->size.y) / 2;
  ASSERT_NEAR(content->localPosition.y, top, 1e-3) << "the top rows show first";
  const engine::Vec2 over = world->WorldToScreen(cell(10, 8)->node()->WorldPosition());
  world->QueueScroll(over, {0, -120});  // towards the player: further down the board
  world->Step(kDt);
  EXPECT_GT(content->localPosition.y, top + 50);
  for (int i = 0; i < 40; ++i) world->QueueScroll(over, {0, 120});
  world->Step(kDt);
  EXPECT_NEAR(content->localPosition.y, top, 1e-3) << "no further than the top";
  EXPECT_TRUE(board()->btnMap.firstTouch) << "the wheel opens nothing";
}

TEST_F(MinesKeysTest, AScreenReaderHearsTheCellUnderTheCursor) {
  Open(1);
  FirstTouch(5, 5);
  const auto number = FindCell([&](int r, int c) { return state(r, c) == MineState::Number; });
  ASSERT_TRUE(number);
  screenreader::Reader reader;
  reader.Read(*world);
  Key("up");
  for (Cell from = keys()->at(); !(from == *number); from = keys()->at()) {
    if (from.row != number->row) Key(number->row > from.row ? "down" : "up");
    else Key(number->column > from.column ? "right" : "left");
  }
  const screenreader::Snapshot s = reader.Read(*world);
  const std::string shown = std::to_string(at(number->row, number->column).aroundMineNum);
  EXPECT_EQ(s.announce, shown);
  // The grid still reads the number under the cursor, not the cursor's frame.
  ASSERT_EQ(s.grid.cols, 9);
  EXPECT_EQ(s.grid.cells[static_cast<size_t>((number->row - 1) * 9 + number->column - 1)], shown);
  EXPECT_EQ(reader.Read(*world).announce, "") << "said once";
  // Away and back: said again.
  Key(number->row > 1 ? "up" : "down");
  reader.Read(*world);
  Key(number->row > 1 ? "down" : "up");
  EXPECT_EQ(reader.Read(*world).announce, shown);
}

}  // namespace
}  // namespace mines_test
