/*
 * Checks that the privacy dialog gates the game and the SDKs until consent is stored under
 * PassPrivacy. SetUp builds the services but steps no frame, so a test can still call Consent
 * first and decide whether the first frame brings up the dialog or starts the stack. Accepting
 * writes the key at the tap, and only after the panel has hidden does time run again and the ad
 * network get its init call. The dialog can also be reopened later, which hides the banner until
 * it is accepted again.
 */
#include "AdsFixture.h"
#include "services/KV_PrivacyUi.h"

namespace {

class KV_PrivacyTest : public AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    MakeServices(/*privacy=*/true);
    privacy = KV_PrivacyServices::instance;
  }
  // A dialog already marked for destruction counts as gone, even if its node can still be found by
  // path.
  KV_PrivacyUi* Dialog() const {
    engine::Node* n = world->FindPath("PrivacyUi", false);
    return n && !n->destroyPending() ? n->GetComponent<KV_PrivacyUi>() : nullptr;
  }
  KV_PrivacyServices* privacy = nullptr;
};

TEST_F(KV_PrivacyTest, FirstLaunchHoldsTheGameAndStartsNothingUntilAccept) {
  ASSERT_NE(privacy, nullptr);
  Run(0.1);  // the first frame
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(world->timeScale(), 0);
  // An explicit init request must have no effect while consent is missing, and the five seconds
  // that follow would expose a delayed start.
  facade->InitSDK();  // the hub cannot start the SDKs behind the dialog either
  Run(5);
  EXPECT_EQ(net->initCalls(), 0);
  EXPECT_FALSE(engine::analytics::Analytics::IsInitialized());
  EXPECT_EQ(world->timeScale(), 0);

  Tap(Dialog()->acceptBtn->node());
  EXPECT_EQ(engine::PlayerPrefs::GetInt(Keys::PassPrivacy, 0), 1) << "written at the tap";
  EXPECT_EQ(net->initCalls(), 0) << "the SDKs start once the panel has hidden";
  Run(0.5);
  EXPECT_EQ(world->timeScale(), 1);
  EXPECT_EQ(net->initCalls(), 1);
  EXPECT_TRUE(engine::analytics::Analytics::IsInitialized());
  EXPECT_EQ(Dialog(), nullptr);
  // The init call has been made by now, but the success flag is set only when the network answers,
  // a little later.
  Run(0.2);
  EXPECT_TRUE(facade->hasInitAdsSDK);
}

TEST_F(KV_PrivacyTest, LaterLaunchesStartTheStackAtTheFirstFrameWithoutADialog) {
  // Consent comes before the relaunch so that the new services find it stored on their first
  // frame.
  Consent();
  Relaunch(60);
  MakeServices(true);
  Run(1.0 / 60);
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_EQ(world->timeScale(), 1);
  EXPECT_EQ(net->initCalls(), 1);
}

TEST_F(KV_PrivacyTest, RejectAsksBackReturnsQuitLeavesConsentUnwritten) {
  Run(0.1);
  KV_PrivacyUi* ui = Dialog();
  ASSERT_NE(ui, nullptr);
  EXPECT_FALSE(ui->quitUi->activeSelf());
  Tap(ui->rejectBtn->node());
  EXPECT_TRUE(ui->quitUi->activeSelf());
  // The pauses between taps give each panel time to finish opening or closing.
  Run(0.3);
  Tap(ui->backBtn->node());
  Run(0.3);
  EXPECT_FALSE(ui->quitUi->activeSelf());
  Tap(ui->rejectBtn->node());
  Run(0.3);
  Tap(ui->quitBtn->node());
  EXPECT_TRUE(device.quitCalled);
  EXPECT_TRUE(world->quitRequested);
  // HasKey is stricter than reading the value, because a stored 0 would also look like no consent.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(Keys::PassPrivacy));
  EXPECT_EQ(net->initCalls(), 0);
}

TEST_F(KV_PrivacyTest, TheThreeLinksOpenTheirAddresses) {
  Run(0.1);
  KV_PrivacyUi* ui = Dialog();
  ASSERT_NE(ui, nullptr);
  struct Link {
    engine::Button* button;
    std::string url;
  } links[] = {{ui->privacyBtn, GameConfig::PrivacyUrl()},
               {ui->termsBtn, GameConfig::TermsUrl()},
               {ui->thirdBtn, GameConfig::ThirdUrl()}};
  for (const Link& l : links) {
    Tap(l.button->node());
    // Stops the test before back() is called on an empty list, which would be undefined.
    ASSERT_FALSE(device.openedUrls.empty());
    EXPECT_EQ(device.openedUrls.back(), l.url);
  }
  EXPECT_EQ(device.openedUrls.size(), 3u);
  EXPECT_EQ(device.openedUrls[0], "https://example.com/privacy");
}

TEST_F(KV_PrivacyTest, TheHubsEntryOpensItAgainAndAcceptShowsTheBannerAgain) {
  // Written before any frame has run, so the stack starts without the first-launch dialog.
  Consent();
  Run(0.5);
  ASSERT_TRUE(facade->hasInitAdsSDK);
  facade->ShowHomBnrAd(true);
  Run(1.1);
  ASSERT_TRUE(Showing("AdBanner"));

  KV_PrivacyServices::OpenPrivacyUi();
  KV_PrivacyServices::OpenPrivacyUi();  // a double tap opens one dialog
  Run(0.1);
  EXPECT_EQ(world->timeScale(), 0);
  EXPECT_FALSE(facade->homBnrAdCanShow);
  EXPECT_FALSE(Showing("AdBanner"));
  int dialogs = 0;
  // Each match adds 1 to the sum; nodes pending destruction are left out so that only live dialogs
  // count.
  for (auto& c : services->children()) dialogs += c->name == "PrivacyUi" && !c->destroyPending();
  EXPECT_EQ(dialogs, 1);
  Tap(Dialog()->acceptBtn->node());
  Run(0.5);
  EXPECT_EQ(world->timeScale(), 1);
  EXPECT_TRUE(facade->homBnrAdCanShow);
  EXPECT_TRUE(Showing("AdBanner"));
  EXPECT_EQ(net->initCalls(), 1) << "InitSDK does nothing once the SDK is up";
}

}  // namespace
