#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/KeyFocus.h"
#include "engine/Presentation.h"
#include "engine/World.h"

using namespace engine;

namespace {
constexpr float kDt = 1.f / 60;

struct Board : Component, IKeyHandler {
  std::vector<std::string> keys;
  bool OnKey(const KeyEvent& k) override {
    if (!k.IsArrow() && k.code != KeyCode::Enter) return false;
    keys.push_back(KeyName(k));
    return true;
  }
};

// Three buttons in a row near the top, one below them, a board in the middle; a dialog with
// two buttons can open over everything.
struct Screen {
  World w;
  std::vector<std::string> clicks;
  Board* board;
  Node* dialog;
  Screen() {
    Node* bg = w.CreateNode("bg");
    bg->size = w.canvasSize();
    bg->AddComponent<Image>();
    AddButton(bg, "c", {300, 700});
    AddButton(bg, "a", {-300, 700});
    AddButton(bg, "b", {0, 705});
    AddButton(bg, "d", {0, 400});
    Node* boardNode = w.CreateNode("board", bg);
    boardNode->size = {600, 600};
    boardNode->localPosition = {0, -300, 0};
    boardNode->AddComponent<Image>();
    board = boardNode->AddComponent<Board>();
    dialog = w.CreateNode("dialog");
    dialog->sortingOrder = 10;
    dialog->size = w.canvasSize();
    dialog->AddComponent<Image>();  // the dim takes every touch under it
    AddButton(dialog, "yes", {200, 0});
    AddButton(dialog, "no", {-200, 0});
    dialog->SetActive(false);
  }
  void AddButton(Node* parent, const std::string& name, Vec2 at) {
    Node* n = w.CreateNode(name, parent);
    n->size = {200, 120};
    n->localPosition = {at.x, at.y, 0};
    n->AddComponent<Image>();
    n->AddComponent<Button>()->onClick.Subscribe([this, name] { clicks.push_back(name); });
  }
  void Key(const std::string& name) {
    w.QueueKey(*ParseKeyName(name));
    w.Step(kDt);
    w.Step(kDt);  // a pressed button's release comes a frame after its press
  }
  std::string Focused() {
    Button* b = w.keyFocus().Focused(w);
    return b ? b->node()->name : "-";
  }
  std::vector<std::string> Order() {
    std::vector<std::string> out;
    for (Button* b : KeyFocus::Reachable(w, w.keyFocus().rightToLeft)) out.push_back(b->node()->name);
    return out;
  }
};

TEST(KeyFocusTest, TabWalksTheButtonsAFingerCouldPressInReadingOrder) {
  Screen s;
  EXPECT_EQ(s.Focused(), "-");
  EXPECT_EQ(s.Order(), (std::vector<std::string>{"a", "b", "c", "d"}));
  s.Key("tab");
  EXPECT_EQ(s.Focused(), "a");
  s.Key("tab");
  s.Key("tab");
  s.Key("tab");
  EXPECT_EQ(s.Focused(), "d");
  s.Key("tab");
  EXPECT_EQ(s.Focused(), "a") << "wraps round";
  s.Key("shift+tab");
  EXPECT_EQ(s.Focused(), "d");

  s.w.keyFocus().rightToLeft = true;
  EXPECT_EQ(s.Order(), (std::vector<std::string>{"c", "b", "a", "d"})) << "rows mirrored, not the rows' order";

  s.dialog->SetActive(true);
  s.w.keyFocus().rightToLeft = false;
  EXPECT_EQ(s.Order(), (std::vector<std::string>{"no", "yes"})) << "only the dialog's buttons are under a finger";
  EXPECT_EQ(s.Focused(), "-") << "a button covered by the dialog loses the ring";
  s.Key("tab");
  EXPECT_EQ(s.Focused(), "no");
}

TEST(KeyFocusTest, EnterAndSpacePressTheFocusedButtonAsATapWould) {
  Screen s;
  s.Key("enter");
  EXPECT_TRUE(s.clicks.empty());
  EXPECT_EQ(s.board->keys, (std::vector<std::string>{"enter"})) << "with no ring, Enter goes to the board";
  s.Key("tab");
  s.Key("tab");
  s.Key("enter");
  s.Key("tab");
  s.Key("space");
  EXPECT_EQ(s.clicks, (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(s.board->keys.size(), 1u);
  EXPECT_TRUE(s.w.keyFocus().shown()) << "a press by key keeps the ring";

  // A finger hides the ring, and Enter then reaches the board again.
  const Vec2 p = s.w.WorldToScreen(s.w.canvasSize() * 0.5f + Vec2{0, -300});
  s.w.QueuePointer({RawPointer::Kind::Down, 0, p});
  s.w.QueuePointer({RawPointer::Kind::Up, 0, p});
  s.w.Step(kDt);
  s.w.Step(kDt);
  EXPECT_FALSE(s.w.keyFocus().shown());
  s.Key("enter");
  EXPECT_EQ(s.board->keys.size(), 2u);
}

TEST(KeyFocusTest, KeysReachTheTopmostHandlerAFingerCouldReach) {
  Screen s;
  s.Key("left");
  s.Key("shift+up");
  EXPECT_EQ(s.board->keys, (std::vector<std::string>{"left", "shift+up"}));
  s.Key("tab");
  s.Key("down");
  EXPECT_FALSE(s.w.keyFocus().shown()) << "a key the board uses hides the ring";

  s.dialog->SetActive(true);
  s.Key("right");
  EXPECT_EQ(s.board->keys.size(), 3u) << "the board under the dialog gets nothing";
  s.Key("tab");
  s.Key("right");
  EXPECT_EQ(s.Focused(), "yes") << "an arrow nobody takes moves the ring";
  s.Key("back");
  EXPECT_TRUE(s.clicks.empty());
}

// The page's mirror of a button: its press is the press a focused button gets, and its focus
// is the ring; both only for a button a finger could press now.
TEST(KeyFocusTest, AButtonPressedOrFocusedByIdActsOnlyWhereAFingerCould) {
  Screen s;
  Node* b = s.w.FindPath("b");
  Node* yes = s.w.FindPath("yes", false);
  ASSERT_NE(b, nullptr);
  ASSERT_NE(yes, nullptr);
  EXPECT_TRUE(s.w.QueuePress(b->id()));
  s.w.Step(kDt);
  s.w.Step(kDt);
  EXPECT_EQ(s.clicks, (std::vector<std::string>{"b"}));
  EXPECT_FALSE(s.w.QueuePress(yes->id())) << "a button of a closed dialog";
  EXPECT_FALSE(s.w.QueuePress(987654)) << "no such node";
  EXPECT_FALSE(s.w.QueuePress(s.board->node()->id())) << "not a button";

  EXPECT_TRUE(s.w.keyFocus().Focus(s.w, *b));
  EXPECT_EQ(s.Focused(), "b");
  s.Key("tab");
  EXPECT_EQ(s.Focused(), "c") << "Tab goes on from the focused button";

  s.dialog->SetActive(true);
  EXPECT_FALSE(s.w.QueuePress(b->id())) << "covered by the dialog";
  EXPECT_FALSE(s.w.keyFocus().Focus(s.w, *b));
  s.w.Step(kDt);
  s.w.Step(kDt);
  EXPECT_EQ(s.clicks, (std::vector<std::string>{"b"}));
  EXPECT_TRUE(s.w.keyFocus().Focus(s.w, *yes));
  EXPECT_TRUE(s.w.QueuePress(yes->id()));
  s.w.Step(kDt);
  s.w.Step(kDt);
  EXPECT_EQ(s.clicks, (std::vector<std::string>{"b", "yes"}));
  EXPECT_TRUE(s.w.keyFocus().shown()) << "the mirror's press keeps the ring, as a key's does";
}

TEST(KeyFocusTest, KeyNamesReadAndPrintBack) {
  for (const char* name : {"left", "right", "up", "down", "tab", "shift+tab", "enter", "space", "back", "f", "1", "shift+w"})
    EXPECT_EQ(KeyName(*ParseKeyName(name)), name);
  EXPECT_EQ(ParseKeyName("escape")->code, KeyCode::Back);
  for (const char* bad : {"", "F", "shift+", "ctrl+a", "tabs", "!"}) EXPECT_FALSE(ParseKeyName(bad)) << bad;
}

}  // namespace
