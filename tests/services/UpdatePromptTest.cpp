#include <gtest/gtest.h>

#include <filesystem>

#include "../hub/HubFixture.h"
#include "engine/analytics/RemoteConfigs.h"
#include "services/GameConfig.h"
#include "services/KV_UpdateServices.h"

namespace {

namespace fs = std::filesystem;

// The hub on screen, the running version set; announcements go through the remote
// configuration's handler as they do in play.
class UpdatePromptTest : public hub_test::HubFixture {
 protected:
  void SetUp() override {
    HubFixture::SetUp();
    engine::analytics::RemoteConfigs::Reset();
    GameConfig::ResetToDefaults();
    std::string tmpl = (fs::temp_directory_path() / "pp-update-XXXXXX").string();
    dataDir = mkdtemp(tmpl.data());
    Start("1.9");
  }
  void TearDown() override {
    HubFixture::TearDown();
    engine::analytics::RemoteConfigs::Reset();
    GameConfig::ResetToDefaults();
    fs::remove_all(dataDir);
  }
  void Start(const std::string& version, bool toHub = true) {
    if (host) {
      host.reset();
      engine::analytics::RemoteConfigs::Reset();
      HubFixture::SetUp();
    }
    host->setup().temporaryDataDir = false;
    host->setup().dataDir = dataDir;
    device->appVersion = version;
    if (toHub) LaunchToHub();
    else Launch();
  }
  void Announce(const std::string& version, bool show = true, bool force = false, const std::string& title = "New version",
                const std::string& tips = "Faster boards", double run = 0.5) {
    engine::analytics::RemoteConfigs::Update({{"Version", version},
                                             {"ShowUpdate", show ? "true" : "false"},
                                             {"ForceUpdate", force ? "true" : "false"},
                                             {"UpdateTitle", title},
                                             {"UpdateTips", tips}});
    RunFor(run);
  }
  bool Dialog() { return Active("UpdateUi/panel"); }
  bool Forced() { return Active("UpdateUi/panel/quitBtn") && !Active("UpdateUi/panel/laterBtn"); }
  std::string dataDir;
};

// An announced version that is equal or unreadable doesn't prompt. An older one forces the update
// even with ForceUpdate off, and "1.2" counts as older than "1.2.0" because a missing component
// ranks lower.
TEST_F(UpdatePromptTest, WhichAnnouncementsPrompt) {
  struct Case {
    const char* running;
    const char* announced;
    bool show, force;
    bool dialog, forced;
  } cases[] = {
      {"1.9", "1.9", true, false, false, false},     // equal
      {"1.9", "2.0", true, false, true, false},      // newer: later and cancel
      {"1.9", "2.0", false, false, false, false},    // switched off
      {"1.2", "1.0", true, false, true, true},       // older: forced
      {"1.2.0", "1.2", true, false, true, true},     // differs as text, not newer: forced
      {"1.9", "2.x", true, false, false, false},     // not a version number
      {"1.9", "", true, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.running) + " <- " + c.announced);
    // Emptying the folder keeps one row's saved state out of the next.
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    Start(c.running);
    Announce(c.announced, c.show, c.force);
    EXPECT_EQ(Dialog(), c.dialog);
    if (c.dialog) {
      EXPECT_EQ(Forced(), c.forced);
      EXPECT_EQ(TextOf("UpdateUi/panel/updateTitle"), "New version");
    }
  }
}

