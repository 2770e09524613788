/*
 * Exercises GameConfig, a store of static settings, from its built-in values through JSON loading
 * to the debug log that its DebugMode flag turns on. The tests write to the same static fields,
 * directly or through a load, and read them back, so they count on starting from the build
 * defaults. JSON arrives either as text handed to LoadFromJsonText or as config.json fetched
 * through the engine::Assets text reader. A test that installs a reader also sets it back to
 * nullptr once it is done.
 */
#include <fstream>
#include <sstream>

#include "engine/Assets.h"
#include "services/DebugSwitch.h"
#include "ServicesFixture.h"
#include "../support/RepoAssets.h"

namespace {

using KV_Utility::MyDebug;

class GameConfigTest : public ServicesFixture {};

TEST_F(GameConfigTest, BuildDefaults) {
  EXPECT_EQ(GameConfig::CurAccount, GameConfig::Account::TOLV);
  EXPECT_EQ(GameConfig::CurChannel, GameConfig::Channel::GooglePlay);
  EXPECT_FALSE(GameConfig::DebugMode);
  EXPECT_FALSE(GameConfig::ShowReview);
  EXPECT_TRUE(GameConfig::ShowShare);
  EXPECT_FALSE(GameConfig::UseTestId);
  EXPECT_FALSE(GameConfig::IsRecordImage);
  EXPECT_FALSE(GameConfig::IsRecordVideo);
  EXPECT_FALSE(GameConfig::ShowMyAd);
  EXPECT_EQ(GameConfig::IconAdConfigUrl, "");
  EXPECT_EQ(GameConfig::VideoAdConfigUrl, "");
  EXPECT_EQ(GameConfig::IntAdRate, 180);
  EXPECT_EQ(GameConfig::OpnAdRate, 300);
  EXPECT_EQ(GameConfig::BnrAdRate, 420);
  EXPECT_EQ(GameConfig::BnrAdType, 0);
  EXPECT_EQ(GameConfig::Version, "");
  EXPECT_FALSE(GameConfig::ShowUpdate);
  EXPECT_EQ(GameConfig::UpdateTitle, "");
  EXPECT_EQ(GameConfig::UpdateTips, "");
  EXPECT_FALSE(GameConfig::ForceUpdate);
  EXPECT_FALSE(GameConfig::IsCnVersion());
  EXPECT_EQ(GameConfig::StoreUrl(), "");  // addresses come only from the settings file
  // With no folder loaded the default address stays empty instead of turning into a bare file
  // name.
  EXPECT_EQ(GameConfig::GetDefaultIconAdConfigUrl(), "");
  // Reading the fields and addresses above must not have set off a load by itself.
  EXPECT_FALSE(GameConfig::loaded());
}

TEST_F(GameConfigTest, EnumValuesAndChannelNames) {
  using C = GameConfig::Channel;
  // The position in this array is the expected numeric value, so TapTap at index 4 must be 4. Keep
  // the entries in enum order, and raise the loop bound below when adding one.
  const std::pair<C, const char*> channels[] = {{C::GooglePlay, "GooglePlay"}, {C::AppStoreWD, "AppStoreWD"},
                                                {C::AppStoreCN, "AppStoreCN"}, {C::AppStoreTW, "AppStoreTW"},
                                                {C::TapTap, "TapTap"},         {C::HYKB, "HYKB"},
                                                {C::vivo, "vivo"}};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(static_cast<int>(channels[i].first), i);
    EXPECT_STREQ(GameConfig::ChannelName(channels[i].first), channels[i].second);
  }
  EXPECT_EQ(static_cast<int>(GameConfig::Account::PELK), 1);
  EXPECT_STREQ(GameConfig::AccountName(GameConfig::Account::PELK), "PELK");
}

