/*
 * Follows the ad rules through time on the simulated network: when ads load, when they may show,
 * and how banners, focus, consent and failures change that. Calls go in through the facade or
 * KV_Ads, Run moves the clock, and the results are read from request counts, stored times, nodes
 * and log lines. StartSdk already runs 0.2 s, which counts in the time sums below. A load is
 * answered about 1 s after its request, so waits of 1.1 s cover one. Waits are often placed just
 * before and just after a limit.
 */
#include "AdsFixture.h"

namespace {

using engine::DateTime;
using engine::ads::PixelRect;
using BnrType = KV_AdServices::BnrAdType;

class KV_AdsTest : public AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    // Built after the base SetUp, which loads the ad ids and binds the analytics capture.
    MakeServices();
  }
  // Plays a loaded rewarded video through to its close.
  void WatchVideo() {
    ASSERT_TRUE(facade->HasRwdAd());
    facade->ShowRwdAd();
    // Long enough for the reward to be earned, so the close that follows ends a completed video.
    Run(5.1);
    Tap("AdFullScreen/adCloseBtn");
  }
};

TEST_F(KV_AdsTest, StartUpLoadsTheVideoAfter3sAndTheInterstitialAtRateMinus5InGameTime) {
  // A rate of 20 puts the first interstitial request at 15 s of game time.
  GameConfig::IntAdRate = 20;
  StartSdk();
  EXPECT_TRUE(facade->hasInitAdsSDK);
  EXPECT_EQ(net->channel(), "GooglePlay");
  EXPECT_EQ(facade->ads, ads);
  // Brings game time to 2.8 s, just short of the 3 s at which the video is asked for.
  Run(2.6);
  EXPECT_EQ(net->loadRequests("rwd"), 0);
  world->SetTimeScale(0);  // the offline notice or the privacy dialog holds the schedule
  Run(10);
  EXPECT_EQ(net->loadRequests("rwd"), 0);
  world->SetTimeScale(1);
  // The 10 s at time scale 0 did not count: game time goes from 2.8 to 3.2 s, and the request
  // appears.
  Run(0.4);
  EXPECT_EQ(net->loadRequests("rwd"), 1);
  EXPECT_TRUE(ads->rwdAdIsLoading);
  Run(1.1);
  EXPECT_TRUE(facade->rwdAdLoaded);
  EXPECT_FALSE(ads->rwdAdIsLoading);
  // A loaded video is given an hour before it counts as stale.
  EXPECT_NEAR(Ahead(KV_Ads::RWD_AD_TIME_OUT_DATE_TIME), 3600, 1);
  Run(10.5);  // game time 14.8
  EXPECT_EQ(net->loadRequests("int"), 0);
  Run(0.4);
  EXPECT_EQ(net->loadRequests("int"), 1);
}

// The result is the later of the stored time and now plus the push: stored 100 with push 60 stays
// 100, while stored -30 with push 180 becomes 180.
TEST_F(KV_AdsTest, PushRuleOnlyEverMovesACanShowTimeLater) {
  struct Case {
    const char* what;
    int64_t stored;  // seconds from now; 0: not stored
    int64_t push;
    int64_t expect;
  } cases[] = {{"unset", 0, 60, 60}, {"earlier", 10, 60, 60}, {"later", 100, 60, 100}, {"past", -30, 180, 180}};
  for (const Case& c : cases) {
    const DateTime now = world->Now();
    // Removes what the previous case left, so that a stored value of 0 really means no key.
    engine::SaveFile::Store().DeleteKey(KV_Ads::INT_AD_CAN_SHOW_DATE_TIME);
    if (c.stored) engine::SaveFile::Store().SetDateTime(KV_Ads::INT_AD_CAN_SHOW_DATE_TIME, now.AddSeconds(c.stored));
    ads->PushDateTime(KV_Ads::INT_AD_CAN_SHOW_DATE_TIME, c.push);
    EXPECT_EQ(Stored(KV_Ads::INT_AD_CAN_SHOW_DATE_TIME), now.AddSeconds(c.expect)) << c.what;
  }
}