// An announcement without words of its own: the prompt says it in the player's language.
TEST_F(UpdatePromptTest, WithoutTheAnnouncementsWordsThePromptUsesTheTable) {
  struct Case {
    const char* language;
    const char* title;
    const char* tips;
    const char* expectedTitle;
    const char* expectedTips;
  } cases[] = {
      {"German", "", "", "Neue Version verfügbar",
       "Eine neue Version des Spiels ist da. Aktualisiere jetzt, um die neuesten Verbesserungen zu erhalten."},
      {"Japanese", "", "", "新しいバージョンがあります",
       "ゲームの新しいバージョンが公開されました。今すぐアップデートして最新の改善をお楽しみください。"},
      {"Persian", "", "Faster boards", "نسخه جدید در دسترس است", "Faster boards"},
      {"English", "", "", "New version available",
       "A new version of the game is available. Update now to get the latest improvements."},
      {"German", "Version 2", "Schneller", "Version 2", "Schneller"},  // the announcement's own words win
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " / " + c.title);
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    Start("1.9");
    ASSERT_TRUE(engine::Localization::Table("Localization").SetLanguage(c.language));
    Announce("2.0", true, false, c.title, c.tips);
    ASSERT_TRUE(Dialog());
    EXPECT_EQ(TextOf("UpdateUi/panel/updateTitle"), c.expectedTitle);
    EXPECT_EQ(TextOf("UpdateUi/panel/updateTips"), c.expectedTips);
  }
}

TEST_F(UpdatePromptTest, LaterOncePerLaunchCancelSilencesTheVersion) {
  Announce("2.0");
  ASSERT_TRUE(Dialog());
  Tap("UpdateUi/panel/laterBtn");
  RunFor(1);
  EXPECT_FALSE(Dialog());
  Announce("2.0");
  EXPECT_FALSE(Dialog());  // once per launch
  Start("1.9");
  Announce("2.0");
  ASSERT_TRUE(Dialog());  // a new launch asks again
  Tap("UpdateUi/panel/cancelBtn");
  RunFor(1);
  // The cancel is stored under the running version, 1.9, not under the announced 2.0. That is why
  // it also holds for a forced announcement, and why running 2.0 asks again.
  EXPECT_EQ(engine::SaveFile::Store().GetMap("UPDATE_DIC_VALUE", {}), (engine::BoolMap{{"1.9", false}}));
  Start("1.9");
  Announce("2.0");
  EXPECT_FALSE(Dialog());
  Announce("2.0", true, true);  // newer and forced: the cancel still holds
  EXPECT_FALSE(Dialog());
  Start("2.0");  // another version installed: asked again
  Announce("2.1");
  EXPECT_TRUE(Dialog());
}

TEST_F(UpdatePromptTest, AnAnnouncementDuringLoadingPromptsWhenTheHubOpensOncePerLaunch) {
  struct Case {
    bool show;
    bool dialog;
  } cases[] = {{false, false}, {true, true}};  // the last launch goes on below
  for (const auto& c : cases) {
    SCOPED_TRACE(c.show);
    Start("1.9", false);
    Frames(1);
    ASSERT_NE(w().sceneName(), "Home");
    Announce("2.0", c.show, false, "New version", "Faster boards", 0);
    Frames(1);
    EXPECT_FALSE(Dialog());
    ASSERT_GT(FramesUntilScene("Home"), 0);
    Frames(2);
    EXPECT_EQ(Dialog(), c.dialog);
  }
  RunFor(0.5);  // the dialog's pop-in
  Tap("UpdateUi/panel/laterBtn");
  RunFor(1);
  EXPECT_FALSE(Dialog());
  // Once per launch: neither the next announcement nor the hub opening again asks twice.
  Announce("2.0");
  EXPECT_FALSE(Dialog());
  w().LoadScene("Home");
  RunFor(0.5);
  EXPECT_FALSE(Dialog());
}

// An older announced version gives the forced dialog. Tapping update opens the store address and
// closes the dialog, yet the same announcement brings it back in the same launch.
TEST_F(UpdatePromptTest, UpdateOpensTheStoreAndForcedQuitLeaves) {
  Start("1.2");
  Announce("1.0");
  ASSERT_TRUE(Forced());
  Tap("UpdateUi/panel/updateBtn");
  EXPECT_FALSE(Dialog());
  EXPECT_EQ(device->openedUrls.back(), GameConfig::StoreUrl());
  Announce("1.0");
  ASSERT_TRUE(Forced());  // forced ignores the once-per-launch rule
  Tap("UpdateUi/panel/quitBtn");
  EXPECT_TRUE(device->quitCalled);
  EXPECT_TRUE(w().quitRequested);
}

}  // namespace
