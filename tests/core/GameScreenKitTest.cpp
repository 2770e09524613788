// The game screens' shared switches and ways out, on a bare world with nodes of their own.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/GameData.h"
#include "core/GameScreenKit.h"
#include "core/Keys.h"
#include "core/SceneNames.h"
#include "engine/Store.h"
#include "engine/World.h"

namespace {

constexpr float kDt = 1.f / 60;

std::vector<std::string>* gLog = nullptr;
void LoggedSound() {
  if (gLog) gLog->push_back("sound");
}

// Stands a scene in under a name for one test and gives the real one back after it.
class SceneStandIn {
 public:
  explicit SceneStandIn(std::string name) : name_(std::move(name)) {
    if (const engine::SceneBuilder* b = engine::Scenes::Find(name_)) real_ = *b;
    engine::Scenes::Register(name_, [n = name_](engine::World& w) { w.CreateNode("StandIn." + n); });
  }
  ~SceneStandIn() {
    if (real_) engine::Scenes::Register(name_, *real_);
  }

 private:
  std::string name_;
  std::optional<engine::SceneBuilder> real_;
};

class GameScreenKitTest : public ::testing::Test {
 protected:
  std::unique_ptr<engine::IPrefsStore> store = engine::MakeMemoryPrefsStore();
  engine::World w;
  engine::IPrefsStore* before = nullptr;
  std::vector<std::string> log;

  void SetUp() override {
    GameData::ResetToDefaults();
    before = &engine::PlayerPrefs::Store();
    engine::PlayerPrefs::Bind(store.get());
    gLog = &log;
  }
  void TearDown() override {
    gLog = nullptr;
    engine::PlayerPrefs::Bind(before);
    GameData::ResetToDefaults();
  }
  engine::Button* MakeButton(const char* name) { return w.CreateNode(name)->AddComponent<engine::Button>(); }
  engine::Node* MakeNode(const char* name) { return w.CreateNode(name); }
};

// ---------------------------------------------------------------- switches

TEST_F(GameScreenKitTest, SwitchesShowTheStoredStateAtBindAndFlipOnEachClick) {
  struct Case {
    int32_t sound, shake;
  };
  for (const Case c : {Case{1, 1}, Case{0, 1}, Case{1, 0}, Case{0, 0}}) {
    SCOPED_TRACE(testing::Message() << "sound " << c.sound << ", shake " << c.shake);
    GameData::soundVolume = c.sound;
    GameData::shakeValue = c.shake;
    engine::Button* soundBtn = MakeButton("soundBtn");
    engine::Button* shakeBtn = MakeButton("shakeBtn");
    engine::Node *on = MakeNode("on"), *off = MakeNode("off"), *shakeOff = MakeNode("shakeOff");
    screenkit::Switches switches;
    switches.Bind(soundBtn, on, off, shakeBtn, shakeOff);
    EXPECT_EQ(on->activeSelf(), c.sound != 0);
    EXPECT_EQ(off->activeSelf(), c.sound == 0);
    EXPECT_EQ(shakeOff->activeSelf(), c.shake == 0);

    soundBtn->onClick.Invoke();
    EXPECT_EQ(GameData::soundVolume, c.sound == 0 ? 1 : 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Keys::soundVolume, -1), GameData::soundVolume);
    EXPECT_EQ(on->activeSelf(), c.sound == 0);
    EXPECT_EQ(off->activeSelf(), c.sound != 0);
    EXPECT_EQ(GameData::shakeValue, c.shake) << "the sound switch leaves vibration alone";

    shakeBtn->onClick.Invoke();
    EXPECT_EQ(GameData::shakeValue, c.shake == 0 ? 1 : 0);
    EXPECT_EQ(shakeOff->activeSelf(), c.shake != 0);
    EXPECT_EQ(GameData::soundVolume, c.sound == 0 ? 1 : 0) << "the vibration switch leaves sound alone";

    soundBtn->onClick.Invoke();
    shakeBtn->onClick.Invoke();
    EXPECT_EQ(GameData::soundVolume, c.sound);
    EXPECT_EQ(GameData::shakeValue, c.shake);
    EXPECT_EQ(on->activeSelf(), c.sound != 0);
    EXPECT_EQ(shakeOff->activeSelf(), c.shake == 0);
  }
}

TEST_F(GameScreenKitTest, SwitchesTellThePressBeforeTheSettingFlipsAndShowAgainOnAsk) {
  engine::Button* soundBtn = MakeButton("soundBtn");
  engine::Button* shakeBtn = MakeButton("shakeBtn");
  engine::Node *on = MakeNode("on"), *off = MakeNode("off"), *shakeOff = MakeNode("shakeOff");
  std::vector<std::pair<engine::Button*, int32_t>> pressed;  // the button, and the setting it found
  screenkit::Switches switches;
  switches.Bind(soundBtn, on, off, shakeBtn, shakeOff, [&](engine::Button* b) {
    pressed.emplace_back(b, b == soundBtn ? GameData::soundVolume : GameData::shakeValue);
  });
  soundBtn->onClick.Invoke();
  shakeBtn->onClick.Invoke();
  ASSERT_EQ(pressed.size(), 2u);
  EXPECT_EQ(pressed[0], std::make_pair(soundBtn, int32_t{1}));
  EXPECT_EQ(pressed[1], std::make_pair(shakeBtn, int32_t{1}));

  // Changed elsewhere (another screen's copy of the switches): Show reads the settings anew.
  GameData::soundVolume = 1;
  GameData::shakeValue = 1;
  switches.Show();
  EXPECT_TRUE(on->activeSelf());
  EXPECT_FALSE(off->activeSelf());
  EXPECT_FALSE(shakeOff->activeSelf());
}

