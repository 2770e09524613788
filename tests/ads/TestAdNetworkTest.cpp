/*
 * Exercises TestAdNetwork directly on a bare World, without the game's ad facade. The fixture
 * turns the network's signals into short strings in one list, so a test can compare both what was
 * reported and in which order. Results arrive while the world is stepped, so tests call Init, Load
 * or Show, then Run for a chosen time, and check just before and just after a result is due. Most
 * tests call Start first, because a load fails on a network that has not started. Ads and dialogs
 * are real nodes in the world and are operated with queued pointer events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/headless/Doubles.h"
#include "engine/Presentation.h"
#include "engine/World.h"
#include "backends/testads/TestAdNetwork.h"

using namespace engine;
using namespace engine::ads;
using namespace testads;
using backends::headless::FakeDevice;

namespace {

// Keeps the answers in order, so a test can tell no answer, one answer and a repeated answer
// apart.
class Listener : public IInitListener {
 public:
  std::vector<std::string> calls;
  void initSuccess() override { calls.push_back("success"); }
  void initFail(const std::string& msg) override { calls.push_back("fail: " + msg); }
};

class TestAdNetworkTest : public ::testing::Test {
 protected:
  // Also called from inside a test to get a fresh network; assigning net then destroys the
  // previous one, while the world and the event list stay.
  void SetUp() override {
    w.platform.device = &device;
    // Fills take one second, which is why tests wait 1.1 s for a loaded ad.
    w.platform.adsFillDelay = 1;
    net = std::make_unique<TestAdNetwork>(w);
    Record(net->rewarded.onLoaded, "rwd loaded");
    Record(net->rewarded.onLoadFailed, "rwd failed");
    Record(net->rewarded.onVideoStart, "rwd start");
    Record(net->rewarded.onVideoEnd, "rwd end");
    Record(net->rewarded.onReward, "rwd reward");
    Record(net->rewarded.onClicked, "rwd click");
    Record(net->rewarded.onClosed, "rwd closed");
    Record(net->interstitial.onLoaded, "int loaded");
    Record(net->interstitial.onShown, "int shown");
    Record(net->interstitial.onShowFailed, "int show failed");
    Record(net->interstitial.onClosed, "int closed");
    Record(net->appOpen.onLoaded, "opn loaded");
    Record(net->appOpen.onLoadTimeout, "opn timeout");
    Record(net->appOpen.onClosed, "opn closed");
    Record(net->banner.onLoaded, "bnr loaded");
    Record(net->banner.onLoadFailed, "bnr failed");
    Record(net->banner.onImpression, "bnr impression");
    Record(net->banner.onRefresh, "bnr refresh");
    Record(net->banner.onClicked, "bnr click");
    Record(net->banner.onCloseButtonTapped, "bnr close tapped");
  }
  // Builds the text the tests compare: the label, then the error in brackets if there is one, then
  // "late" for a result after the time-out. A fetch time-out on the app-open ad becomes "opn
  // timeout (fetch time-out)". The label is captured by value because the handler outlives this
  // call.
  void Record(AdSignal& s, std::string what) {
    s.Subscribe([this, what](const AdEvent& e) {
      events.push_back(what + (e.error.empty() ? "" : " (" + e.error + ")") + (e.afterTimeout ? " late" : ""));
    });
  }
  // Adding 0.5 rounds to the nearest frame, so 0.9 s gives 54 frames even if the product falls
  // just under 54.
  void Run(double seconds) {
    const int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) w.Step(1.f / 60);
  }
  void Start() {
    net->Init("app", "key", &listener);
    Run(0.5);
    ASSERT_TRUE(net->started());
  }
  // Taps the centre of the node's rectangle, converted from local to world coordinates.
  void TapAt(Node* n) { TapAt(n->LocalToWorldPoint((n->RectMin() + n->RectMax()) * 0.5f)); }
  // Press and release are queued at the same point, and two frames are stepped so that the world
  // handles them.
  void TapAt(Vec2 c) {
    w.QueuePointer({RawPointer::Kind::Down, 0, w.WorldToScreen(c)});
    w.QueuePointer({RawPointer::Kind::Up, 0, w.WorldToScreen(c)});
    Run(2.0 / 60);
  }
  // Matches the whole string, so "bnr loaded late" would not count as "bnr loaded".
  int Count(const std::string& what) const { return static_cast<int>(std::count(events.begin(), events.end(), what)); }

  // Declared before net, so the network built on this world is destroyed first.
  World w;
  FakeDevice device;
  Listener listener;
  std::unique_ptr<TestAdNetwork> net;
  std::vector<std::string> events;
};

TEST_F(TestAdNetworkTest, StartNeedsIdKeyAndNetwork) {
  struct Case {
    const char* id;
    const char* key;
    bool online;
    const char* expect;
  } cases[] = {{"app", "key", true, "success"},
               {"app", "", true, "fail: app id or app key is not set"},
               {"", "key", true, "fail: app id or app key is not set"},
               {"app", "key", false, "fail: network unreachable"}};
  for (const Case& c : cases) {
    TestAdNetwork n(w);
    Listener l;
    device.reachability = c.online ? Reachability::ViaLocalAreaNetwork : Reachability::NotReachable;
    n.Init(c.id, c.key, &l);
    // Even a missing id or key is reported on a later frame, so callers need not expect the
    // listener to run during Init.
    EXPECT_TRUE(l.calls.empty()) << "never inside the call";
    Run(0.5);
    ASSERT_EQ(l.calls.size(), 1u) << c.expect;
    EXPECT_EQ(l.calls[0], c.expect);
    // Converting to std::string compares the characters; comparing the two pointers would not.
    EXPECT_EQ(n.started(), std::string(c.expect) == "success");
  }
}

TEST_F(TestAdNetworkTest, RequestsFillAfterTheDelayOnlyWithFillOnlineAndStarted) {
  struct Case {
    bool started, fill, online;
    const char* expect;
  } cases[] = {{true, true, true, "rwd loaded"},
               {true, false, true, "rwd failed (no fill)"},
               {true, true, false, "rwd failed (network unreachable)"},
               {false, true, true, "rwd failed (the network has not started)"}};
  for (const Case& c : cases) {
    events.clear();
    SetUp();  // a fresh network
    // The device must be online for Start to succeed, even in the offline case; the connection is
    // cut only afterwards.
    device.reachability = Reachability::ViaLocalAreaNetwork;
    if (c.started) Start();
    w.platform.adsFill = c.fill;
    device.reachability = c.online ? Reachability::ViaLocalAreaNetwork : Reachability::NotReachable;
    net->LoadRewarded("rwd", {});
    net->LoadRewarded("rwd", {});  // a second request while one is in flight adds no result
    // 54 frames stay short of the one-second delay, and the 12 that follow pass it. Failures keep
    // to the same delay as fills.
    Run(0.9);
    EXPECT_TRUE(events.empty()) << c.expect;
    Run(0.2);
    EXPECT_EQ(events, std::vector<std::string>{c.expect});
    EXPECT_EQ(net->IsRewardedReady("rwd"), std::string(c.expect) == "rwd loaded");
    // Both calls are counted as requests although they share one result.
    EXPECT_EQ(net->loadRequests("rwd"), 2);
    w.platform.adsFill = true;
  }
}

TEST_F(TestAdNetworkTest, RewardedVideoCountsDownRewardsThenOffersClose) {
  Start();
  net->LoadRewarded("rwd", {});
  Run(1.1);
  // A button of the screen below the overlay.
  Node* below = w.CreateNode("below");
  // Covers the whole canvas, so any touch the overlay let through would raise belowClicks.
  below->size = w.canvasSize();
  below->AddComponent<Image>();
  int belowClicks = 0;
  below->AddComponent<Button>()->onClick.Subscribe([&] { ++belowClicks; });

  net->ShowRewarded("rwd");
  Node* overlay = net->fullScreenView();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->sortingOrder, kFullScreenSortingOrder);
  // Showing the ad uses up the fill, so another load is needed before the next show.
  EXPECT_FALSE(net->IsRewardedReady("rwd"));
  EXPECT_FALSE(overlay->FindDeep("adCloseBtn")->activeSelf());
  Run(1.0);
  // One second has passed and four remain, so the reward is due five seconds after the start.
  EXPECT_EQ(overlay->FindDeep("adCountdown")->GetComponent<Label>()->text, "Reward in 4 s");
  EXPECT_EQ(events, (std::vector<std::string>{"rwd loaded", "rwd start"}));
  TapAt(Vec2{30, 30});  // the backdrop, away from the ad
  EXPECT_EQ(belowClicks, 0) << "the overlay takes every touch";
  TapAt(overlay->FindDeep("adBody"));
  EXPECT_EQ(events.back(), "rwd click");
  // With the first second and two frames for each of the two taps, this makes 304 frames, just
  // past the 300 of the five-second countdown. The end of the video is reported before the reward.
  Run(4.0);
  EXPECT_EQ(events, (std::vector<std::string>{"rwd loaded", "rwd start", "rwd click", "rwd end", "rwd reward"}));
  Node* close = w.FindPath("AdFullScreen/adCloseBtn");
  ASSERT_NE(close, nullptr);
  TapAt(close);
  EXPECT_EQ(events.back(), "rwd closed");
  EXPECT_EQ(net->fullScreenView(), nullptr);
  EXPECT_EQ(w.FindPath("AdFullScreen", false), nullptr);
  EXPECT_EQ(belowClicks, 0);
}

TEST_F(TestAdNetworkTest, InterstitialClosesAtOnceAndAShowWithoutFillFails) {
  Start();
  // Nothing has been loaded yet, so the show must report a failure and open no overlay.
  net->ShowInterstitial("int", {});
  Run(0.1);
  EXPECT_EQ(events, std::vector<std::string>{"int show failed (not ready)"});
  net->LoadInterstitial("int", {});
  Run(1.1);
  net->ShowInterstitial("int", {});
  Run(0.1);
  Node* close = w.FindPath("AdFullScreen/adCloseBtn");
  ASSERT_NE(close, nullptr) << "the close button is there at once";
  TapAt(close);
  EXPECT_EQ(events, (std::vector<std::string>{"int show failed (not ready)", "int loaded", "int shown", "int closed"}));
}

TEST_F(TestAdNetworkTest, AppOpenFilledAfterTheFetchTimeOutIsFlaggedLate) {
  Start();
  // The fill now takes 6 s against a fetch limit of 5000 ms, so the time-out is reported first and
  // the ad arrives about a second later. It is marked late but can still be shown.
  w.platform.adsFillDelay = 6;
  net->LoadAppOpen("opn", {}, 5000, "");
  Run(5.1);
  EXPECT_EQ(events, std::vector<std::string>{"opn timeout (fetch time-out)"});
  Run(1.0);
  EXPECT_EQ(events.back(), "opn loaded late");
  EXPECT_TRUE(net->IsAppOpenReady("opn"));
  w.platform.adsFillDelay = 1;
  // With the delay back at 1 s the new request is filled inside its limit, and the late mark must
  // not carry over.
  net->LoadAppOpen("opn", {}, 5000, "");
  Run(1.1);
  EXPECT_EQ(events.back(), "opn loaded");
}

TEST_F(TestAdNetworkTest, BannerDrawsInItsRectAndReportsCloseTapsAndRefreshes) {
  w.SetScreenSize(540, 960);  // half the reference: one canvas unit is half a pixel
  Start();
  net->bannerRefreshSeconds = 30;
  net->LoadBanner("bnr", {{kBannerWidth, "540"}, {kBannerHeight, "135"}});
  Run(1.1);
  EXPECT_EQ(net->bannerRequestSize("bnr"), (PixelRect{0, 0, 540, 135}));
  // The rectangle is in screen pixels from the top: 825 + 135 = 960, so the banner sits on the
  // bottom edge.
  net->ShowBanner("bnr", PixelRect{0, 825, 540, 135});
  Node* v = net->bannerView("bnr");
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->sortingOrder, kBannerSortingOrder);
  // Pixels (top-left origin) to canvas units (bottom-left origin, y up).
  Vec2 topLeft = v->LocalToWorldPoint({v->RectMin().x, v->RectMax().y});
  EXPECT_NEAR(topLeft.x, 0, 0.01);
  // The top edge lies 960 - 825 = 135 pixels above the bottom, which is 270 canvas units at two
  // units per pixel.
  EXPECT_NEAR(topLeft.y, 270, 0.01);
  EXPECT_NEAR(v->size.x, 1080, 0.01);
  EXPECT_NEAR(v->size.y, 270, 0.01);
  Run(0.1);
  EXPECT_EQ(Count("bnr impression"), 1);

  TapAt(v->Find("bnrCloseBtn"));
  EXPECT_EQ(events.back(), "bnr close tapped");
  // One 30-second interval elapses, giving one refresh, and the refresh brings a second
  // impression.
  Run(30);
  EXPECT_EQ(Count("bnr refresh"), 1);
  EXPECT_EQ(Count("bnr impression"), 2);

  net->HideBanner("bnr");
  // Hiding only deactivates the node; the show without a rectangle brings the same view back.
  EXPECT_FALSE(v->activeSelf());
  net->ShowBanner("bnr");
  EXPECT_TRUE(v->activeSelf());
  // A destroyed banner drops the fill that was on its way.
  net->LoadBanner("bnr", {});
  net->DestroyBanner("bnr");
  Run(1.2);
  // The single count comes from the first load; 1.2 s is long enough for the dropped fill to have
  // shown up.
  EXPECT_EQ(Count("bnr loaded"), 1);
  EXPECT_EQ(w.FindPath("AdBanner", false), nullptr);
  net->ShowBanner("bnr");
  EXPECT_EQ(net->bannerView("bnr"), nullptr) << "nothing to show once destroyed";
}

TEST_F(TestAdNetworkTest, ConsentDialogShowsOnlyWhereRequired) {
  int dismissed = 0;
  net->ShowConsentDialog([&] { ++dismissed; });
  // Where no consent is needed the callback still runs, but on a later frame and not inside the
  // call.
  EXPECT_EQ(dismissed, 0);
  Run(0.05);
  EXPECT_EQ(dismissed, 1);
  EXPECT_EQ(net->consentView(), nullptr);

  net->consentRequired = true;
  net->ShowConsentDialog([&] { ++dismissed; });
  ASSERT_NE(net->consentView(), nullptr);
  // A required dialog waits for the button; time alone must not dismiss it.
  Run(1);
  EXPECT_EQ(dismissed, 1);
  TapAt(w.FindPath("adConsentOkBtn"));
  EXPECT_EQ(dismissed, 2);
  EXPECT_EQ(net->consentView(), nullptr);
}

TEST_F(TestAdNetworkTest, OverlaysSurviveSceneLoadsAndGoWithTheNetwork) {
  Start();
  net->LoadInterstitial("int", {});
  Run(1.1);
  Scenes::Register("AdsTestEmpty", [](World& world) { world.CreateNode("Screen"); });
  net->ShowInterstitial("int", {});
  // The scene changes while the ad is up, and the overlay has to outlive the nodes of the old
  // scene.
  w.LoadScene("AdsTestEmpty");
  Run(0.1);
  EXPECT_NE(net->fullScreenView(), nullptr);
  // Destroying the network must take both its overlay and its own node out of the world; the
  // frames after it let pending destruction finish.
  net.reset();
  Run(0.1);
  EXPECT_EQ(w.FindPath("AdFullScreen", false), nullptr);
  EXPECT_EQ(w.FindPath("TestAdNetwork", false), nullptr);
}

}  // namespace
