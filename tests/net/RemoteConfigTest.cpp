#include <gtest/gtest.h>

#include "NetFixture.h"

namespace {

using engine::analytics::RemoteConfigs;

class RemoteConfigTest : public NetFixture {
 protected:
  void Start(const std::string& extraConfig = "") {
    // The server's port is known only at run time, so the settings text is put together here.
    // extraConfig goes in before the closing brace and has to begin with a comma.
    ASSERT_TRUE(GameConfig::LoadFromJsonText(R"({"remoteConfigUrl": ")" + server.Url("/rc.json") + "\"" + extraConfig + "}"));
    GameConfig::DebugMode = true;
    MakeNetServices();
    Consent();
  }
};

TEST_F(RemoteConfigTest, UpdatesFollowTheParsingRules) {
  struct Case {
    // The rows depend on the order in which Update handles keys, which is not the map's sorted
    // order. A bad ShowMyAd leaves IntAdRate at 180 although IntAdRate sorts first; a bad
    // ShowUpdate still lets IntAdRate 60 and Version 2.0 through but stops UpdateTitle.
    std::map<std::string, std::string, std::less<>> values;
    int32_t intRate, bnrType;
    KV_AdServices::BnrAdType mapped;
    bool showMyAd;
    std::string version, title;
    int warnings;
  } cases[] = {
      {{}, 180, 0, KV_AdServices::BnrAdType::NotShowAfterClosed, false, "", "", 0},
      {{{"IntAdRate", "abc"}}, 180, 0, KV_AdServices::BnrAdType::NotShowAfterClosed, false, "", "", 1},
      {{{"IntAdRate", " 90 "}}, 90, 0, KV_AdServices::BnrAdType::NotShowAfterClosed, false, "", "", 0},
      {{{"BnrAdType", "5"}}, 180, 5, KV_AdServices::BnrAdType::NotShowAfterClosed, false, "", "", 0},
      {{{"BnrAdType", "2"}}, 180, 2, KV_AdServices::BnrAdType::ShowAfterNewRequest, false, "", "", 0},
      {{{"BnrAdType", "1"}}, 180, 1, KV_AdServices::BnrAdType::ShowAfterCodeTime, false, "", "", 0},
      // A bad boolean ends the update at its key.
      {{{"ShowMyAd", "maybe"}, {"IntAdRate", "90"}}, 180, 0, KV_AdServices::BnrAdType::NotShowAfterClosed, false, "", "", 1},
      {{{"ShowUpdate", "x"}, {"Version", "2.0"}, {"UpdateTitle", "T"}, {"IntAdRate", "60"}}, 60, 0,
       KV_AdServices::BnrAdType::NotShowAfterClosed, false, "2.0", "", 1},
      {{{"ShowMyAd", " False "}, {"UpdateTitle", "New"}}, 180, 0, KV_AdServices::BnrAdType::NotShowAfterClosed, false, "",
       "New", 0},
  };
  Start();
  facade->InitSDK();
  for (auto& c : cases) {
    // An update leaves settings alone whose keys it lacks, so values from the row before would
    // carry over if they were not put back.
    GameConfig::IntAdRate = 180;
    GameConfig::BnrAdType = 0;
    GameConfig::Version.clear();
    GameConfig::UpdateTitle.clear();
    facade->curBnrAdType = KV_AdServices::BnrAdType::NotShowAfterClosed;
    const size_t before = logs.size();
    RemoteConfigs::Update(c.values);
    EXPECT_EQ(GameConfig::IntAdRate, c.intRate);
    EXPECT_EQ(GameConfig::BnrAdType, c.bnrType);
    EXPECT_EQ(facade->curBnrAdType, c.mapped);
    EXPECT_EQ(GameConfig::ShowMyAd, c.showMyAd);
    EXPECT_EQ(GameConfig::Version, c.version);
    EXPECT_EQ(GameConfig::UpdateTitle, c.title);
    int warnings = 0;
    for (size_t i = before; i < logs.size(); ++i) warnings += logs[i].first == engine::LogLevel::Warning;
    EXPECT_EQ(warnings, c.warnings);
  }
}

