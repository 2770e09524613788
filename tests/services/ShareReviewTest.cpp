/*
 * These tests cover the share and rate actions of the social service, from the call to what
 * reaches the device. Sharing puts a text and the store address on the clipboard and logs the
 * outcome. Rating runs the in-app flow the first time and opens the store page afterwards, with
 * the stored ReviewShow value choosing between the two.
 */
#include "engine/Presentation.h"
#include "services/KV_SocialServices.h"
#include "ServicesFixture.h"

namespace {

class ShareReviewTest : public ServicesFixture {
 protected:
  // The addresses are loaded after the base SetUp, which resets GameConfig. One frame then runs
  // before the service's instance is read.
  void SetUp() override {
    ServicesFixture::SetUp();
    ASSERT_TRUE(GameConfig::LoadFromJsonText(R"({"urls": {"StoreUrl": "https://store.example/app",
        "ReviewUrl": "https://store.example/app?review"}})"));
    CreateServicesObject(*world);
    Run(1.0 / 60);
    social = KV_SocialServices::instance;
  }
  // Null when no rating sheet is open.
  engine::Node* Sheet() { return world->FindPath("RatingSheet"); }
  KV_SocialServices* social = nullptr;
};

// Simplified and traditional names alike give the one Chinese text; the other languages listed,
// and an empty name, fall back to English.
TEST_F(ShareReviewTest, ShareTextByLanguage) {
  const std::pair<const char*, std::string_view> cases[] = {
      {"English", "Play this game!"},
      {"Portuguese", "Play this game!"},
      {"Japanese", "Play this game!"},
      {"", "Play this game!"},
      {"Chinese", "我在玩一款好玩的游戏，你也去试试吧。"},
      {"Chinese (Simplified)", "我在玩一款好玩的游戏，你也去试试吧。"},
      {"Chinese (Traditional)", "我在玩一款好玩的游戏，你也去试试吧。"},
      {"ChineseSimplified", "我在玩一款好玩的游戏，你也去试试吧。"},
      {"ChineseTraditional", "我在玩一款好玩的游戏，你也去试试吧。"},
  };
  for (auto& [language, text] : cases) EXPECT_EQ(ShareGame::ShareText(language), text) << language;
}

TEST_F(ShareReviewTest, ShareCopiesTextAndStoreAddressAndLogsTheResult) {
  GameConfig::DebugMode = true;
  social->ShareGame();
  EXPECT_EQ(device.clipboard, "Play this game!\nhttps://store.example/app");
  EXPECT_TRUE(Logged("vexo===>0Share Sheet was closed. Result code: Completed"));

  device.language = "Chinese (Simplified)";
  social->ShareGame();
  EXPECT_EQ(device.clipboard, "我在玩一款好玩的游戏，你也去试试吧。\nhttps://store.example/app");
}

// Two ways to fail: a device that refuses the text, and no device at all. The number after the
// arrow counts the log lines from 0, so the second failure carries 1.
TEST_F(ShareReviewTest, ShareWithoutAClipboardReportsFailure) {
  class NoClipboard : public backends::headless::FakeDevice {
   public:
    bool SetClipboard(const std::string&) override { return false; }
  } plain;
  world->platform.device = &plain;
  GameConfig::DebugMode = true;
  social->ShareGame();
  EXPECT_TRUE(Logged("vexo===>0Share Sheet was closed. Result code: Failed"));
  // Also drops the pointer to the local device before that object goes out of scope.
  world->platform.device = nullptr;
  social->ShareGame();
  EXPECT_TRUE(Logged("vexo===>1Share Sheet was closed. Result code: Failed"));
}

// The first call sets ReviewShow to 1 and opens the sheet without opening an address. Tapping
// star4 closes the sheet and leaves 4 as the rating; each of the two later calls opens the review
// address once.
TEST_F(ShareReviewTest, FirstRateStartsTheInAppFlowLaterOnesOpenTheStorePage) {
  social->ReviewGame();
  EXPECT_EQ(prefs->GetInt(KV_SocialServices::ReviewShow, 0), 1);
  Run(0.1);
  engine::Node* sheet = Sheet();
  ASSERT_NE(sheet, nullptr);
  EXPECT_TRUE(device.openedUrls.empty());
  engine::Node* star = sheet->FindDeep("star4");
  ASSERT_NE(star, nullptr);
  star->GetComponent<engine::Button>()->onClick.Invoke();
  Run(0.5);
  EXPECT_EQ(Sheet(), nullptr);
  EXPECT_EQ(InGameReviewFlow::lastRating, 4);

  social->ReviewGame();
  social->ReviewGame();
  Run(0.1);
  EXPECT_EQ(Sheet(), nullptr);
  EXPECT_EQ(device.openedUrls,
            (std::vector<std::string>{"https://store.example/app?review", "https://store.example/app?review"}));
}

TEST_F(ShareReviewTest, ReviewFlowErrorEndsTheRoutine) {
  class FailingFlow : public IReviewFlow {
   public:
    int launches = 0;
    // Reports failure straight from the call, so the routine also has to cope with an answer that
    // comes at once.
    void RequestReviewFlow(std::function<void(const RequestResult&)> done) override {
      done({false, "no store", 0});
    }
    void LaunchReviewFlow(int, std::function<void()> done) override {
      ++launches;
      done();
    }
  };
  auto flow = std::make_shared<FailingFlow>();
  ReviewGame::SetFlow(flow);
  GameConfig::DebugMode = true;
  social->ReviewGame();
  Run(0.1);
  EXPECT_EQ(flow->launches, 0);
  EXPECT_TRUE(AnyLogContains("RequestReviewFlow failed: no store"));
  // The failed attempt still counts as the first one, so the next rating goes to the store page.
  EXPECT_EQ(prefs->GetInt(KV_SocialServices::ReviewShow, 0), 1);
}

TEST_F(ShareReviewTest, StorePageNeedsAnAddress) {
  // Removes the addresses SetUp loaded. ReviewShow is then set to 1 so that the call takes the
  // store page path and not the in-app flow.
  GameConfig::ResetToDefaults();  // no settings file: no address
  prefs->SetInt(KV_SocialServices::ReviewShow, 1);
  social->ReviewGame();
  EXPECT_TRUE(device.openedUrls.empty());
}

}  // namespace
