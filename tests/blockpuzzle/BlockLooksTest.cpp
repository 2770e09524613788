// Pictures of the block puzzle in its typical states, drawn headless, for a person to look at:
// written to $PP_SHOTS_DIR (else the test temp folder) as block_<size>_<state>.png.
#include <cstdlib>
#include <filesystem>

#include "BlockFixture.h"
#include "../LooksSupport.h"
#include "backends/sdl/Screenshot.h"

namespace block_test {
namespace {

class BlockLooksTest : public BlockFixture, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    BlockFixture::SetUp();
    world->SetScreenSize(1080, GetParam());
    screen_test::UseEnglishTexts();
    out = screen_test::ShotsDir();
  }
  void TearDown() override {
    engine::Localization::Reset();
    BlockFixture::TearDown();
  }
  void Shot(const std::string& name) {
    const std::string path =
        (std::filesystem::path(out) / ("block_" + std::to_string(GetParam()) + "_" + name + ".png")).string();
    std::string error;
    ASSERT_TRUE(backends::sdl::SaveScreenshotPng(*world, path, &error)) << error;
    EXPECT_GT(std::filesystem::file_size(path), 10000u) << path;
  }
  std::string out;
};

TEST_P(BlockLooksTest, ModesDragPreviewGreyPieceClearAndDialog) {
  Open({"XXX/X../X..", "XX/XX", "XXXXX", "X"});
  Shot("modes");
  Classic();
  std::vector<std::string> rows(9, ".........");
  rows[8] = "####.####";
  rows[7] = "##.######";
  rows[6] = "#.#.#.#.#";
  Fill(rows);
  Slot(0, 0);
  Slot(1, 2);
  Slot(2, 3);
  // Lift the corner and hold it over the top-left of the board: its preview shows there.
  BlockBtn* corner = board()->newBtn1();
  const engine::Vec2 press = world->WorldToScreen(corner->node()->WorldPosition());
  world->QueuePointer({engine::RawPointer::Kind::Down, 0, press});
  Frames(8);
  world->QueuePointer({engine::RawPointer::Kind::Move, 0, press + engine::Vec2{0, 24}});
  Frames(1);
  const engine::Vec2 cell = corner->childrenBlock.front()->node()->WorldPosition();
  const engine::Vec2 to = press + engine::Vec2{0, 24} +
                          world->WorldToScreen(board()->blockBG[1][1]->node()->WorldPosition() - cell);
  for (int i = 1; i <= 8; ++i) {
    world->QueuePointer({engine::RawPointer::Kind::Move, 0, press + (to - press) * (i / 8.f)});
    Frames(1);
  }
  EXPECT_TRUE(board()->blockBG[1][1]->shadow->node()->activeSelf());
  EXPECT_TRUE(board()->blockBG[3][1]->shadow->node()->activeSelf());
  EXPECT_TRUE(board()->blockBG[1][3]->shadow->node()->activeSelf());
  EXPECT_FALSE(board()->blockBG[2][2]->shadow->node()->activeSelf());
  EXPECT_FLOAT_EQ(corner->node()->localScale.x, 1.0f);
  Shot("drag");
  world->QueuePointer({engine::RawPointer::Kind::Up, 0, to});
  Frames(2);
  EXPECT_FALSE(board()->blockBG[1][1]->shadow->node()->activeSelf());
  // The single fills row 8: its cells fly to the score.
  ASSERT_EQ(Place(3, 8, 4), "");
  Run(0.45);
  Shot("clearing");
  Run(3);
  // Leave no 2x2 room: the square in slot 3 greys.
  board()->blockBtnPerfabs.push_back(blockpuzzle::PieceTable::Parse("sq,5,XX/XX\n").shapes.at(0));
  Slot(2, static_cast<int>(board()->blockBtnPerfabs.size()) - 1);
  Fill({"#.#.#.#.#", "", "#.#.#.#.#", "", "#.#.#.#.#", "", "#.#.#.#.#", "", "#.#.#.#.#"});
  EXPECT_TRUE(board()->newBtn3()->disabledLook());
  Shot("grey");
  board()->GameOver();
  Run(0.6);
  Shot("gameover");
}

INSTANTIATE_TEST_SUITE_P(Phones, BlockLooksTest, ::testing::Values(1920, 2400));

}  // namespace
}  // namespace block_test