TEST_F(GameScreenKitTest, AFlipShowsOnEveryBoundSetAndAGoneSetIsLeftAlone) {
  // The hub's switches and the riddle board's copy of them, on screen one after the other.
  engine::Button *hubSound = MakeButton("hubSound"), *hubShake = MakeButton("hubShake");
  engine::Node *hubOn = MakeNode("hubOn"), *hubOff = MakeNode("hubOff"), *hubShakeOff = MakeNode("hubShakeOff");
  engine::Button *copySound = MakeButton("copySound"), *copyShake = MakeButton("copyShake");
  engine::Node *copyOff = MakeNode("copyOff"), *copyShakeOff = MakeNode("copyShakeOff");
  screenkit::Switches hub;
  hub.Bind(hubSound, hubOn, hubOff, hubShake, hubShakeOff);
  {
    screenkit::Switches copy;
    copy.Bind(copySound, nullptr, copyOff, copyShake, copyShakeOff);
    copySound->onClick.Invoke();
    copyShake->onClick.Invoke();
    EXPECT_FALSE(hubOn->activeSelf());
    EXPECT_TRUE(hubOff->activeSelf());
    EXPECT_TRUE(hubShakeOff->activeSelf());
    hubSound->onClick.Invoke();
    EXPECT_FALSE(copyOff->activeSelf());
    EXPECT_TRUE(copyShakeOff->activeSelf());
  }
  // The copy's screen is gone (its nodes with it): a flip on the hub touches only the hub's.
  copyOff->Destroy();
  w.Step(kDt);
  hubShake->onClick.Invoke();
  EXPECT_FALSE(hubShakeOff->activeSelf());
  EXPECT_TRUE(hubOn->activeSelf());
}

TEST_F(GameScreenKitTest, SwitchesWithoutSomeNodesStillFlipTheirSetting) {
  // The riddle's board has no "sound on" picture of its own; a screen may lack a switch.
  engine::Button* soundBtn = MakeButton("soundBtn");
  engine::Node* off = MakeNode("off");
  screenkit::Switches switches;
  switches.Bind(soundBtn, nullptr, off, nullptr, nullptr);
  EXPECT_FALSE(off->activeSelf());
  soundBtn->onClick.Invoke();
  EXPECT_EQ(GameData::soundVolume, 0);
  EXPECT_TRUE(off->activeSelf());
}

// ---------------------------------------------------------------- ways out

TEST_F(GameScreenKitTest, EachWayOutRunsItsStepThenTheSoundThenOpensItsScene) {
  const std::string game = "KitTestGame";
  SceneStandIn home(scenes::kHome), own(game);
  struct Case {
    const char* button;
    const char* scene;
    const char* step;
  };
  for (const Case c : {Case{"backBtn", scenes::kHome, "leaving"}, Case{"modeBackBtn", scenes::kHome, "leaving"},
                       Case{"menuBtn", scenes::kHome, "toMenu"}, Case{"replayBtn", "KitTestGame", "replaying"}}) {
    SCOPED_TRACE(c.button);
    w.LoadSceneImmediate(game);
    log.clear();
    engine::Button* back = MakeButton("backBtn");
    engine::Button* modeBack = MakeButton("modeBackBtn");
    engine::Button* menu = MakeButton("menuBtn");
    engine::Button* replay = MakeButton("replayBtn");
    screenkit::BindWaysOut(w, {.back = {back, modeBack},
                               .menu = menu,
                               .replay = replay,
                               .scene = "KitTestGame",
                               .leaving = [this] { log.push_back("leaving"); },
                               .toMenu = [this] { log.push_back("toMenu"); },
                               .replaying = [this] { log.push_back("replaying"); },
                               .sound = LoggedSound});
    engine::Button* clicked = w.FindPath(c.button)->GetComponent<engine::Button>();
    clicked->onClick.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{c.step, "sound"}));
    w.Step(kDt);
    EXPECT_EQ(w.sceneName(), c.scene);
    EXPECT_NE(w.FindPath("StandIn." + std::string(c.scene)), nullptr);
    EXPECT_EQ(w.FindPath(c.button), nullptr) << "the screen left is gone";
  }
}

TEST_F(GameScreenKitTest, WaysOutWithoutStepsOrSceneAndMissingButtons) {
  SceneStandIn home(scenes::kHome);
  engine::Button* replay = MakeButton("replayBtn");
  engine::Button* menu = MakeButton("menuBtn");
  // No Replay scene: Replay is left unbound. No step: the scene opens all the same.
  screenkit::BindWaysOut(w, {.back = {nullptr}, .menu = menu, .replay = replay, .sound = LoggedSound});
  replay->onClick.Invoke();
  EXPECT_TRUE(log.empty());
  w.Step(kDt);
  EXPECT_NE(w.sceneName(), scenes::kHome);
  menu->onClick.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"sound"}));
  w.Step(kDt);
  EXPECT_EQ(w.sceneName(), scenes::kHome);
}

}  // namespace
