// The arrows on the riddle: which tile each slides, checked against the board's own press.
#include <gtest/gtest.h>

#include "games/numberriddle/RiddleKeys.h"

namespace {

using engine::KeyCode;
using riddle::Cell;
using riddle::Dir;

// A 3x3 board with the blank moved to `gap` from the solved layout.
riddle::Board WithGap(Cell gap) {
  riddle::Board b = riddle::Solved(3);
  std::swap(b.At(gap), b.At(b.empty));
  b.empty = gap;
  return b;
}

TEST(RiddleKeysTest, EachArrowSlidesTheTileBesideTheGapItsWay) {
  struct Case {
    Cell gap;
    KeyCode key;
    std::optional<Cell> tile;
    Dir way;
  };
  const Case cases[] = {
      {{2, 2}, KeyCode::Left, Cell{2, 3}, Dir::Left},   {{2, 2}, KeyCode::Right, Cell{2, 1}, Dir::Right},
      {{2, 2}, KeyCode::Up, Cell{3, 2}, Dir::Up},       {{2, 2}, KeyCode::Down, Cell{1, 2}, Dir::Down},
      {{3, 3}, KeyCode::Left, std::nullopt, Dir::None}, {{3, 3}, KeyCode::Up, std::nullopt, Dir::None},
      {{3, 3}, KeyCode::Right, Cell{3, 2}, Dir::Right}, {{3, 3}, KeyCode::Down, Cell{2, 3}, Dir::Down},
      {{1, 1}, KeyCode::Right, std::nullopt, Dir::None}, {{1, 1}, KeyCode::Down, std::nullopt, Dir::None},
      {{1, 1}, KeyCode::Left, Cell{1, 2}, Dir::Left},   {{1, 1}, KeyCode::Up, Cell{2, 1}, Dir::Up},
      {{2, 2}, KeyCode::Enter, std::nullopt, Dir::None},
  };
  for (const Case& k : cases) {
    const riddle::Board b = WithGap(k.gap);
    const auto got = riddle::KeySlide(b, k.key);
    const std::string name = engine::KeyName({k.key}) + " with the gap at " + std::to_string(k.gap.row) + "," +
                             std::to_string(k.gap.column);
    ASSERT_EQ(got.has_value(), k.tile.has_value()) << name;
    if (!got) continue;
    EXPECT_EQ(*got, *k.tile) << name;
    // The board's own press on that tile slides it the arrow's way, one tile.
    const auto move = riddle::PlanPress(b, *got);
    ASSERT_TRUE(move) << name;
    EXPECT_EQ(move->dir, k.way) << name;
    EXPECT_EQ(move->count, 1) << name;
  }
}

}  // namespace
