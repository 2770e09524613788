// Whole launches of the app on one data folder: what the first launch stores decides what the
// next one shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/AppHost.h"
#include "app/Options.h"
#include "app/Script.h"
#include "core/GameData.h"
#include "core/Keys.h"
#include "backends/headless/Doubles.h"
#include "engine/Presentation.h"
#include "engine/Store.h"
#include "backends/testads/TestAdNetwork.h"
#include "services/GameConfig.h"
#include "services/KV_Ads.h"

namespace {

namespace fs = std::filesystem;

class AdsRelaunchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "pp-ads-relaunch-XXXXXX").string();
    // mkdtemp writes the unique name over the X characters, so it needs the string's own buffer,
    // and dir is copied only afterwards.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code form reports a failed removal without throwing, so the resets below still
    // run.
    fs::remove_all(dir, ec);
    // Settings and game data are static and would otherwise leak into the next test of this
    // process.
    GameConfig::ResetToDefaults();
    GameData::ResetToDefaults();
  }
  // Runs one whole launch on the shared folder; a failing script prints its output with the check.
  int Script(const std::string& text) {
    app::Options o;
    o.dataDir = dir;
    std::ostringstream out, err;
    int code = app::RunScript(text, o, out, err);
    EXPECT_EQ(code, 0) << out.str() << err.str();
    return code;
  }
  std::string dir;
};

TEST_F(AdsRelaunchTest, TheConsentGivenAtTheFirstLaunchSkipsTheDialogAtTheNext) {
  Script("launch\nwait 1\nexpect-active acceptBtn true\ntap acceptBtn\nwait 1\nexpect-pref-int PassPrivacy 1\n");
  // Nothing but the folder links the two runs: the consent stored by the first must keep the
  // dialog away and let the game reach Home within 7 s.
  Script("launch\nwait 1\nexpect-active PrivacyUi false\nexpect-active acceptBtn false\nwait 6\nexpect-scene Home\n");
}

// One launch of the app as the platform starts it, on the test folder.
struct Launch {
  Launch(const std::string& dir, engine::DateTime start) {
    // A new process would start from defaults, so what the previous launch left in static data is
    // cleared first.
    GameConfig::ResetToDefaults();
    GameData::ResetToDefaults();
    // The settings file's form, with the ids the test network needs.
    EXPECT_TRUE(GameConfig::LoadFromJsonText(
        R"({"IntAdRate": 30, "adIds": {"appId": "a6650f1c2b3d4e", "appKey": "0123456789abcdef0123456789abcdef",
            "opnPlacementId": "opn", "homBnrPlacementId": "hom", "gamBnrPlacementId": "gam",
            "rwdPlacementId": "rwd", "intPlacementId": "int"}})"));
    host.SetDevice(std::make_unique<backends::headless::FakeDevice>());
    // The folder and clock are set before the stores open; the consent is written once they are
    // open and before Launch, so the ads can start without the dialog.
    host.setup().dataDir = dir;
    host.world().SetClockStart(start);
    host.OpenStores();
    engine::PlayerPrefs::SetInt(Keys::PassPrivacy, 1);
    EXPECT_TRUE(host.Launch());
  }
  void Run(double seconds) {
    // Adding 0.5 rounds to the nearest frame, so a product just under a whole number loses none:
    // 1.2 s gives 72 frames.
    for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) host.world().Step(1.f / 60);
  }
  testads::TestAdNetwork* Network() const {
    return KV_Ads::instance ? static_cast<testads::TestAdNetwork*>(KV_Ads::instance->network.get()) : nullptr;
  }
  app::AppHost host;
};

TEST_F(AdsRelaunchTest, AfterAnInterstitialClosesNoneForIntAdRateAcrossARelaunch) {
  const engine::DateTime start = engine::DateTime::FromCivil(2026, 1, 1, 10);
  // Declared outside the block because the first launch is torn down at its end, before the second
  // is built.
  engine::DateTime closedAt;
  {
    Launch first(dir, start);
    // As if an app-open ad had been shown long ago: interstitials are allowed.
    engine::SaveFile::Store().SetDateTime(Keys::INT_AD_CAN_SHOW_DATE_TIME, start);
    first.Run(27);  // the first interstitial loads 25 s after the start
    ASSERT_NE(first.Network(), nullptr);
    ASSERT_TRUE(first.Network()->IsInterstitialReady("int"));
    KV_AdServices::instance->ShowIntAd();
    first.Run(0.1);
    engine::Node* close = first.host.world().FindPath("AdFullScreen/adCloseBtn");
    ASSERT_NE(close, nullptr);
    // Invokes the button's handler directly, without going through the pointer path.
    close->GetComponent<engine::Button>()->onClick.Invoke();
    first.Run(0.1);
    closedAt = first.host.world().Now();
  }
  Launch second(dir, closedAt.AddSeconds(5));
  second.Run(1);
  ASSERT_TRUE(KV_Ads::instance && KV_Ads::instance->hasInitSDK);
  // The scheduled load would come only 25 s after the start. Asking now makes an interstitial
  // ready, so that the stored time alone can hold it back.
  KV_Ads::instance->LoadIntAd();
  second.Run(1.2);
  ASSERT_TRUE(second.Network()->IsInterstitialReady("int"));
  KV_AdServices::instance->ShowIntAd();
  // The relaunch is 5 s after the close, and 1, 1.2 and 0.1 s have run since: about 7 s, well
  // inside the rate of 30.
  second.Run(0.1);
  EXPECT_EQ(second.Network()->fullScreenView(), nullptr) << "7 s after the close";
  second.Run(24);
  KV_AdServices::instance->ShowIntAd();
  // Another 24.1 s bring the total to about 31 s, just past the rate.
  second.Run(0.1);
  EXPECT_NE(second.Network()->fullScreenView(), nullptr) << "31 s after the close";
}

}  // namespace
