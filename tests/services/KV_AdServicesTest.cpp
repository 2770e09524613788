/*
 * Tests the KV_AdServices facade by putting a recording adapter behind it and comparing the calls
 * that come through. The fixture creates the services object with the adapter on the same node and
 * picks the facade up from its static instance. Tests then play the adapter's part themselves,
 * setting hasInitAdsSDK or rwdAdLoaded or invoking the completion event. A second fixture creates
 * no services up front, to cover a missing object and a missing adapter.
 */
#include "services/KV_SocialServices.h"
#include "ServicesFixture.h"

namespace {

// An adapter that records what the facade forwards; loads finish when the test says so.
class RecordingAdapter : public engine::Component, public IAdAdapter {
 public:
  // Calls are kept in order, with the banner argument written into the text, so comparing the
  // whole vector checks order and arguments together.
  std::vector<std::string> calls;
  // When set, a load finishes inside MsgLoadRwdAd itself, by writing the flag on the facade's
  // static instance.
  bool loadAtOnce = false;
  void MsgShowHomBnrAd(bool isNewRequest) override { calls.push_back(isNewRequest ? "ShowHom(true)" : "ShowHom(false)"); }
  void MsgHideHomBnrAd() override { calls.push_back("HideHom"); }
  void MsgShowGamBnrAd(bool isNewRequest) override { calls.push_back(isNewRequest ? "ShowGam(true)" : "ShowGam(false)"); }
  void MsgHideGamBnrAd() override { calls.push_back("HideGam"); }
  void MsgShowIntAd() override { calls.push_back("ShowInt"); }
  void MsgLoadRwdAd() override {
    calls.push_back("LoadRwd");
    if (loadAtOnce) KV_AdServices::instance->rwdAdLoaded = true;
  }
  void MsgShowRwdAd() override { calls.push_back("ShowRwd"); }
  void MsgCheckAds() override { calls.push_back("CheckAds"); }
  // Compares whole strings, so a banner show has to be asked for with its argument, as in
  // "ShowHom(true)".
  int Count(const std::string& c) const { return static_cast<int>(std::count(calls.begin(), calls.end(), c)); }
};

class KV_AdServicesTest : public ServicesFixture {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    // Deliberately wrong clock values, so the 60 and 1 expected later can only come from creating
    // the services.
    world->SetTargetFrameRate(30);
    world->SetTimeScale(0);
    // The callback adds the adapter while the object is being built, and the facade ends up with
    // it in ads without an explicit RegisterAdapter.
    services = CreateServicesObject(*world, [this](engine::Node& n) { adapter = n.AddComponent<RecordingAdapter>(); });
    facade = KV_AdServices::instance;
  }
  engine::Node* services = nullptr;
  KV_AdServices* facade = nullptr;
  RecordingAdapter* adapter = nullptr;
};

TEST_F(KV_AdServicesTest, CreationRegistersKeepsAndSetsTheClock) {
  ASSERT_NE(facade, nullptr);
  EXPECT_EQ(facade->node(), services);
  EXPECT_EQ(services->name, "Services");
  EXPECT_TRUE(services->persistent());
  EXPECT_EQ(facade->ads, adapter);
  EXPECT_NE(KV_SocialServices::instance, nullptr);
  EXPECT_EQ(KV_SocialServices::instance->node(), services);
  EXPECT_EQ(world->time().targetFrameRate, 60);
  EXPECT_EQ(world->timeScale(), 1);
  EXPECT_EQ(facade->curBnrAdType, KV_AdServices::BnrAdType::NotShowAfterClosed);
  EXPECT_EQ(facade->curHomBnrAdPlacement, KV_AdServices::AdPlacement::BottomMiddle);
  EXPECT_EQ(facade->curGamBnrAdPlacement, KV_AdServices::AdPlacement::TopLeft);
  EXPECT_FALSE(facade->homBnrAdCanShow || facade->gamBnrAdCanShow || facade->rwdAdLoaded || facade->rwdAdCompleted ||
               facade->hasInitAdsSDK);

  EXPECT_EQ(CreateServicesObject(*world), services);  // the loading screen made twice
  // Stops the clock again, so the effect of the extra copy made next can be seen.
  world->SetTimeScale(0);
  world->Instantiate({"Services", [](engine::Node& n) { n.AddComponent<KV_AdServices>(); }});
  // By the end of this frame the extra copy must be gone, with the first facade still the
  // instance.
  Run(1.0 / 60);
  EXPECT_EQ(KV_AdServices::instance, facade);
  EXPECT_EQ(world->timeScale(), 1);  // a later copy still sets the clock
  int servicesObjects = 0;
  // Each comparison adds 0 or 1, which counts the direct children of the root with that name.
  for (auto& n : world->root().children()) servicesObjects += n->name == "Services";
  EXPECT_EQ(servicesObjects, 1);

  // Loading an empty scene shows that the persistent services object outlives a scene change.
  engine::Scenes::Register("ServicesTestEmpty", [](engine::World&) {});
  world->LoadScene("ServicesTestEmpty");
  Run(1.0 / 60);
  EXPECT_EQ(KV_AdServices::instance, facade);
}