TEST_F(KV_AdsTest, FreshInstallShowsNoInterstitialUntilAVideoEndedAndThen60sPassed) {
  GameConfig::IntAdRate = 10;
  StartSdk();
  // With a rate of 10 the interstitial is asked for at 5 s and the video at 3 s, so both are in by
  // 7.2 s.
  Run(7);  // video and interstitial loaded
  ASSERT_TRUE(net->IsInterstitialReady("int"));
  ads->TryShowOpnAd();
  Run(2);
  EXPECT_EQ(net->loadRequests("opn"), 0) << "no app-open ad before its key was written";
  // Waiting alone must not open the gate: an interstitial is ready, yet no time has been stored
  // from which it could become due.
  Run(120);
  facade->ShowIntAd();
  Run(0.1);
  EXPECT_EQ(net->fullScreenView(), nullptr) << "a never written can-show key keeps moving with now";

  // The close writes both can-show times, 60 s ahead, and this starts the countdown for the
  // interstitial.
  WatchVideo();
  EXPECT_NEAR(Ahead(KV_Ads::INT_AD_CAN_SHOW_DATE_TIME), 60, 1);
  EXPECT_NEAR(Ahead(KV_Ads::OPN_AD_CAN_SHOW_DATE_TIME), 60, 1);
  Run(57);
  facade->ShowIntAd();
  Run(0.1);
  EXPECT_EQ(net->fullScreenView(), nullptr);
  // The first try came about 57 s after the close; this wait moves the second to about 62 s, past
  // the 60.
  Run(4.5);
  facade->ShowIntAd();
  Run(0.1);
  EXPECT_NE(net->fullScreenView(), nullptr);
  EXPECT_TRUE(AnalyticsHas(R"("action":"Show","adType":"Interstitial","network":"top_on","placement":"int_default")"));
}

TEST_F(KV_AdsTest, AfterAnInterstitialClosesNoneForTheRateEvenAcrossARelaunch) {
  GameConfig::IntAdRate = 30;
  // A time one second in the past lets interstitials show at once, without a video having to end
  // first.
  engine::SaveFile::Store().SetDateTime(KV_Ads::INT_AD_CAN_SHOW_DATE_TIME, world->Now().AddSeconds(-1));
  StartSdk();
  // The load is asked for at 25 s, the rate of 30 minus 5, and is answered by about 26 s.
  Run(26.5);
  facade->ShowIntAd();
  Run(0.1);
  ASSERT_NE(net->fullScreenView(), nullptr);
  Tap("AdFullScreen/adCloseBtn");
  EXPECT_NEAR(Ahead(KV_Ads::INT_AD_CAN_SHOW_DATE_TIME), 30, 1);
  EXPECT_NEAR(Ahead(KV_Ads::OPN_AD_CAN_SHOW_DATE_TIME), 60, 1);

  // The stores outlive the world, so the time written at the close still applies to the new
  // services.
  Relaunch(10);
  MakeServices();
  StartSdk();
  // Asked for by hand, because the scheduled load would come only after 25 s and the test needs a
  // ready ad to show that the time holds it back.
  ads->LoadIntAd();
  Run(1.2);
  ASSERT_TRUE(net->IsInterstitialReady("int"));
  facade->ShowIntAd();
  Run(0.1);
  EXPECT_EQ(net->fullScreenView(), nullptr) << "12 s after the close";
  Run(20);
  facade->ShowIntAd();
  Run(0.1);
  EXPECT_NE(net->fullScreenView(), nullptr) << "32 s after the close";
}

// The first request goes out at 3 s and fails at 4 s; the retry follows at 9 s and fails at 10 s.
// Then the cycle is over and nothing more is asked until HasRwdAd is called.
TEST_F(KV_AdsTest, FailedLoadsRetryOnceAfter5sAndHasRwdAdStartsANewCycle) {
  world->platform.adsFill = false;
  StartSdk();
  Run(3.0);
  EXPECT_EQ(net->loadRequests("rwd"), 1);
  // Ends at 8.9 s, just before the retry is due at 9 s.
  Run(1.0 + 4.7);  // failed at 4 s, the retry waits 5 s
  EXPECT_EQ(net->loadRequests("rwd"), 1);
  EXPECT_TRUE(ads->rwdAdIsLoading) << "a retry still counts as in flight";
  facade->HasRwdAd();  // no new cycle while the retry waits
  Run(0.4);
  EXPECT_EQ(net->loadRequests("rwd"), 2);
  Run(1.1);
  EXPECT_FALSE(ads->rwdAdIsLoading);
  EXPECT_FALSE(facade->rwdAdLoaded);
  Run(20);
  EXPECT_EQ(net->loadRequests("rwd"), 2) << "at most two attempts per cycle";

  world->platform.adsFill = true;
  // Returns false for now, but starts a fresh cycle as a side effect, which makes the third
  // request.
  EXPECT_FALSE(facade->HasRwdAd());
  EXPECT_EQ(net->loadRequests("rwd"), 3);
  Run(1.1);
  EXPECT_TRUE(facade->HasRwdAd());
  EXPECT_EQ(net->loadRequests("rwd"), 3) << "a loaded video asks for nothing";
}