TEST_F(RemoteConfigTest, BadAnswersAreNoUpdateAndOneLine) {
  struct Case {
    const char* name;
    // The 500 answer is valid JSON, so only its status can reject it. So is the oversized one,
    // with 1,048,576 letters and 8 characters around them. The stalled one is held for 5 s while
    // Settle allows 8, so the client has to time out before the late answer comes.
    std::function<void(LoopbackServer&)> serve;
    const char* line;
  } cases[] = {
      {"not an object", [](LoopbackServer& s) { s.Serve("/rc.json", R"(["IntAdRate","90"])", "application/json"); },
       "the answer is not a JSON object"},
      {"garbage", [](LoopbackServer& s) { s.Serve("/rc.json", "<html>oops", "text/html"); }, "not valid JSON"},
      {"server error", [](LoopbackServer& s) { s.Serve("/rc.json", "{}", "application/json", 500); }, "HTTP status 500"},
      {"stall", [](LoopbackServer& s) { s.Stall("/rc.json"); }, "timed out"},
      {"oversized", [](LoopbackServer& s) { s.Serve("/rc.json", "{\"a\":\"" + std::string(1 << 20, 'x') + "\"}"); },
       "larger than"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackServer local;
    c.serve(local);
    GameConfig::ResetToDefaults();
    ASSERT_TRUE(GameConfig::LoadFromJsonText(R"({"remoteConfigUrl": ")" + local.Url("/rc.json") + "\"}"));
    // The old world goes first, as it holds plain pointers to the HTTP client and data files that
    // MakeWorldParts replaces.
    world.reset();
    engine::Messages::Reset();
    world = std::make_unique<engine::World>();
    world->platform.device = &device;
    MakeWorldParts();
    MakeNetServices();
    Consent();
    logs.clear();
    facade->InitSDK();
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(RemoteConfigs::IsReady());
    EXPECT_EQ(GameConfig::IntAdRate, 180);
    EXPECT_EQ(CountLogs("remote configuration not updated"), 1);
    EXPECT_EQ(CountLogs(c.line), 1);
    world.reset();
  }
}

TEST_F(RemoteConfigTest, TwoBroadcastsSubscribeOnceAndFetchTheFeedsOnce) {
  server.Serve("/rc.json", R"({"ShowMyAd":"TRUE","IntAdRate":"90","IconAdConfigUrl":")" + server.Url("/icons.txt") +
                               R"(","VideoAdConfigUrl":")" + server.Url("/videos.txt") + "\"}");
  server.Serve("/icons.txt", "1\tx\tx\tx\tx\tx\tx");
  server.Serve("/videos.txt", "1\tx\tx\tx\tx\tx\tx");
  Start();
  facade->InitSDK();
  facade->InitSDK();  // the ad SDK is not up yet: a second broadcast
  // Settle needs three idle frames in a row, which lets the feed requests that follow the
  // configuration answer begin before it returns.
  ASSERT_TRUE(Settle());
  EXPECT_EQ(GameConfig::IntAdRate, 90);
  EXPECT_TRUE(GameConfig::ShowMyAd);
  EXPECT_EQ(server.Hits("/rc.json"), 1);
  EXPECT_EQ(server.Hits("/icons.txt"), 1);
  EXPECT_EQ(server.Hits("/videos.txt"), 1);
  EXPECT_EQ(CountLogs("(GameAnalyticsSDK)=>GameAnalytics RemoteConfigsUpdate"), 1);
}

TEST_F(RemoteConfigTest, JsonBooleansAndNumbersSwitchAsTheirTextWould) {
  server.Serve("/rc.json", R"({"ShowMyAd":true,"IntAdRate":90,"BnrAdType":2,"IconAdConfigUrl":")" +
                               server.Url("/icons.txt") + R"(","VideoAdConfigUrl":")" + server.Url("/videos.txt") + "\"}");
  server.Serve("/icons.txt", "1\tx\tx\tx\tx\tx\tx");
  server.Serve("/videos.txt", "1\tx\tx\tx\tx\tx\tx");
  Start();
  facade->InitSDK();
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(GameConfig::ShowMyAd);
  EXPECT_EQ(GameConfig::IntAdRate, 90);
  EXPECT_EQ(facade->curBnrAdType, KV_AdServices::BnrAdType::ShowAfterNewRequest);
  EXPECT_EQ(server.Hits("/icons.txt"), 1);
  EXPECT_EQ(server.Hits("/videos.txt"), 1);
  EXPECT_EQ(CountLogs("ignored"), 0);
}

TEST_F(RemoteConfigTest, RefetchedEveryRefreshInterval) {
  server.Serve("/rc.json", R"({"IntAdRate":"90"})");
  Start(R"(, "remoteConfigRefreshSeconds": 10)");
  facade->InitSDK();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(server.Hits("/rc.json"), 1);
  Run(9);
  EXPECT_EQ(server.Hits("/rc.json"), 1);
  // The 9 s before stay short of the 10 s interval; 1.5 s more make 10.5 and pass it.
  Run(1.5);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(server.Hits("/rc.json"), 2);
}

TEST_F(RemoteConfigTest, NothingIsFetchedWithoutConsent) {
  server.Serve("/rc.json", R"({"IntAdRate":"90"})");
  // Start is not used here because it gives consent.
  ASSERT_TRUE(GameConfig::LoadFromJsonText(R"({"remoteConfigUrl": ")" + server.Url("/rc.json") + "\"}"));
  MakeNetServices();
  facade->InitSDK();
  ASSERT_TRUE(Settle(2));
  EXPECT_EQ(server.Hits("/rc.json"), 0);
}

}  // namespace
