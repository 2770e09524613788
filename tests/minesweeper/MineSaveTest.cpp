#include <gtest/gtest.h>

#include <memory>

#include "engine/Random.h"
#include "engine/Store.h"
#include "games/minesweeper/MineSave.h"

namespace {

using mines::Cell;
using mines::MineState;

TEST(MineSaveTest, BuiltKeysJoinNumbersWithoutSeparator) {
  struct Case {
    std::string built;
    const char* text;
  };
  // CellKey multiplies the row by its third argument and appends the column: row 2, 9 and column 3
  // give 18 and 3, hence Easy183.
  const Case cases[] = {
      {MineSave::CanLoadGameKey(1), "canLoadGame1"},
      {MineSave::PassedSecondsKey(2), "passedSeconds2"},
      {MineSave::ScoreKey(3), "score3"},
      {MineSave::FlagedMineNumKey(1), "flagedMineNum1"},
      {MineSave::MinePosRKey(2, 7), "game2minePosR7"},
      {MineSave::MinePosCKey(3, 0), "game3minePosC0"},
      {MineSave::CellKey(1, 2, 9, 3), "Easy183"},
      {MineSave::CellKey(2, 16, 16, 16), "Medium25616"},
      {MineSave::CellKey(3, 1, 30, 1), "Hard301"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.built, c.text);
}

// What the moments write reads back as the same board, and each size keeps its own.
TEST(MineSaveTest, ASavedBoardReadsBackAsTheSameValue) {
  auto store = engine::MakeMemoryPrefsStore();
  engine::PlayerPrefs::Bind(store.get());
  mines::MineBoard saved(mines::kEasy);
  engine::RandomSource random(4);
  int k = 0;
  for (const Cell& m : mines::PlaceMines(saved.shape, 5, 5, random)) saved.PutMine(k++, m);
  MineSave::NewBoard(1, saved);
  MineSave::StartGame(1, saved);
  const Cell flagged = saved.MineAt(0), opened{5, 5};
  saved(flagged.row, flagged.column).mineState = MineState::Flagged;
  saved(opened.row, opened.column).mineState = MineState::Empty;
  // CellChanged receives only the board and the position, so the new state has to be in the board
  // before the call.
  MineSave::CellChanged(1, saved, flagged);
  MineSave::CellChanged(1, saved, opened);
  saved.Flag(true, saved.shape.totalMineNum);
  MineSave::FlagsChanged(1, saved);

  ASSERT_TRUE(MineSave::CanLoadGame(1));
  EXPECT_FALSE(MineSave::CanLoadGame(3));
  mines::MineBoard back(mines::kEasy);
  MineSave::LoadCellStates(1, back);
  MineSave::LoadFlags(1, back);
  EXPECT_FALSE(back.firstTouch);
  EXPECT_EQ(back.score, 1);
  EXPECT_EQ(back.flagedMineNum, 1);
  for (int r = 1; r <= 9; ++r)
    for (int c = 1; c <= 9; ++c) EXPECT_EQ(back(r, c).mineState, saved(r, c).mineState) << r << "," << c;
  for (int i = 0; i < saved.MineCount(); ++i) EXPECT_EQ(MineSave::MinePos(1, i), saved.MineAt(i)) << i;

  MineSave::GameEnded(1);
  EXPECT_FALSE(MineSave::CanLoadGame(1));
  engine::PlayerPrefs::Bind(nullptr);
}

// A new board over a played one (cells opened, flagged, questioned, one exploded) reads back
// all covered, though only the cells stored otherwise are written again.
TEST(MineSaveTest, ANewBoardOverAPlayedOneReadsBackAllCovered) {
  auto store = engine::MakeMemoryPrefsStore();
  engine::PlayerPrefs::Bind(store.get());
  mines::MineBoard played(mines::kEasy);
  MineSave::NewBoard(1, played);
  const MineState states[] = {MineState::Number, MineState::Flagged, MineState::Question, MineState::Empty, MineState::Exploded};
  for (int i = 0; i < 5; ++i) {
    played(i + 1, 2 * i + 1 > 9 ? 9 : 2 * i + 1).mineState = states[i];
    MineSave::CellChanged(1, played, {i + 1, 2 * i + 1 > 9 ? 9 : 2 * i + 1});
  }
  MineSave::NewBoard(1, mines::MineBoard(mines::kEasy));
  mines::MineBoard back(mines::kEasy);
  MineSave::LoadCellStates(1, back);
  for (int r = 1; r <= 9; ++r)
    for (int c = 1; c <= 9; ++c) {
      EXPECT_EQ(back(r, c).mineState, MineState::Covered) << r << "," << c;
      EXPECT_EQ(engine::PlayerPrefs::GetInt(MineSave::CellKey(1, r, 9, c), -1), 0) << r << "," << c;
    }
  engine::PlayerPrefs::Bind(nullptr);
}

}  // namespace