TEST_F(KV_AdsTest, StaleCheckReloadsOldVideosAndAnInterstitialWhoseAttemptsFailed) {
  GameConfig::IntAdRate = 10;
  world->platform.adsFill = false;
  StartSdk();
  // With a rate of 10 the interstitial is asked for at 5 s, fails at 6 s, is retried at 11 s and
  // fails at 12 s, so no attempt is pending at 20 s.
  Run(20);  // both interstitial attempts failed
  EXPECT_EQ(net->loadRequests("int"), 2);
  world->platform.adsFill = true;
  // The video's two attempts have failed as well, so this call starts a new load, which now gets
  // an ad.
  facade->HasRwdAd();
  Run(1.1);
  ASSERT_TRUE(facade->rwdAdLoaded);
  const int rwdBefore = net->loadRequests("rwd");

  facade->MsgCheckRequestAds();  // fresh video: kept; failed interstitial: asked again
  EXPECT_EQ(net->loadRequests("rwd"), rwdBefore);
  EXPECT_EQ(net->loadRequests("int"), 3);
  Run(1.1);
  EXPECT_TRUE(net->IsInterstitialReady("int"));

  // Moving both time-outs into the past makes ads that are loaded count as stale, so one check
  // asks for both again.
  engine::SaveFile::Store().SetDateTime(KV_Ads::RWD_AD_TIME_OUT_DATE_TIME, world->Now().AddSeconds(-1));
  engine::SaveFile::Store().SetDateTime(KV_Ads::INT_AD_TIME_OUT_DATE_TIME, world->Now().AddSeconds(-1));
  facade->MsgCheckRequestAds();
  EXPECT_EQ(net->loadRequests("rwd"), rwdBefore + 1);
  EXPECT_EQ(net->loadRequests("int"), 4);
}

TEST_F(KV_AdsTest, AVideoReportsLoadedUntilClosedThenTheNextOneLoads) {
  StartSdk();
  Run(4.2);
  ASSERT_TRUE(facade->rwdAdLoaded);
  int completed = 0, closed = 0;
  KV_AdServices::rwdAdCompletedEvent.Subscribe([&] { ++completed; });
  KV_AdServices::rwdAdClosedEvent.Subscribe([&] { ++closed; });
  // The placement chosen here is the name the analytics line must carry.
  GameData::RwdPlacement = GameData::AdPlacement::AddTipsNum;
  facade->ShowRwdAd();
  Run(1);
  EXPECT_TRUE(facade->rwdAdLoaded) << "shown, not closed";
  EXPECT_TRUE(KV_Ads::FullScreenAdShowing());
  // Together with the second before, 5.1 s of video have run: the reward comes while the ad is
  // still open, and the closed event waits for the button.
  Run(4.1);
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(facade->rwdAdCompleted);
  Tap("AdFullScreen/adCloseBtn");
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(KV_Ads::FullScreenAdShowing());
  EXPECT_FALSE(facade->rwdAdLoaded);
  EXPECT_TRUE(ads->rwdAdIsLoading) << "the next video is asked for at once";
  Run(1.1);
  EXPECT_TRUE(facade->rwdAdLoaded);
  EXPECT_TRUE(AnalyticsHas(R"("action":"Show","adType":"RewardedVideo","network":"top_on","placement":"AddTipsNum")"));
  EXPECT_TRUE(AnalyticsHas(R"("action":"RewardReceived","adType":"RewardedVideo")"));
}

