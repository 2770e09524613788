// Pictures of the screen in its typical states, drawn headless: written to $PP_SHOTS_DIR (else
// the test temp folder) as mines_<state>.png for a person to look at, and read back to check
// that each cell shows its state (cells in one state look alike, cells in different ones not).
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>

#include "MinesFixture.h"
#include "../LooksSupport.h"
#include "backends/sdl/Screenshot.h"
#include "engine/Assets.h"

namespace mines_test {
namespace {

class MinesLooksTest : public MinesFixture {
 protected:
  void SetUp() override {
    MinesFixture::SetUp();
    world->SetScreenSize(720, 1280);
    screen_test::UseEnglishTexts();
    out = screen_test::ShotsDir();
  }
  void TearDown() override {
    engine::Localization::Reset();
    MinesFixture::TearDown();
  }
  void Shot(const std::string& name) {
    const std::string path = (std::filesystem::path(out) / ("mines_" + name + ".png")).string();
    std::string error;
    ASSERT_TRUE(backends::sdl::SaveScreenshotPng(*world, path, &error)) << error;
    ReadBack(path);
  }
  // The last picture, as 0xRRGGBB pixels.
  void ReadBack(const std::string& path) {
    int n = 0;
    unsigned char* img = stbi_load(path.c_str(), &shotW, &shotH, &n, 3);
    ASSERT_TRUE(img) << stbi_failure_reason();
    pixels.assign(static_cast<size_t>(shotW) * static_cast<size_t>(shotH), 0);
    for (size_t i = 0; i < pixels.size(); ++i)
      pixels[i] = uint32_t{img[3 * i]} << 16 | uint32_t{img[3 * i + 1]} << 8 | img[3 * i + 2];
    stbi_image_free(img);
  }
  // The mean colour of the middle of cell (r, c) in the last picture (screen y grows upward);
  // nothing when the cell lies outside it (scrolled away).
  std::optional<std::array<double, 3>> MeanOf(int r, int c) const {
    engine::Node* n = cell(r, c)->node();
    const engine::Vec2 lo = world->WorldToScreen(n->LocalToWorldPoint(n->RectMin() * 0.6f + n->RectMax() * 0.4f));
    const engine::Vec2 hi = world->WorldToScreen(n->LocalToWorldPoint(n->RectMin() * 0.4f + n->RectMax() * 0.6f));
    const int x0 = static_cast<int>(std::min(lo.x, hi.x)), x1 = static_cast<int>(std::max(lo.x, hi.x));
    const int y0 = shotH - 1 - static_cast<int>(std::max(lo.y, hi.y)), y1 = shotH - 1 - static_cast<int>(std::min(lo.y, hi.y));
    if (x0 < 0 || y0 < 0 || x1 >= shotW || y1 >= shotH) return std::nullopt;
    std::array<double, 3> sum{};
    int count = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x, ++count) {
        const uint32_t p = pixels[static_cast<size_t>(y * shotW + x)];
        sum[0] += (p >> 16) & 0xFF, sum[1] += (p >> 8) & 0xFF, sum[2] += p & 0xFF;
      }
    for (double& v : sum) v /= count;
    return sum;
  }
  static double Distance(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return std::max({std::fabs(a[0] - b[0]), std::fabs(a[1] - b[1]), std::fabs(a[2] - b[2])});
  }
  // Every cell on screen in one of the listed states looks like the others in that state
  // (the middle's mean colour within a few levels), and the states look clearly different.
  void ExpectCellsShowTheirStates(std::initializer_list<MineState> states, const char* shot) {
    constexpr double kSame = 6, kDifferent = 20;
    std::map<MineState, std::array<double, 3>> look;
    const auto sh = board()->shape();
    for (int r = 1; r <= sh.rowSize; ++r)
      for (int c = 1; c <= sh.columnSize; ++c) {
        const MineState st = state(r, c);
        if (std::find(states.begin(), states.end(), st) == states.end()) continue;
        const auto mean = MeanOf(r, c);
        if (!mean) continue;
        auto [it, first] = look.emplace(st, *mean);
        if (!first) {
          EXPECT_LE(Distance(*mean, it->second), kSame) << shot << ": cell " << r << "," << c << " state " << static_cast<int>(st);
        }
      }
    for (MineState st : states) EXPECT_TRUE(look.count(st)) << shot << ": no cell on screen in state " << static_cast<int>(st);
    for (auto a = look.begin(); a != look.end(); ++a)
      for (auto b = std::next(a); b != look.end(); ++b)
        EXPECT_GT(Distance(a->second, b->second), kDifferent)
            << shot << ": states " << static_cast<int>(a->first) << " and " << static_cast<int>(b->first);
  }
  // Opens a spread of cells: the first touch plus a few flags and a question mark.
  void PlayALittle(int r, int c) {
    cell(r, c)->OnClick();
    RunFloods();
    const auto mines = Mines();
    for (size_t k = 0; k < mines.size() && k < 3; ++k) FlagTap(mines[k].row, mines[k].column);
    auto q = FindCell([&](int rr, int cc) { return state(rr, cc) == MineState::Covered && !at(rr, cc).hasMine; });
    if (q) FlagTap(q->row, q->column), FlagTap(q->row, q->column);
    Run(0.5);
  }
  void Fresh(int mode) {
    engine::PlayerPrefs::Store().DeleteAll();
    Open(mode);
  }
  std::string out;
  std::vector<uint32_t> pixels;
  int shotW = 0, shotH = 0;
};

TEST_F(MinesLooksTest, EachSizeWonLostAndTheDialogs) {
  Fresh(1);
  Shot("easy_new");
  ExpectCellsShowTheirStates({MineState::Covered}, "easy_new");
  PlayALittle(5, 5);
  Shot("easy_playing");
  ExpectCellsShowTheirStates({MineState::Covered, MineState::Empty, MineState::Flagged, MineState::Question}, "easy_playing");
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
  ExpectCellsShowTheirStates({MineState::Covered, MineState::Empty, MineState::Exploded}, "lost_board");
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
