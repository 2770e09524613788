// Pictures of the screen in its typical states, drawn headless, for a person to look at:
// written to $PP_SHOTS_DIR (else the test temp folder) as mines_<state>.png.
#include <cstdlib>
#include <filesystem>

#include "MinesFixture.h"
#include "backends/sdl/Screenshot.h"
#include "engine/Assets.h"

namespace mines_test {
namespace {

class MinesLooksTest : public MinesFixture {
 protected:
  void SetUp() override {
    MinesFixture::SetUp();
    world->SetScreenSize(720, 1280);
    // The real texts, as a player reads them.
    app::BindNativeAssets();
    if (auto csv = engine::Assets::ReadText("Localization.csv")) {
      auto& table = engine::Localization::Table("Localization");
      table.LoadCsv(*csv);
      table.SetLanguage("English");
    }
    const char* dir = std::getenv("PP_SHOTS_DIR");
    out = dir ? dir : ::testing::TempDir();
  }
  void TearDown() override {
    engine::Localization::Reset();
    MinesFixture::TearDown();
  }
  void Shot(const std::string& name) {
    const std::string path = (std::filesystem::path(out) / ("mines_" + name + ".png")).string();
    std::string error;
    ASSERT_TRUE(backends::sdl::SaveScreenshotPng(*world, path, &error)) << error;
    EXPECT_GT(std::filesystem::file_size(path), 10000u) << path;
  }
  // Opens a spread of cells: the first touch plus a few flags and a question mark.
  void PlayALittle(int r, int c) {
    cell(r, c)->OnClick();
    RunFloods();
    const auto mines = Mines();
    for (size_t k = 0; k < mines.size() && k < 3; ++k) FlagTap(mines[k].row, mines[k].column);
    auto q = FindCell([&](int rr, int cc) { return state(rr, cc) == MineState::Covered && !cell(rr, cc)->hasMine; });
    if (q) FlagTap(q->row, q->column), FlagTap(q->row, q->column);
    Run(0.5);
  }
  void Fresh(int mode) {
    engine::PlayerPrefs::Store().DeleteAll();
    Open(mode);
  }
  std::string out;
};

TEST_F(MinesLooksTest, EachSizeWonLostAndTheDialogs) {
  Fresh(1);
  Shot("easy_new");
  PlayALittle(5, 5);
  Shot("easy_playing");
  Tap("tipsBtn");
  Run(0.3);
  Shot("hint_flying");

  Fresh(2);
  PlayALittle(8, 8);
  Shot("medium_playing");

  Fresh(3);
  PlayALittle(15, 8);
  Shot("hard_full");
  Tap("scaleBtn");
  Run(0.6);
  Shot("hard_zoomed");

  Fresh(1);
  FirstTouch(5, 5);
  for (const Cell& m : Mines()) FlagTap(m.row, m.column);
  Run(0.4);
  Shot("won");

  Fresh(1);
  FirstTouch(3, 3);
  const Cell m = Mines().back();
  cell(m.row, m.column)->OnClick();
  Run(0.5);
  Shot("lost_board");
  Run(1);
  Shot("lost_dialog");

  Fresh(2);
  FirstTouch(8, 8);
  Relaunch();
  world->SetScreenSize(720, 1280);
  Open(2);
  Run(0.4);
  Shot("continue");

  engine::PlayerPrefs::SetInt("mineTipsNum", 0);
  Open(1);
  Tap("tipsBtn");
  Run(0.4);
  Tap("videoAddTipsBtn");
  Run(0.1);
  Shot("video_offer");

  // A tall phone: the board keeps its place between the bars.
  world->SetScreenSize(540, 1170);
  Fresh(3);
  PlayALittle(15, 8);
  Shot("hard_tall_phone");
}

}  // namespace
}  // namespace mines_test