// The expected sizes fit two rules. Upright and square screens use the full width, with a height
// of width / 4 or width / 6.4. Wide screens take 1/5 or 1/6 of the height and 6.4 times that as
// width. Fractions are cut at each step: 1079 / 5 gives 215, and 215 * 6.4 gives 1376.
TEST_F(KV_AdsTest, BannerSizesAndCorners) {
  struct Size {
    int w, h;
    KV_Ads::BannerSize hom, gam;
  } sizes[] = {{1080, 1920, {1080, 270}, {1080, 168}},
               {720, 720, {720, 180}, {720, 112}},
               {1920, 1080, {1382, 216}, {1152, 180}},
               {2340, 1079, {1376, 215}, {1145, 179}}};
  for (const Size& s : sizes) {
    auto hom = KV_Ads::HomBannerSize(s.w, s.h), gam = KV_Ads::GamBannerSize(s.w, s.h);
    EXPECT_EQ(std::pair(hom.width, hom.height), std::pair(s.hom.width, s.hom.height)) << s.w << "x" << s.h;
    EXPECT_EQ(std::pair(gam.width, gam.height), std::pair(s.gam.width, s.gam.height)) << s.w << "x" << s.h;
  }
  using P = KV_AdServices::AdPlacement;
  // Rectangles count y from the top of the screen: the bottom row is 1080 - 215 = 865, and the
  // middle is (2340 - 1383) / 2 = 478.5, cut to 478. An unknown placement is treated as bottom
  // middle.
  struct Corner {
    P placement;
    PixelRect rect;
  } corners[] = {{P::TopLeft, {0, 0, 1383, 215}},
                 {P::TopMiddle, {478, 0, 1383, 215}},
                 {P::BottomLeft, {0, 865, 1383, 215}},
                 {P::BottomMiddle, {478, 865, 1383, 215}},
                 {static_cast<P>(7), {478, 865, 1383, 215}}};
  for (const Corner& c : corners)
    EXPECT_EQ(KV_Ads::BannerRect(c.placement, 2340, 1080, 1383, 215), c.rect) << static_cast<int>(c.placement);

  StartSdk();
  facade->ShowHomBnrAd(true);
  Run(1.1);
  EXPECT_EQ(net->bannerRequestSize("hom"), (PixelRect{0, 0, 1080, 270}));
  EXPECT_EQ(net->bannerRect("hom"), (PixelRect{0, 1650, 1080, 270}));
  ASSERT_TRUE(Showing("AdBanner"));
  EXPECT_TRUE(AnalyticsHas(R"("action":"Show","adType":"Banner","network":"top_on","placement":"hom_bnr")"));
  // Hiding keeps the loaded banner, so the next show needs no request.
  facade->HideHomBnrAd();
  EXPECT_FALSE(Showing("AdBanner"));
  facade->ShowHomBnrAd(false);
  EXPECT_TRUE(Showing("AdBanner")) << "shown again without a new load";
  EXPECT_EQ(net->loadRequests("hom"), 1);
}

// A turned screen: the shown banner moves to its corner of the new screen within the frame;
// one hidden meanwhile comes back at the new screen's place, not the old one.
TEST_F(KV_AdsTest, BannersFollowARotation) {
  StartSdk();
  facade->ShowHomBnrAd(true);
  Run(1.1);
  ASSERT_EQ(net->bannerRect("hom"), (PixelRect{0, 1650, 1080, 270}));
  using P = KV_AdServices::AdPlacement;
  // Uses the same size and corner functions as the service, so this checks that the banner moves,
  // not the formulas. For 1920 by 1080 it gives x 269, y 864, width 1382 and height 216.
  auto placed = [](int w, int h) {
    const KV_Ads::BannerSize s = KV_Ads::HomBannerSize(w, h);
    return KV_Ads::BannerRect(P::BottomMiddle, w, h, s.width, s.height);
  };
  world->SetScreenSize(1920, 1080);
  // One frame must be enough for the banner to follow the new size.
  Run(1.0 / 60);
  EXPECT_EQ(net->bannerRect("hom"), placed(1920, 1080));
  EXPECT_TRUE(Showing("AdBanner"));
  facade->HideHomBnrAd();
  world->SetScreenSize(1080, 1920);
  Run(1.0 / 60);
  EXPECT_FALSE(Showing("AdBanner")) << "a hidden banner stays hidden through the turn";
  facade->ShowHomBnrAd(false);
  EXPECT_TRUE(Showing("AdBanner"));
  EXPECT_EQ(net->bannerRect("hom"), placed(1080, 1920));
  EXPECT_EQ(net->loadRequests("hom"), 1) << "moved, not loaded again";
}

