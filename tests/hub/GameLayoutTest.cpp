// The shoot-merge, Minesweeper and Number Riddle screens and the hub on every shape, read from their nodes'
// rectangles on the screen (pixels, y downward, as dump-tree prints them): the board inside
// the safe area and above the banner, no bar or label over it, a large board when held
// sideways, every dialog inside the room; and a rotation lays them out again within a frame,
// both ways.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../ui/LayoutCheck.h"
#include "HubFixture.h"
#include "core/HowToPlay.h"
#include "ui/ScreenFit.h"

namespace {

// The shared box, here in pixels from the top-left corner.
using layout_check::Box;

struct Shape {
  int w, h, top;
  int left = 0, right = 0;  // a phone held sideways with its notch on that side
};

class GameLayoutTest : public hub_test::HubFixture, public ::testing::WithParamInterface<Shape> {
 protected:
  // The node's rectangle on the screen.
  Box ScreenBox(const engine::Node& n) {
    const engine::Vec2 a = n.RectMin(), b = n.RectMax();
    Box r{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    for (engine::Vec2 c : {a, engine::Vec2{b.x, a.y}, b, engine::Vec2{a.x, b.y}}) {
      const engine::Vec2 p = w().WorldToScreen(n.LocalToWorldPoint(c));
      const engine::Vec2 down{p.x, w().screenSize().y - p.y};
      r = r.Union({down, down});
    }
    return r;
  }
  Box BoxOf(const std::string& path) {
    engine::Node* n = w().FindPath(path, false);
    EXPECT_NE(n, nullptr) << path;
    return n ? ScreenBox(*n) : Box{};
  }
  // A dialog panel with the ribbon title standing above it.
  Box PanelBox(const std::string& path) {
    engine::Node* n = w().FindPath(path, false);
    EXPECT_NE(n, nullptr) << path;
    if (!n) return {};
    Box b = ScreenBox(*n);
    if (engine::Node* t = n->Find("Title")) b = b.Union(ScreenBox(*t));
    return b;
  }
  // The screen less the notch's edge and the banner strip at the bottom.
  Box Room() {
    const engine::Vec2 s = w().screenSize();
    const auto parts = KV_Utility::NotchPartsNow(w());
    const float banner = s.x > s.y ? s.y / 5 : s.x / 4;
    return {{parts.left * s.x, parts.top * s.y}, {s.x - parts.right * s.x, s.y - banner}};
  }
  bool Wide() { return w().screenSize().x > w().screenSize().y; }

  // What stands beside the board: the active buttons under `root` outside the board's own
  // node, and the named labels and panels.
  std::map<std::string, Box> Beside(const std::string& root, const std::string& board, std::vector<std::string> named) {
    std::map<std::string, Box> out;
    std::function<void(const engine::Node&)> walk = [&](const engine::Node& n) {
      if (!n.activeInHierarchy() || n.name == board || n.name.ends_with("ModeUI")) return;
      if (n.GetComponent<engine::Button>()) out[n.name] = ScreenBox(n);
      for (const auto& c : n.children()) walk(*c);
    };
    if (engine::Node* r = w().FindPath(root, false)) walk(*r);
    for (const auto& name : named) out[name] = BoxOf(name);
    return out;
  }

  // The board's checks on the shape now; `what` names the screen in the messages.
  void CheckBoard(const std::string& what, const Box& board, const std::map<std::string, Box>& beside) {
    const Box room = Room();
    EXPECT_TRUE(board.Inside(room)) << what << ": board " << board.Text() << " leaves the room " << room.Text();
    // Bars may reach under the banner's edge, never into the notch's strip or off the screen.
    const Box across{{room.min.x, 0}, {room.max.x, w().screenSize().y}};
    for (const auto& [name, b] : beside) {
      EXPECT_FALSE(b.Overlaps(board)) << what << ": " << name << " " << b.Text() << " over the board " << board.Text();
      EXPECT_TRUE(b.Inside(across)) << what << ": " << name << " " << b.Text() << " leaves the safe area " << across.Text();
    }
    // The how-to-play button stands clear of everything else beside the board.
    const auto howTo = beside.find("howToPlayBtn");
    EXPECT_NE(howTo, beside.end()) << what << ": no how-to-play button";
    if (howTo != beside.end()) {
      for (const auto& [name, b] : beside) {
        EXPECT_TRUE(name == howTo->first || !b.Overlaps(howTo->second))
            << what << ": " << name << " " << b.Text() << " under the how-to-play button " << howTo->second.Text();
      }
    }
    if (Wide()) {
      EXPECT_GE(board.h(), 0.7f * w().screenSize().y) << what << ": the board is small held sideways";
    }
  }
  void CheckDialog(const std::string& path) {
    const Box b = PanelBox(path), room = Room();
    EXPECT_TRUE(b.Inside(room)) << path << " " << b.Text() << " leaves the room " << room.Text();
  }
  // The screen's how-to-play panel, opened for the check, stands in the room above the banner.
  void CheckHowTo(const std::string& root) {
    engine::Node* r = w().FindPath(root, false);
    auto* howTo = r ? r->GetComponentInChildren<HowToPlay>(true) : nullptr;
    ASSERT_NE(howTo, nullptr) << root;
    howTo->Open();
    CheckDialog("howToPlayUI/Panel");
    howTo->Close();
  }

  void Launch(const Shape& s) {
    w().SetScreenSize(s.w, s.h);
    w().SetSafeArea({.top = static_cast<float>(s.top), .left = static_cast<float>(s.left), .right = static_cast<float>(s.right)});
    OpenStores();
    engine::PlayerPrefs::SetInt("hasUnlockNumberRiddle88Easy", 1);
    ASSERT_TRUE(host->Launch());
    ASSERT_GT(FramesUntilScene("Home"), 0);
    RunFor(2);
  }
  void Turn() {
    const engine::Vec2 s = w().screenSize();
    w().SetScreenSize(static_cast<int>(s.y), static_cast<int>(s.x));
    Frames(1);
  }

  // ---- the shoot-merge screen
  Box ShootBoard() { return BoxOf("MapUI/BoardBG").Union(BoxOf("MapUI/LauncherPad")); }
  void CheckShootMerge() {
    const std::string what = "shoot merge " + std::to_string(static_cast<int>(w().screenSize().x));
    CheckBoard(what, ShootBoard(),
               Beside("ShootMergeCanvas", "MapUI", {"scoreText", "stepText", "ScoreRow/BestPanel", "ScoreRow/TimePanel", "MoneyPanel"}));
    for (const char* d : {"continueLastTimeUI/Panel", "shootMergeGameOverUI/Panel", "unlockNewNumUI/Panel"}) CheckDialog(d);
    CheckHowTo("ShootMergeCanvas");
  }
  std::map<std::string, Box> ShootBoxes() {
    std::map<std::string, Box> m;
    for (const char* n : {"MapUI", "backHomeBtn", "MoneyPanel", "videoAdd100MoneyBtn", "soundBtn", "scoreText",
                          "ScoreRow/TimePanel", "undoBtn", "exchangeBtn", "shootMergeGameOverUI/Panel"})
      m[n] = BoxOf(n);
    return m;
  }

  // ---- the riddle's screens, on the board of size n
  void CheckRiddleBoard(int n) {
    const std::string side = std::to_string(n), map = "map" + side + "x" + side + "Obj";
    const std::string what = "riddle " + side + "x" + side + " at " + std::to_string(static_cast<int>(w().screenSize().x));
    CheckBoard(what, BoxOf(side + "_" + side),
               Beside("numberRiddleMapUI", "numberRiddleLevelRoot",
                      {map + "/nowLevelText", map + "/nowStepText", "TimeBox", "TargetBox", "StepsBox"}));
    CheckDialog("PassPanel");
    CheckDialog("NumberRiddlePanel");
    CheckHowTo("numberRiddleMapUI");
  }
  std::map<std::string, Box> RiddleBoxes() {
    std::map<std::string, Box> m;
    for (const char* n : {"3_3", "map3x3Obj/nowLevelText", "numberRiddleBackHomeBtn", "levelHasMoneyCountText",
                          "TimeBox", "StepsBox", "diamondNextBtn", "videoNextBtn", "PassPanel", "NumberRiddlePanel",
                          "Easy88Btn", "resetLevelsBtn"})
      m[n] = BoxOf(n);
    return m;
  }
  void ExpectSame(const std::map<std::string, Box>& was, const std::map<std::string, Box>& now) {
    for (const auto& [name, b] : was) EXPECT_EQ(now.at(name).Text(), b.Text()) << name << " after turning back";
  }
};

TEST_P(GameLayoutTest, ShootMergeFitsAndTurnsWithinAFrame) {
  Launch(GetParam());
  Tap("shootMergeBtn");
  ASSERT_GT(FramesUntilScene("ShootMerge"), 0);
  RunFor(0.5);
  CheckShootMerge();
  const auto before = ShootBoxes();
  Turn();
  CheckShootMerge();
  Turn();
  ExpectSame(before, ShootBoxes());
  // Turned while the how-to-play is open: its dimming still covers the screen, its panel the room.
  auto* howTo = w().FindPath("ShootMergeCanvas")->GetComponentInChildren<HowToPlay>(true);
  howTo->Open();
  Turn();
  CheckDialog("howToPlayUI/Panel");
  const Box mask = BoxOf("howToPlayUI/Mask"), screen{{0, 0}, w().screenSize()};
  EXPECT_TRUE(screen.Inside(mask)) << "the dimming " << mask.Text() << " leaves part of the screen bright";
  howTo->Close();
}

TEST_P(GameLayoutTest, RiddleScreensFitAndTurnWithinAFrame) {
  Launch(GetParam());
  Tap("numberRiddleBtn");
  RunFor(0.5);
  Tap("Easy33Btn");
  RunFor(0.5);
  ASSERT_TRUE(Active("map3x3Obj"));
  CheckRiddleBoard(3);
  const auto before = RiddleBoxes();
  Turn();
  CheckRiddleBoard(3);
  Turn();
  ExpectSame(before, RiddleBoxes());
  // The largest board, in both orientations.
  Tap("numberRiddleBackHomeBtn");
  RunFor(0.5);
  Tap("numberRiddleBtn");
  RunFor(0.5);
  Tap("Easy88Btn");
  RunFor(0.5);
  ASSERT_TRUE(Active("map8x8Obj"));
  CheckRiddleBoard(8);
  Turn();
  CheckRiddleBoard(8);
}

TEST_P(GameLayoutTest, MinesweeperFitsAndTurnsWithinAFrame) {
  Launch(GetParam());
  Tap("minesweeperBtn");
  RunFor(0.5);
  Tap("easyBtn");
  ASSERT_GT(FramesUntilScene("MinesLevel"), 0);
  RunFor(0.5);
  auto check = [this] {
    const std::string what = "minesweeper at " + std::to_string(static_cast<int>(w().screenSize().x));
    CheckBoard(what, BoxOf("easyModeUI/BoardFrame"), Beside("MinesCanvas", "", {"TimePanel", "MinePanel", "scaleBtn"}));
    for (const char* d : {"ContinueUI/Panel", "gameOverUI/Panel", "videoAddTipsUI/Panel"}) CheckDialog(d);
    CheckHowTo("MinesCanvas");
  };
  auto boxes = [this] {
    std::map<std::string, Box> m;
    for (const char* n : {"easyModeUI/BoardFrame", "MineBlockBtn_9_9", "backBtn", "TimePanel", "tipsBtn", "gameOverUI/Panel"})
      m[n] = BoxOf(n);
    return m;
  };
  check();
  const auto before = boxes();
  Turn();
  check();
  Turn();
  ExpectSame(before, boxes());
}

// The hub's cards and dialogs stay in the room too (a tablet's banner is a quarter of its
// wider screen), upright and turned.
TEST_P(GameLayoutTest, HubCardsAndDialogsFitAndTurn) {
  Launch(GetParam());
  for (int turn = 0; turn < 2; ++turn, Turn()) {
    const Box room = Room();
    for (const char* card : {"minesweeperBtn", "blockPuzleBtn", "wood2048Btn", "shootMergeBtn", "numberRiddleBtn"}) {
      const Box b = BoxOf(card);
      EXPECT_TRUE(b.Inside(room)) << card << " " << b.Text() << " leaves the room " << room.Text();
    }
    for (const char* d : {"SettingPanel", "MinesweeperPanel", "QuitPanel", "NumberRiddlePanel", "PassPanel"}) CheckDialog(d);
    for (const char* b : {"MoneyBar", "rateBtn", "shareBtn", "settingBtn"}) {
      const Box bar = BoxOf(b);
      EXPECT_TRUE(bar.Inside(room)) << b << " " << bar.Text() << " leaves the room " << room.Text();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, GameLayoutTest,
                         ::testing::Values(Shape{1080, 1920, 0}, Shape{1080, 2340, 120}, Shape{1080, 2400, 0},
                                           Shape{1170, 2532, 141}, Shape{1536, 2048, 0}, Shape{1920, 1080, 0},
                                           Shape{2340, 1080, 0}, Shape{2340, 1080, 0, 140, 0}, Shape{2340, 1080, 0, 0, 140}),
                         [](const auto& info) {
                           const auto& p = info.param;
                           return std::to_string(p.w) + "x" + std::to_string(p.h) +
                                  (p.left ? "NotchLeft" : p.right ? "NotchRight" : "");
                         });

}  // namespace