TEST_F(GameConfigTest, ShippedSettingsFileLoadsThroughAssets) {
  // The reader has to be in place before LoadFromAssets, which gets its text through it.
  test_support::ReadAssetsFromRepo();
  ASSERT_TRUE(GameConfig::LoadFromAssets());
  engine::Assets::SetTextReader(nullptr);

  EXPECT_TRUE(GameConfig::loaded());
  EXPECT_FALSE(GameConfig::ShowReview);
  EXPECT_FALSE(GameConfig::DebugMode);
  EXPECT_EQ(GameConfig::IntAdRate, 180);
  EXPECT_EQ(GameConfig::ReviewUrl(), GameConfig::StoreUrl());
  // rfind with start 0 can match only at the very beginning, so this is a prefix test: 0 is a hit,
  // and an empty address gives npos and fails.
  EXPECT_EQ(GameConfig::StoreUrl().rfind("https://", 0), 0u);
  for (auto url : {GameConfig::PrivacyUrl(), GameConfig::TermsUrl(), GameConfig::ThirdUrl()})
    EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
  // Just the tail of the address is compared, which leaves the host free to change in the settings
  // file.
  EXPECT_NE(GameConfig::GetDefaultIconAdConfigUrl().find("config/GooglePlay/IconAdConfig.txt"), std::string::npos);
  EXPECT_NE(GameConfig::GetDefaultVideoAdConfigUrl().find("config/GooglePlay/VideoAdConfig.txt"), std::string::npos);
  const auto& ids = GameConfig::Ids();
  // Lengths alone are compared for the ids, so a mismatch prints numbers and not the ids
  // themselves.
  EXPECT_EQ(ids.appId.size(), 14u);
  EXPECT_EQ(ids.appKey.size(), 32u);
  for (auto* id : {&ids.opnPlacementId, &ids.homBnrPlacementId, &ids.gamBnrPlacementId, &ids.rwdPlacementId,
                   &ids.intPlacementId})
    EXPECT_EQ(id->size(), 14u);
  ASSERT_EQ(ids.otherNetworkUnitIds.size(), 5u);
  for (auto& id : ids.otherNetworkUnitIds) EXPECT_EQ(id.size(), 38u);
  EXPECT_EQ(ids.storeClientId.size(), 18u);
}