// After the player closed the banner: does the next show request bring one back?
struct AfterCloseCase {
  // Becomes the last part of the test's name, so gtest allows only letters, digits and underscores
  // in it.
  const char* name;
  BnrType type;
  bool isNewRequest;
  int secondsAfterClose;
  bool comesBack;
};

class BannerAfterCloseTest : public KV_AdsTest, public ::testing::WithParamInterface<AfterCloseCase> {};

// Closes a banner by its button, waits, then asks for one again. The closed-by-button flag must be
// cleared exactly when the banner is allowed back.
TEST_P(BannerAfterCloseTest, FollowsTheBannerType) {
  const AfterCloseCase& c = GetParam();
  // The code-time cases sit on both sides of these 20 s: 18 s plus the 1.2 s wait below is still
  // under it, 21 s is over.
  GameConfig::BnrAdRate = 20;
  StartSdk();
  facade->curBnrAdType = c.type;
  facade->ShowHomBnrAd(true);
  Run(1.1);
  ASSERT_TRUE(Showing("AdBanner"));
  Tap("AdBanner/bnrCloseBtn");
  EXPECT_FALSE(Showing("AdBanner"));
  EXPECT_TRUE(ads->homBnrAdRemovedByClosedBtn);
  Run(c.secondsAfterClose);
  facade->ShowHomBnrAd(c.isNewRequest);
  Run(1.2);
  EXPECT_EQ(Showing("AdBanner"), c.comesBack);
  EXPECT_EQ(ads->homBnrAdRemovedByClosedBtn, !c.comesBack);
}

INSTANTIATE_TEST_SUITE_P(
    Types, BannerAfterCloseTest,
    ::testing::Values(AfterCloseCase{"NeverAgain", BnrType::NotShowAfterClosed, true, 60, false},
                      AfterCloseCase{"OldRequest", BnrType::ShowAfterNewRequest, false, 0, false},
                      AfterCloseCase{"NewRequest", BnrType::ShowAfterNewRequest, true, 0, true},
                      AfterCloseCase{"BeforeCodeTime", BnrType::ShowAfterCodeTime, true, 18, false},
                      AfterCloseCase{"AfterCodeTime", BnrType::ShowAfterCodeTime, true, 21, true},
                      // A closed banner comes back only on a new request.
                      AfterCloseCase{"AfterCodeTimeOldRequest", BnrType::ShowAfterCodeTime, false, 21, false}),
    [](const ::testing::TestParamInfo<AfterCloseCase>& info) { return std::string(info.param.name); });

TEST_F(KV_AdsTest, FocusLossDestroysBannersAndFocusBringsTheWantedOnesBack) {
  GameConfig::DebugMode = true;
  KV_Ads::NotifyApplicationFocus(true);  // before the start: logged, nothing else
  EXPECT_TRUE(AnyLogContains("(TopOnAds)=>OnApplicationFocus(True)"));
  // This wish is what the focus gain further down acts on, as the start itself requests no banner.
  facade->ShowHomBnrAd(true);  // wished before the start: only recorded
  StartSdk();
  Run(2);
  EXPECT_EQ(net->loadRequests("hom"), 0) << "the start does not request the banner by itself";
  KV_Ads::NotifyApplicationFocus(true);
  Run(1.1);
  ASSERT_TRUE(Showing("AdBanner"));
  KV_Ads::NotifyApplicationFocus(false);
  Run(0.05);
  EXPECT_FALSE(Showing("AdBanner"));
  // Focus loss marks both banners as removed but leaves the closed-by-button flag alone, so the
  // return is not blocked as it is after the player closes one.
  EXPECT_TRUE(ads->homBnrAdRemoved && ads->gamBnrAdRemoved);
  EXPECT_FALSE(ads->homBnrAdRemovedByClosedBtn);
  KV_Ads::NotifyApplicationFocus(true);
  EXPECT_TRUE(AnyLogContains("(TopOnAds)=>MsgShowHomBnrAd(true)"));
  Run(1.1);
  EXPECT_TRUE(Showing("AdBanner"));
  EXPECT_FALSE(ads->gamBnrAdLoaded) << "nobody wants the game banner";
}