TEST_F(KV_AdServicesTest, BannerWishesBeforeTheSdkIsUpAreOnlyRecorded) {
  // hasInitAdsSDK is still false, so showing and hiding change the wish flags but nothing reaches
  // the adapter.
  facade->ShowHomBnrAd(true);
  facade->ShowGamBnrAd(true);
  EXPECT_TRUE(facade->homBnrAdCanShow);
  EXPECT_TRUE(facade->gamBnrAdCanShow);
  EXPECT_TRUE(adapter->calls.empty());
  facade->HideGamBnrAd();
  EXPECT_FALSE(facade->gamBnrAdCanShow);
  EXPECT_TRUE(adapter->calls.empty());

  // From here on the same calls set the flag and are also forwarded, with isNewRequest passed on
  // unchanged.
  facade->hasInitAdsSDK = true;
  facade->ShowHomBnrAd(false);
  facade->HideHomBnrAd();
  facade->ShowGamBnrAd(true);
  facade->HideGamBnrAd();
  EXPECT_EQ(adapter->calls, (std::vector<std::string>{"ShowHom(false)", "HideHom", "ShowGam(true)", "HideGam"}));
  EXPECT_FALSE(facade->homBnrAdCanShow);
}

TEST_F(KV_AdServicesTest, HasRwdAdStartsALoadAndReadsTheFlag) {
  // Asking has a side effect: with no video loaded it returns false but requests one. Once the
  // flag is set, asking again must not start another load, so the count stays at 1.
  EXPECT_FALSE(facade->HasRwdAd());
  EXPECT_EQ(adapter->Count("LoadRwd"), 1);
  facade->rwdAdLoaded = true;  // the adapter's load finished
  EXPECT_TRUE(facade->HasRwdAd());
  EXPECT_EQ(adapter->Count("LoadRwd"), 1);

  facade->rwdAdLoaded = false;
  adapter->loadAtOnce = true;
  // This holds only if the flag is read after the load request; a value taken before it would
  // still be false.
  EXPECT_TRUE(facade->HasRwdAd());  // a load that finishes synchronously
  EXPECT_EQ(adapter->Count("LoadRwd"), 2);
}

TEST_F(KV_AdServicesTest, ShowRwdAdNeedsALoadedVideo) {
  int completed = 0;
  KV_AdServices::rwdAdCompletedEvent.Subscribe([&] { ++completed; });
  facade->ShowRwdAd();
  EXPECT_EQ(adapter->Count("ShowRwd"), 0);
  EXPECT_EQ(completed, 0);
  EXPECT_FALSE(facade->rwdAdCompleted);
  facade->rwdAdLoaded = true;
  facade->ShowRwdAd();
  EXPECT_EQ(adapter->Count("ShowRwd"), 1);

  // The facade listens to this event too: rwdAdCompleted turns true without a call on the facade
  // itself.
  KV_AdServices::rwdAdCompletedEvent.Invoke();  // the adapter reports the reward
  EXPECT_TRUE(facade->rwdAdCompleted);
  EXPECT_EQ(completed, 1);
}

TEST_F(KV_AdServicesTest, InitSdkBroadcastsUntilTheSdkIsUp) {
  std::vector<std::string> heard;
  engine::Messages::Register("MsgInitSDK", [&] { heard.push_back("ads"); });
  engine::Messages::Register("MsgInitSDK", [&] { heard.push_back("analytics"); });
  engine::Messages::Register("MsgOther", [&] { heard.push_back("other"); });
  // Calling twice broadcasts twice, since only hasInitAdsSDK stops it and not the earlier call.
  // Both listeners hear each broadcast in the order they registered.
  facade->InitSDK();
  facade->InitSDK();
  EXPECT_EQ(heard, (std::vector<std::string>{"ads", "analytics", "ads", "analytics"}));
  facade->hasInitAdsSDK = true;
  facade->InitSDK();
  EXPECT_EQ(heard.size(), 4u);
}

TEST_F(KV_AdServicesTest, IntersitialAndCheckGoStraightToTheAdapter) {
  // hasInitAdsSDK is still false here, so unlike the banners these two calls do not wait for it.
  facade->ShowIntAd();
  facade->MsgCheckRequestAds();
  EXPECT_EQ(adapter->calls, (std::vector<std::string>{"ShowInt", "CheckAds"}));
}

class KV_AdServicesWithoutAdapterTest : public ServicesFixture {};

TEST_F(KV_AdServicesWithoutAdapterTest, NoVideoIsEverReady) {
  EXPECT_FALSE(KV_AdServices::HasRwdAdSafe());  // no services object at all
  // Without a services object this must simply return, as there is no instance to forward to.
  KV_AdServices::ShowRwdAdSafe();
  CreateServicesObject(*world);
  auto* facade = KV_AdServices::instance;
  ASSERT_NE(facade, nullptr);
  EXPECT_EQ(facade->ads, nullptr);
  EXPECT_FALSE(facade->HasRwdAd());
  facade->ShowRwdAd();
  facade->ShowIntAd();
  // Even with the SDK up and no adapter to forward to, the banner wish is still recorded.
  facade->hasInitAdsSDK = true;
  facade->ShowHomBnrAd(true);
  EXPECT_TRUE(facade->homBnrAdCanShow);

  // Lives on the stack and belongs to no node, so it is unregistered below before it goes out of
  // scope; the facade would otherwise keep a pointer to it.
  RecordingAdapter late;  // an adapter that registers itself later
  facade->RegisterAdapter(&late);
  facade->HasRwdAd();
  EXPECT_EQ(late.Count("LoadRwd"), 1);
  facade->UnregisterAdapter(&late);
  EXPECT_EQ(facade->ads, nullptr);
}

}  // namespace