TEST_F(GameConfigTest, OverrideChangesOnlyTheKeysItCarries) {
  // Two loads in a row are merged. The second text has its own "urls" object without StoreUrl, yet
  // the StoreUrl of the first must survive, so merging works key by key inside nested objects too.
  ASSERT_TRUE(GameConfig::LoadFromJsonText(R"({"urls": {"StoreUrl": "https://store.example/a",
      "HouseAdConfigFolder": "https://cdn.example/config/GooglePlay/"}, "IntAdRate": 90})"));
  ASSERT_TRUE(GameConfig::LoadFromJsonText(R"({"ShowReview": true, "urls": {"PrivacyUrl": "https://p.example"}})"));
  EXPECT_TRUE(GameConfig::ShowReview);
  EXPECT_EQ(GameConfig::IntAdRate, 90);
  // Neither text names OpnAdRate, so it keeps the built-in 300, while IntAdRate keeps the 90 of
  // the first load.
  EXPECT_EQ(GameConfig::OpnAdRate, 300);
  EXPECT_EQ(GameConfig::StoreUrl(), "https://store.example/a");
  EXPECT_EQ(GameConfig::PrivacyUrl(), "https://p.example");
  // The default addresses are the loaded folder plus a fixed file name; the folder brings its own
  // closing slash.
  EXPECT_EQ(GameConfig::GetDefaultIconAdConfigUrl(), "https://cdn.example/config/GooglePlay/IconAdConfig.txt");
  EXPECT_EQ(GameConfig::GetDefaultVideoAdConfigUrl(), "https://cdn.example/config/GooglePlay/VideoAdConfig.txt");
}

TEST_F(GameConfigTest, OverrideWinsWhateverTheOrderAndTheFileIsReadOnce) {
  int reads = 0;
  // The reader answers for config.json alone and counts just those reads. It holds a reference to
  // the local counter, so it must be taken out before the test returns.
  engine::Assets::SetTextReader([&reads](std::string_view path) -> std::optional<std::string> {
    if (path != "config.json") return std::nullopt;
    ++reads;
    return R"({"ShowReview": false, "IntAdRate": 200, "urls": {"StoreUrl": "https://file.example"}})";
  });
  ASSERT_TRUE(GameConfig::LoadFromJsonText(R"({"ShowReview": true})"));  // --config, read first
  // The file is read after the override but must not undo it: ShowReview stays true although the
  // file says false, while IntAdRate, which the override lacks, takes the file's 200.
  GameConfig::EnsureLoaded();
  EXPECT_TRUE(GameConfig::ShowReview);
  EXPECT_EQ(GameConfig::IntAdRate, 200);
  EXPECT_EQ(GameConfig::StoreUrl(), "https://file.example");

  // A second EnsureLoaded that applied the file again would turn this 60 back into 200.
  GameConfig::IntAdRate = 60;  // the remote configuration at run time
  GameConfig::EnsureLoaded();
  EXPECT_EQ(GameConfig::IntAdRate, 60);
  EXPECT_EQ(reads, 1);
  engine::Assets::SetTextReader(nullptr);
}

TEST_F(GameConfigTest, BadSettingsChangeNothingAndNeverQuoteAValue) {
  // Puts a known key in place first, so the loop can check both that a refused text leaves it
  // alone and that no error message repeats it.
  ASSERT_TRUE(GameConfig::LoadFromJsonText(R"({"adIds": {"appKey": "k0k1k2k3k4k5k6k7k8k9kakbkckdkekf"}})"));
  struct Case {
    const char* text;
    const char* errorPart;
  };
  // Several texts carry a valid ShowReview before the bad part. Loading must be all or nothing: in
  // the first case ShowReview stays false and IntAdRate stays 180, although the first key alone
  // would have been fine.
  const Case cases[] = {
      {R"({"ShowReview": true, "IntAdRate": "fast"})", "\"IntAdRate\" must be a whole number"},
      {R"({"ShowReview": true, "IntAdRate": 1.5})", "\"IntAdRate\" must be a whole number"},
      {R"({"ShowReview": "yes"})", "\"ShowReview\" must be true or false"},
      {R"({"ShowReview": true, "adIds": {"appKey": 12}})", "\"appKey\" must be a text"},
      {R"({"ShowReview": true, "urls": "https://x"})", "\"urls\" must be an object"},
      {R"({"CurAccount": "NOPE"})", "\"CurAccount\" must be"},
      {R"({"ShowReview": true,})", "expected a key"},
      {R"({"ShowReview": true} extra)", "trailing characters"},
      {R"(["ShowReview"])", "one JSON object"},
      {R"({"a": "unterminated)", "unterminated string"},
      {"", "unexpected end"},
  };
  // Nothing is reset between cases, so a value that slipped in from one text would also fail the
  // cases after it.
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(GameConfig::LoadFromJsonText(c.text, &error)) << c.text;
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.text << " -> " << error;
    EXPECT_EQ(error.find("k0k1k2"), std::string::npos);
    EXPECT_FALSE(GameConfig::ShowReview) << c.text;
    EXPECT_EQ(GameConfig::IntAdRate, 180) << c.text;
    EXPECT_EQ(GameConfig::Ids().appKey, "k0k8j7l0j2p9q0t7z5m4conidvahdrap") << c.text;
  }
}

TEST_F(GameConfigTest, JsonTextsWithEscapesAndUnicode) {
  EXPECT_FALSE(GameConfig::LoadFromJsonText(R"({"Version": "9", "IconAdConfigUrl": null})"));  // null is no text
  // Version was valid and came before the null, but the refusal covers the whole text.
  EXPECT_EQ(GameConfig::Version, "");
  ASSERT_TRUE(GameConfig::LoadFromJsonText(
      "{\"UpdateTitle\": \"A \\\"new\\\" version\\n\\u00e9\\ud83d\\ude00\", \"UpdateTips\": \"\xE6\x96\xB0\", "
      "\"BnrAdType\": -2, \"Version\": \"1.2.3\", \"unknownKey\": [1, {\"x\": null}]}"));
  EXPECT_EQ(GameConfig::UpdateTitle, "A \"new\" version\n\xC3\xA9\xF0\x9F\x98\x80");
  EXPECT_EQ(GameConfig::UpdateTips, "\xE6\x96\xB0");
  EXPECT_EQ(GameConfig::BnrAdType, -2);
  EXPECT_EQ(GameConfig::Version, "1.2.3");
}

TEST_F(GameConfigTest, DebugSwitchCopiesItsSettings) {
  auto* n = world->CreateNode("DebugSwitch");
  // The switch's own defaults are both true, and they reach GameConfig without a frame being run.
  n->AddComponent<DebugSwitch>();
  EXPECT_TRUE(GameConfig::DebugMode);
  EXPECT_TRUE(GameConfig::UseTestId);
  // The setup function changes debugMode before the switch copies its settings, so false arrives
  // in GameConfig. useTestId is left at its default and stays true.
  world->Instantiate({"Off", [](engine::Node& node) {
                        auto* s = node.AddComponent<DebugSwitch>();
                        s->debugMode = false;
                      }});
  EXPECT_FALSE(GameConfig::DebugMode);
  EXPECT_TRUE(GameConfig::UseTestId);
}

TEST_F(GameConfigTest, DebugLogPrefixCountAndSilence) {
  // While DebugMode is off a message is neither written nor counted, so the first visible line
  // below still gets number 0.
  MyDebug::Log("(TopOnAds)=>MsgInitSDK()");
  EXPECT_EQ(MyDebug::count(), 0);
  EXPECT_TRUE(logs.empty());

  GameConfig::DebugMode = true;
  MyDebug::Log("(TopOnAds)=>MsgInitSDK()");
  MyDebug::LogError("(TopOnAds)=>initFail(): no fill");
  MyDebug::Log("third");
  GameConfig::DebugMode = false;
  MyDebug::LogError("silent");
  // Log and LogError share one counter, and the prefix shows its value before the increment: 0, 1,
  // 2 for three lines. The silent fourth call leaves it at 3.
  EXPECT_EQ(MyDebug::count(), 3);
  ASSERT_EQ(logs.size(), 3u);
  EXPECT_EQ(logs[0], std::make_pair(engine::LogLevel::Info, std::string("vexo===>0(TopOnAds)=>MsgInitSDK()")));
  EXPECT_EQ(logs[1], std::make_pair(engine::LogLevel::Error, std::string("vexo===>1(TopOnAds)=>initFail(): no fill")));
  EXPECT_EQ(logs[2].second, "vexo===>2third");
}

TEST_F(GameConfigTest, DebugLogNeverPrintsTheAppKey) {
  const std::string key = "0123456789abcdef0123456789abcdef";
  // The raw literal ends with the quote that opens the key's value; the last piece closes that
  // quote and both objects.
  ASSERT_TRUE(GameConfig::LoadFromJsonText(R"({"adIds": {"appId": "a1234567890123", "appKey": ")" + key + "\"}}"));
  GameConfig::DebugMode = true;
  MyDebug::Log("start with app a1234567890123 key " + key);
  // Two keys back to back must give two masks, six stars in all, so every occurrence is replaced
  // and not just the first. The app id in the line before stays readable.
  MyDebug::LogError(key + key);
  ASSERT_EQ(logs.size(), 2u);
  EXPECT_EQ(logs[0].second, "vexo===>0start with app a1234567890123 key ***");
  EXPECT_EQ(logs[1].second, "vexo===>1******");
}

}  // namespace

