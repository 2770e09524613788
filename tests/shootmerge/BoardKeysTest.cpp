// The arrows' walk over the tiles while a tool waits for a choice.
#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "games/shootmerge/BoardKeys.h"

namespace {

using engine::KeyCode;
using shootmerge::Cell;

// Columns stacked from the top, of uneven heights.
const std::string kStacks = sm_test::Rows({"2 4 8 . 16 .", "4 . 2 . 8 .", "8 . 4 . . .", ". . 2 . . .",
                                           ". . . . . .", ". . . . . .", ". . . . . ."});

TEST(BoardKeysTest, ArrowsReachTheNearestTileThatWay) {
  shootmerge::Grid g;
  const auto values = sm_test::Values(kStacks);
  for (int i = 0; i < shootmerge::kCells; ++i)
    if (values[static_cast<size_t>(i)]) g.cells[static_cast<size_t>(i)] = {.id = i + 1, .value = values[static_cast<size_t>(i)]};
  struct Case {
    const char* name;
    Cell from;
    KeyCode key;
    std::optional<Cell> to;
  };
  const Case cases[] = {
      {"right along the row", {0, 0}, KeyCode::Right, Cell{0, 1}},
      {"right along the row over an empty column", {0, 2}, KeyCode::Right, Cell{0, 4}},
      {"right from a low tile: the row least out of line", {3, 2}, KeyCode::Right, Cell{1, 4}},
      {"left along the row over a gap", {2, 2}, KeyCode::Left, Cell{2, 0}},
      {"left in line before nearer tiles out of line", {1, 2}, KeyCode::Left, Cell{1, 0}},
      {"down the column", {0, 2}, KeyCode::Down, Cell{1, 2}},
      {"up the column", {3, 2}, KeyCode::Up, Cell{2, 2}},
      {"down from a short column: beside it, the first in reading order on a tie", {0, 1}, KeyCode::Down, Cell{1, 0}},
      {"nothing further right", {0, 4}, KeyCode::Right, std::nullopt},
      {"nothing above the top row", {0, 0}, KeyCode::Up, std::nullopt},
      {"nothing below the lowest tile", {3, 2}, KeyCode::Down, std::nullopt},
      {"not an arrow", {0, 0}, KeyCode::Enter, std::nullopt},
  };
  for (const Case& k : cases) {
    const auto got = shootmerge::NextTile(g, k.from, k.key);
    ASSERT_EQ(got.has_value(), k.to.has_value()) << k.name;
    if (got) {
      EXPECT_EQ(*got, *k.to) << k.name << ": got " << got->row << "," << got->column;
    }
  }
}

TEST(BoardKeysTest, TheChoiceStartsAtTheLowestTileOfTheAimedColumn) {
  shootmerge::Grid g;
  EXPECT_FALSE(shootmerge::FirstTile(g, 2).has_value()) << "an empty board";
  const auto values = sm_test::Values(kStacks);
  for (int i = 0; i < shootmerge::kCells; ++i)
    if (values[static_cast<size_t>(i)]) g.cells[static_cast<size_t>(i)] = {.id = i + 1, .value = values[static_cast<size_t>(i)]};
  EXPECT_EQ(shootmerge::FirstTile(g, 2), (Cell{3, 2}));
  EXPECT_EQ(shootmerge::FirstTile(g, 4), (Cell{1, 4}));
  EXPECT_EQ(shootmerge::FirstTile(g, 3), (Cell{0, 0})) << "an empty column: the first tile";
}

}  // namespace