TEST_F(KV_AdsTest, DebugLinesPrintOnlyInDebugModeAndNeverTheKey) {
  StartSdk();
  EXPECT_FALSE(AnyLogContains("vexo===>"));
  // Builds fresh services on the same stores, so the whole start is repeated, this time with debug
  // mode on.
  Relaunch(0);
  MakeServices();
  GameConfig::DebugMode = true;
  StartSdk();
  Run(4.5);
  EXPECT_TRUE(Logged("vexo===>0(TopOnAds)=>MsgInitSDK()"));
  EXPECT_TRUE(AnyLogContains("(TopOnAds)=>initSuccess()"));
  EXPECT_TRUE(AnyLogContains("(TopOnAds)=>LoadRwdAd()"));
  EXPECT_TRUE(AnyLogContains("(TopOnAds)=>OnRwdAdLoad()"));
  EXPECT_TRUE(net->debugLog());
  EXPECT_FALSE(AnyLogContains(GameConfig::Ids().appKey));
  // Makes the next load fail, so that the failure line with the network's reason can be checked.
  world->platform.adsFill = false;
  ads->LoadIntAd();
  Run(1.1);
  EXPECT_TRUE(AnyLogContains("(TopOnAds)=>OnIntAdLoadFail()no fill"));
}

TEST_F(KV_AdsTest, NothingStartsWithoutConsent) {
  facade->InitSDK();
  // Neither the direct start nor the regular check may reach the network or start analytics before
  // the consent is stored.
  ads->MsgCheckAds();
  Run(1);
  EXPECT_EQ(net->initCalls(), 0);
  EXPECT_FALSE(facade->hasInitAdsSDK);
  EXPECT_FALSE(engine::analytics::Analytics::IsInitialized());
  Consent();
  ads->MsgCheckAds();  // the offline notice's catch-up starts the SDK once allowed
  Run(0.2);
  EXPECT_EQ(net->initCalls(), 1);
  EXPECT_TRUE(facade->hasInitAdsSDK);
}

TEST_F(KV_AdsTest, StartFailureClearsTheFlagAndTheNextCheckStartsAgain) {
  // StartSdk is not used here, because it asserts a successful start.
  Consent();
  // Without a connection the start fails, which is how this test gets its failure.
  device.reachability = engine::Reachability::NotReachable;
  facade->InitSDK();
  facade->InitSDK();  // before success every call starts again
  Run(0.2);
  EXPECT_EQ(net->initCalls(), 2);
  EXPECT_FALSE(facade->hasInitAdsSDK);
  device.reachability = engine::Reachability::ViaLocalAreaNetwork;
  // The third start comes from the check itself; after it succeeds, a further InitSDK must leave
  // the count at 3.
  ads->MsgCheckAds();
  Run(0.2);
  EXPECT_TRUE(facade->hasInitAdsSDK);
  facade->InitSDK();
  EXPECT_EQ(net->initCalls(), 3) << "no restart once up";
}

TEST_F(KV_AdsTest, AppOpenAdShowsWhenItsTimeHasComeAndPushesBothKeys) {
  StartSdk();
  // The key has to exist and be past: an unwritten one never lets an app-open ad through.
  engine::SaveFile::Store().SetDateTime(KV_Ads::OPN_AD_CAN_SHOW_DATE_TIME, world->Now().AddSeconds(-1));
  KV_Ads::NotifyApplicationFocus(true);
  Run(1.1);
  ASSERT_NE(net->fullScreenView(), nullptr);
  // The times are already pushed while the ad is showing, before it is closed: 300 s for the next
  // app-open ad, 60 s for an interstitial.
  EXPECT_NEAR(Ahead(KV_Ads::OPN_AD_CAN_SHOW_DATE_TIME), 300, 1);
  EXPECT_NEAR(Ahead(KV_Ads::INT_AD_CAN_SHOW_DATE_TIME), 60, 1);
  EXPECT_TRUE(AnalyticsHas(R"("action":"Show","adType":"AppOpen","network":"top_on","placement":"opn_default")"));
  Tap("AdFullScreen/adCloseBtn");
  // Focus returns seconds after the first ad, far inside the 300 s, so not even a load may be
  // requested.
  KV_Ads::NotifyApplicationFocus(true);
  Run(1.1);
  EXPECT_EQ(net->loadRequests("opn"), 1) << "the next one waits OpnAdRate";
}

}  // namespace