TEST_F(GameConfigTest, SyntaxErrorsNameTheFaultAndItsPlaceButNeverTheText) {
  struct Case {
    std::string text;
    const char* errorPart;
  };
  const Case cases[] = {
      {R"({"appKey": "s3cr3tvalue)", "unterminated string"},
      {R"({"appKey": "s3cr3t\qvalue"})", "bad escape"},
      {R"({"appKey": "s3cr3t\u12"})", "bad \\u escape"},
      {R"({"appKey" "s3cr3tvalue"})", "expected ':'"},
      {R"({"IntAdRate": -s3cr3t})", "bad number"},
      {R"({"ShowReview": s3cr3t})", "unexpected character"},
      {std::string(40, '[') + std::string(40, ']'), "nesting too deep"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(GameConfig::LoadFromJsonText(c.text, &error)) << c.text;
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.text << " -> " << error;
    EXPECT_EQ(error.find("s3cr3t"), std::string::npos) << error;
  }
  // Depth 32 is still parsed and then refused for not being an object, while depth 40 above is
  // refused for its nesting. The depths between are not pinned down here.
  std::string ok(32, '[');
  EXPECT_FALSE(GameConfig::LoadFromJsonText(ok + std::string(32, ']'))) << "an array is no settings object";
  std::string error;
  GameConfig::LoadFromJsonText(ok + std::string(32, ']'), &error);
  EXPECT_NE(error.find("one JSON object"), std::string::npos) << "32 levels are still read: " << error;
}
