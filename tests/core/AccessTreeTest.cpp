#include "core/AccessTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../hub/HubFixture.h"
#include "engine/KeyFocus.h"
#include "games/minesweeper/BtnMapControl.h"
#include "games/minesweeper/UIcontrol.h"

namespace {

using hub_test::HubFixture;
using screenreader::Snapshot;

class AccessTreeTest : public HubFixture {
 protected:
  screenreader::Reader reader;

  Snapshot Read() { return reader.Read(w()); }

  static const screenreader::Button* Named(const Snapshot& s, const std::string& name) {
    auto it = std::find_if(s.buttons.begin(), s.buttons.end(), [&](const auto& b) { return b.name == name; });
    return it == s.buttons.end() ? nullptr : &*it;
  }
  static std::vector<std::string> Names(const Snapshot& s) {
    std::vector<std::string> out;
    for (const auto& b : s.buttons) out.push_back(b.name);
    return out;
  }
  // Where the node is on the screen, in pixels from the top-left.
  screenreader::Box ScreenBox(const engine::Node& n) {
    const engine::Vec2 a = w().WorldToScreen(n.LocalToWorldPoint(n.RectMin()));
    const engine::Vec2 b = w().WorldToScreen(n.LocalToWorldPoint(n.RectMax()));
    return {std::min(a.x, b.x), w().screenSize().y - std::max(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
  }
  void ExpectBoxOf(const screenreader::Box& got, const engine::Node& n) {
    const screenreader::Box want = ScreenBox(n);
    EXPECT_NEAR(got.x, want.x, 0.5f) << n.name;
    EXPECT_NEAR(got.y, want.y, 0.5f) << n.name;
    EXPECT_NEAR(got.w, want.w, 0.5f) << n.name;
    EXPECT_NEAR(got.h, want.h, 0.5f) << n.name;
  }
  void Press(engine::NodeId id) {
    ASSERT_TRUE(w().QueuePress(id));
    Frames(2);
  }
};

TEST_F(AccessTreeTest, TheHubReadsAsItsButtonsInReadingOrderWithTheirIconsNamed) {
  LaunchToHub();
  const Snapshot s = Read();
  EXPECT_FALSE(s.dialog);
  EXPECT_EQ(s.grid.rows, 0) << "no board on the hub";
  EXPECT_EQ(s.announce, "") << "nothing has changed at the first read";
  EXPECT_EQ(Names(s), (std::vector<std::string>{"Get diamonds", "Rate the game", "Share", "Settings", "Minesweeper",
                                                "Block Puzzle", "Wood 2048", "Shoot Merge", "Number Riddle"}));
  for (const auto& b : s.buttons) {
    const engine::Node* n = w().FindById(b.id);
    ASSERT_NE(n, nullptr) << b.name;
    ExpectBoxOf(b.box, *n);
  }
  EXPECT_EQ(w().FindById(Named(s, "Settings")->id), Find("settingBtn"));
  EXPECT_EQ(s.focus, 0u) << "no ring before a key";
  const std::string json = s.Json();
  EXPECT_NE(json.find("{\"dialog\":null,\"buttons\":[{\"id\":" + std::to_string(s.buttons[0].id) + ",\"name\":\"Get diamonds\""),
            std::string::npos)
      << json;
  EXPECT_NE(json.find(",\"grid\":null,\"announce\":\"\",\"focus\":0}"), std::string::npos) << json;

  // The ring's button, for the page's focus to follow.
  w().QueueKey(*engine::ParseKeyName("tab"));
  w().QueueKey(*engine::ParseKeyName("tab"));
  Frames(1);
  const Snapshot t = Read();
  EXPECT_EQ(t.focus, t.buttons[1].id);
  EXPECT_NE(t.Json().find(",\"focus\":" + std::to_string(t.buttons[1].id) + "}"), std::string::npos);
}

// The score said when it changes, not when its screen shows it.
TEST_F(AccessTreeTest, TheLiveSentenceSaysAChangedScoreNotOneThatCameIntoView) {
  Launch();
  EXPECT_EQ(Read().announce, "") << "the loading screen";
  ASSERT_GT(FramesUntilScene("Home"), 0);
  Frames(2);
  EXPECT_EQ(Read().announce, "") << "the hub's diamonds came into view";
  Tap("wood2048Btn");
  ASSERT_GT(FramesUntilScene("Wood2048"), 0);
  RunFor(1);
  EXPECT_EQ(Read().announce, "") << "the score came into view";
  // Swipes round the four ways until something merges.
  const engine::Vec2 c = w().screenSize() * 0.5f;
  const engine::Vec2 ways[] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
  std::string said, score = TextOf("scoreText");
  for (int i = 0; i < 60 && score == "0"; ++i) {
    const engine::Vec2 d = ways[i % 4] * 200.f;
    w().QueuePointer({engine::RawPointer::Kind::Down, 0, c - d});
    Frames(1);
    for (int k = 1; k <= 6; ++k) {
      w().QueuePointer({engine::RawPointer::Kind::Move, 0, c - d + d * (k / 3.f)});
      Frames(1);
    }
    w().QueuePointer({engine::RawPointer::Kind::Up, 0, c + d});
    RunFor(1);
    score = TextOf("scoreText");
    said += Read().announce;
  }
  ASSERT_NE(score, "0") << "no merge in 60 swipes";
  EXPECT_EQ(said, "Score " + score);
}

TEST_F(AccessTreeTest, TheSettingsDialogHoldsOnlyItsButtonsAndSaysItsTitleOnce) {
  LaunchToHub();
  Read();
  Tap("settingBtn");
  RunFor(0.5);
  Snapshot s = Read();
  EXPECT_TRUE(s.dialog);
  EXPECT_EQ(s.dialogTitle, "Settings");
  EXPECT_EQ(s.announce, "Settings");
  ASSERT_NE(Named(s, "Sound: on"), nullptr) << ::testing::PrintToString(Names(s));
  ASSERT_NE(Named(s, "Vibration: on"), nullptr);
  EXPECT_EQ(Named(s, "Minesweeper"), nullptr) << "the hub under the dialog is out of reach";
  EXPECT_EQ(Names(s).front(), "Close");
  EXPECT_GT(s.dialogBox.w, 0);
  EXPECT_TRUE(std::all_of(s.buttons.begin(), s.buttons.end(), [&](const auto& b) {
    return b.box.y + b.box.h / 2 >= s.dialogBox.y && b.box.y + b.box.h / 2 <= s.dialogBox.y + s.dialogBox.h;
  })) << "every button of the settings lies on its panel";
  EXPECT_EQ(Read().announce, "") << "said once";

  Press(Named(s, "Sound: on")->id);
  RunFor(0.2);
  s = Read();
  EXPECT_NE(Named(s, "Sound: off"), nullptr) << ::testing::PrintToString(Names(s));
  EXPECT_EQ(GameData::soundVolume, 0) << "the mirror's press is the switch's tap";

  // Another language: every name in it.
  Press(Named(s, "Русский")->id);
  RunFor(0.5);
  s = Read();
  EXPECT_EQ(s.dialogTitle, engine::Localization::Text("Home.Settings"));
  EXPECT_NE(s.dialogTitle, "Settings");
  EXPECT_NE(Named(s, engine::Localization::Text("A11y.Close")), nullptr) << ::testing::PrintToString(Names(s));
  EXPECT_EQ(Named(s, "Close"), nullptr);
}

TEST_F(AccessTreeTest, TheMinesweeperBoardIsAGridOfItsCellsWhichPressAsTaps) {
  LaunchToHub();
  Tap("minesweeperBtn");
  RunFor(0.5);
  Snapshot s = Read();
  EXPECT_TRUE(s.dialog);
  EXPECT_EQ(s.dialogTitle, "Minesweeper");
  ASSERT_NE(Named(s, "Easy"), nullptr);
  Press(Named(s, "Easy")->id);
  ASSERT_GT(FramesUntilScene("MinesLevel"), 0);
  RunFor(0.5);
  s = Read();
  EXPECT_FALSE(s.dialog);
  ASSERT_EQ(s.grid.rows, 9);
  ASSERT_EQ(s.grid.cols, 9);
  EXPECT_EQ(s.grid.name, "Minesweeper");
  ASSERT_EQ(s.grid.cells.size(), 81u);
  ASSERT_EQ(s.grid.cellIds.size(), 81u);
  auto* ui = Find("MinesCanvas")->GetComponent<UIcontrol>();
  BtnMapControl* board = ui->gameControlScript;
  ExpectBoxOf(s.grid.box, *Find("BoardView"));
  for (int r = 1; r <= 9; ++r)
    for (int c = 1; c <= 9; ++c) {
      const size_t i = static_cast<size_t>((r - 1) * 9 + (c - 1));
      const engine::Node* cell = Find("MineBlockBtn_" + std::to_string(r) + "_" + std::to_string(c));
      ASSERT_NE(cell, nullptr);
      EXPECT_EQ(s.grid.cellIds[i], cell->id()) << r << "," << c;
      EXPECT_EQ(s.grid.cells[i], "covered");
    }
  for (const auto& b : s.buttons)
    EXPECT_EQ(std::count(s.grid.cellIds.begin(), s.grid.cellIds.end(), b.id), 0) << b.name << " is a cell read twice";
  EXPECT_NE(Named(s, "Back"), nullptr);
  EXPECT_NE(Named(s, "Hint"), nullptr);

  Press(s.grid.cellIds[4 * 9 + 4]);
  RunFor(2);
  s = Read();
  int opened = 0;
  for (int r = 1; r <= 9; ++r)
    for (int c = 1; c <= 9; ++c) {
      const auto& cell = board->btnMap(r, c);
      const std::string& word = s.grid.cells[static_cast<size_t>((r - 1) * 9 + (c - 1))];
      switch (cell.mineState) {
        case mines::MineState::Number: EXPECT_EQ(word, std::to_string(cell.aroundMineNum)) << r << "," << c; ++opened; break;
        case mines::MineState::Empty: EXPECT_EQ(word, "empty") << r << "," << c; ++opened; break;
        case mines::MineState::Covered: EXPECT_EQ(word, "covered") << r << "," << c; break;
        default: ADD_FAILURE() << "state " << static_cast<int>(cell.mineState) << " at " << r << "," << c;
      }
    }
  EXPECT_GT(opened, 0) << "the press on the cell opened it";
  EXPECT_NE(board->btnMap(5, 5).mineState, mines::MineState::Covered);
}

}  // namespace
