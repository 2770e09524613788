#include "core/MyGame.h"

#include "core/Keys.h"
#include "core/RewardedClaim.h"
#include "core/SoundManager.h"
#include "core/UICurrencyCollect.h"
#include "../services/ServicesFixture.h"
#include "../ui/LayoutCheck.h"

namespace {

using P = GameData::AdPlacement;

// An adapter whose video is always loaded and whose show only records.
class ReadyAdapter : public engine::Component, public IAdAdapter {
 public:
  // Tells an offer that really started a video from one that ended in the notice.
  int shows = 0;
  void MsgShowHomBnrAd(bool) override {}
  void MsgHideHomBnrAd() override {}
  void MsgShowGamBnrAd(bool) override {}
  void MsgHideGamBnrAd() override {}
  void MsgShowIntAd() override {}
  // Loading succeeds at once, so an offer made after the services object exists finds a video.
  // Nothing in this adapter clears the flag again, not even a show.
  void MsgLoadRwdAd() override { KV_AdServices::instance->rwdAdLoaded = true; }
  void MsgShowRwdAd() override { ++shows; }
  void MsgCheckAds() override {}
};

// Adds recorded sound and a MyGame to the services fixture. The adapter stays null until a test
// calls WithReadyVideo, so tests that don't call it run without a video.
class MyGameTest : public ServicesFixture {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    // The event is static and may still hold subscribers from elsewhere in the test program.
    MyGame::OnDiamondUpdateEvent.Clear();
    // Audio is connected before the SoundManager and MyGame are made. Only the three clips whose
    // plays are counted below get loaded.
    world->platform.audio = &audio;
    audio.SetClock(world.get());
    sounds = world->CreateNode("SoundManager")->AddComponent<SoundManager>();
    for (auto name : {"buttonSound", "warningSound", "successSound"}) sounds->SetClip(name, MakeClip(name));
    game = MyGame::Create(*world);
  }
  void TearDown() override {
    // The claim test subscribes a lambda that refers to its own local variables. Those are gone by
    // now, so the subscription has to go before anything can raise the event again.
    MyGame::OnDiamondUpdateEvent.Clear();
    ServicesFixture::TearDown();
  }
  static engine::AudioClipRef MakeClip(std::string name) {
    auto clip = std::make_shared<engine::AudioClip>();
    // The recorder's CountOf finds plays by this name; the samples are silence.
    clip->name = std::move(name);
    clip->samples.assign(4410, 0);
    return clip;
  }
  void WithReadyVideo() {
    CreateServicesObject(*world, [this](engine::Node& n) { adapter = n.AddComponent<ReadyAdapter>(); });
  }
  // Invokes the handler directly, without raycast or visibility check. A click on a hidden panel's
  // button therefore still reaches the code, which must refuse it by itself.
  void Click(engine::Button* b) { b->onClick.Invoke(); }
  int Icons() { return kitCount(*game->node(), "CurrencyIcon"); }
  static int kitCount(const engine::Node& parent, const std::string& name) {
    int n = 0;
    // A destroyed node can stay among the children until the frame ends, so nodes waiting for
    // destruction are left out of the count.
    for (auto& c : parent.children()) n += c->name == name && !c->destroyPending();
    return n;
  }

  backends::headless::RecordingAudio audio;
  SoundManager* sounds = nullptr;
  MyGame* game = nullptr;
  ReadyAdapter* adapter = nullptr;
};

TEST_F(MyGameTest, CreateBuildsTheLongLivedPanelsOnce) {
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(MyGame::Instance, game);
  EXPECT_TRUE(game->node()->persistent());
  EXPECT_EQ(world->time().targetFrameRate, 60);
  for (auto* n : {game->shopUI, game->claimDiamondUI, game->rewardVideoNotReadyUI}) {
    ASSERT_NE(n, nullptr);
    EXPECT_FALSE(n->activeSelf());
    EXPECT_TRUE(n->IsChildOf(game->node()));
  }
  EXPECT_NE(game->diamondObj, nullptr);
  EXPECT_NE(game->diamondCountText, nullptr);
  EXPECT_NE(game->videoAddDiamondBtn, nullptr);
  EXPECT_NE(game->closeShopBtn, nullptr);
  EXPECT_NE(game->claimDiamondBtn, nullptr);
  EXPECT_NE(game->claimDiamondCountText, nullptr);
  ASSERT_NE(game->currencyCollect, nullptr);
  EXPECT_EQ(game->currencyCollect->node(), game->node());
  EXPECT_EQ(game->currencyCollect->endPos, game->diamondObj);

  // There are two ways to ask for a second MyGame. Create hands back the existing one, while a
  // copy instantiated directly must remove itself, which is complete after one frame.
  EXPECT_EQ(MyGame::Create(*world), game);
  world->Instantiate({"MyGame", [](engine::Node& n) { n.AddComponent<MyGame>(); }});
  Run(1.0 / 60);
  EXPECT_EQ(MyGame::Instance, game);
  EXPECT_EQ(kitCount(world->root(), "MyGame"), 1);
}

TEST_F(MyGameTest, ShopWithoutAVideoShowsTheNoticeForTwoSeconds) {
  CreateServicesObject(*world);  // no adapter yet: nothing is ever ready
  // The home banner is switched on first, so that opening the shop has something to hide and
  // closing it something to bring back.
  KV_AdServices::instance->ShowHomBnrAd(true);
  GameData::moneyCount = 345;
  game->ShowShopUI();
  EXPECT_FALSE(KV_AdServices::instance->homBnrAdCanShow);
  EXPECT_TRUE(game->shopUI->activeSelf());
  EXPECT_EQ(game->diamondCountText->text, "345");

  Click(game->videoAddDiamondBtn);
  EXPECT_EQ(GameData::RwdPlacement, P::RwdGet100Diamond);
  EXPECT_EQ(audio.CountOf("warningSound"), 1);
  Run(1.0 / 60);
  EXPECT_TRUE(game->rewardVideoNotReadyUI->activeInHierarchy());
  // With the frame above, about 1.92 seconds have passed here and the notice still stands; the
  // next 0.15 take it to about 2.07, past its two seconds.
  Run(1.9);
  EXPECT_TRUE(game->rewardVideoNotReadyUI->activeInHierarchy());
  Run(0.15);
  EXPECT_FALSE(game->rewardVideoNotReadyUI->activeInHierarchy());

  Click(game->closeShopBtn);
  EXPECT_FALSE(game->shopUI->activeSelf());
  EXPECT_TRUE(KV_AdServices::instance->homBnrAdCanShow);
}

TEST_F(MyGameTest, ARepeatedNoticeGetsItsFullTwoSeconds) {
  game->ShowRewardVideoNotReadyUI();
  Run(1.5);
  // The first notice would end at 2.0 seconds. This offer at 1.5 starts the time anew, so the
  // notice is still there at 2.5 and gone at 3.6, just after 3.5.
  RewardedClaim::Offer(P::AddTipsNum);  // a screen's video button, nothing ready
  EXPECT_EQ(GameData::RwdPlacement, P::AddTipsNum);
  Run(1.0);
  EXPECT_TRUE(game->rewardVideoNotReadyUI->activeInHierarchy());
  Run(1.1);
  EXPECT_FALSE(game->rewardVideoNotReadyUI->activeInHierarchy());
}

TEST_F(MyGameTest, GrantsOnlyItsOwnPlacementOneSecondAfterTheEvent) {
  WithReadyVideo();
  EXPECT_TRUE(RewardedClaim::Offer(P::AddTipsNum));
  EXPECT_EQ(adapter->shows, 1);
  KV_AdServices::rwdAdCompletedEvent.Invoke();
  Run(2);
  EXPECT_FALSE(game->claimDiamondUI->activeSelf());

  game->ShowShopUI();
  Click(game->videoAddDiamondBtn);
  EXPECT_EQ(adapter->shows, 2);
  EXPECT_FALSE(game->rewardVideoNotReadyUI->activeSelf());
  KV_AdServices::rwdAdCompletedEvent.Invoke();
  // Earned with the video, so in the store at once: a kill before the claim loses nothing.
  EXPECT_EQ(GameData::moneyCount, 100);
  EXPECT_EQ(prefs->GetInt(Keys::moneyCount, -1), 100);
  Run(0.95);
  EXPECT_FALSE(game->claimDiamondUI->activeSelf());
  Run(0.1);
  EXPECT_TRUE(game->claimDiamondUI->activeSelf());
  EXPECT_EQ(game->getDiamondCount, 100);
  EXPECT_EQ(game->claimDiamondCountText->text, "100");
  EXPECT_EQ(audio.CountOf("successSound"), 1);
  EXPECT_EQ(GameData::moneyCount, 100);
}

TEST_F(MyGameTest, ClaimCreditsOncePerOpeningAndWritesTheBalance) {
  GameData::moneyCount = 40;
  int updates = 0;
  int seenBalance = 0;
  MyGame::OnDiamondUpdateEvent.Subscribe([&] {
    ++updates;
    seenBalance = GameData::moneyCount;
  });
  game->ShowShopUI();
  GameData::RwdPlacement = P::RwdGet100Diamond;
  KV_AdServices::rwdAdCompletedEvent.Invoke();
  EXPECT_EQ(prefs->GetInt(Keys::moneyCount, -1), 140);
  Run(1.1);
  ASSERT_TRUE(game->claimDiamondUI->activeSelf());
  EXPECT_EQ(game->diamondCountText->text, "40");  // shown once the coins land

  Click(game->claimDiamondBtn);
  Click(game->claimDiamondBtn);
  EXPECT_EQ(audio.CountOf("buttonSound"), 1);
  Run(1.0 / 60);
  EXPECT_GT(Icons(), 0);
  EXPECT_TRUE(game->currencyCollect->playing());
  Run(game->currencyCollect->Duration());
  EXPECT_EQ(updates, 0);  // the balance shows when the coins land
  Run(0.3);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(seenBalance, 140);
  EXPECT_EQ(GameData::moneyCount, 140);
  EXPECT_EQ(prefs->GetInt(Keys::moneyCount, -1), 140);
  EXPECT_EQ(game->diamondCountText->text, "140");
  Run(0.3);
  EXPECT_FALSE(game->claimDiamondUI->activeSelf());
  EXPECT_EQ(Icons(), 0);
  Click(game->claimDiamondBtn);  // a hidden panel's button cannot credit again
  Run(2);
  EXPECT_EQ(GameData::moneyCount, 140);

  // The next video opens the panel again: one more claim.
  KV_AdServices::rwdAdCompletedEvent.Invoke();
  Run(1.1);
  Click(game->claimDiamondBtn);
  Run(2);
  EXPECT_EQ(GameData::moneyCount, 240);
  EXPECT_EQ(updates, 2);
}

// Screens and MyGame hear the same completed event, and each must compare the placement with its
// own before granting. Here the placement is the shop's, so the screen grants nothing while MyGame
// opens its claim panel.
TEST_F(MyGameTest, TwoListenersOneShopVideoGrantedOnceByMyGame) {
  int screenGrants = 0;
  RewardedClaim::Listener screen;
  screen.Subscribe([&] {
    if (RewardedClaim::Is(P::ShootMergeGetCoins)) ++screenGrants;
  });
  GameData::RwdPlacement = P::RwdGet100Diamond;
  KV_AdServices::rwdAdCompletedEvent.Invoke();
  // From here on the screen's handler must not run, as for a screen that was closed while the
  // video played.
  screen.Unsubscribe();
  KV_AdServices::rwdAdCompletedEvent.Invoke();  // after the screen went inactive
  EXPECT_FALSE(screen.subscribed());
  Run(1.1);
  EXPECT_EQ(screenGrants, 0);
  EXPECT_TRUE(game->claimDiamondUI->activeSelf());
}

TEST(UICurrencyCollectTest, IconCountRule) {
  struct Case {
    int count, maxCurrency, minIcon, maxIcon, expected;
  };
  // Whole units of maxCurrency in count decide: 19 of 20 is no unit and gives the minimum 4, 20 of
  // 20 is one and gives 12, and 400 of 20 is twenty units but still stops at 12.
  const Case cases[] = {
      {20, 20, 4, 12, 12},  // one unit of currency: maxIcon
      {19, 20, 4, 12, 4},   // below one unit: the minimum
      {0, 20, 4, 12, 4},
      {-5, 20, 4, 12, 4},
      {400, 20, 4, 12, 12},
      {20, 100, 4, 12, 4},
      {20, 5, 1, 3, 3},
      {20, 0, 4, 12, 4},    // no division by zero
      {20, 20, 9, 3, 9},    // crossed limits: the minimum wins
  };
  for (const auto& c : cases)
    EXPECT_EQ(UICurrencyCollect::IconCount(c.count, c.maxCurrency, c.minIcon, c.maxIcon), c.expected)
        << c.count << "/" << c.maxCurrency << " in " << c.minIcon << ".." << c.maxIcon;
}

// The burst has three stretches: the icons spread around the start, fly to the target, and then
// playing() stays true for timeToStop after the last icon is gone. A start during that time is
// ignored.
TEST_F(MyGameTest, BurstFliesToTheTargetAndIgnoresASecondStart) {
  auto* host = world->CreateNode("Screen");
  auto* fx = host->AddComponent<UICurrencyCollect>();
  fx->BoombToCollectCurrency({0, 0}, 20, {300, 800});
  // If this second start were accepted, there would be twice maxIcon icons.
  fx->BoombToCollectCurrency({0, 0}, 20, {300, 800});
  EXPECT_EQ(kitCount(*host, "CurrencyIcon"), fx->maxIcon);
  Run(fx->timeToBoom + 0.05);
  for (auto& c : host->children()) {
    const engine::Vec2 p = c->WorldPosition();
    EXPECT_LE(std::abs(p.x), fx->range + 1);
    EXPECT_LE(std::abs(p.y), fx->range + 1);
  }
  // The times add up to 0.05 seconds before the end of the flight here, and to 0.15 after it once
  // the next 0.2 have run.
  Run(fx->timeToCollect - 0.1);
  EXPECT_TRUE(fx->playing());
  Run(0.2);
  EXPECT_EQ(kitCount(*host, "CurrencyIcon"), 0);  // all arrived
  Run(fx->timeToStop);
  EXPECT_FALSE(fx->playing());
  // The first burst is over, so a new one may start. An amount of zero still shows the minimum
  // number of icons.
  fx->BoombToCollectCurrency({0, 0}, 0, {300, 800});
  EXPECT_EQ(kitCount(*host, "CurrencyIcon"), fx->minIcon);
}

}  // namespace

namespace {

// The shop and its claim on the screen either way up, also when turned while open: both fully
// on the screen, apart from each other, the notice clear of the banner; held sideways the shop
// alone stands in the middle.
TEST_F(MyGameTest, TheShopAndItsClaimFitEitherWayUp) {
  struct Case {
    int w, h;
    bool turned;  // opened the other way up, then turned
  } cases[] = {{1080, 1920, false}, {1920, 1080, false}, {1920, 1080, true}, {1080, 1920, true}, {2340, 1080, false}};
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h) + (c.turned ? " turned" : "");
    // A turned case opens the shop with width and height swapped: {1920, 1080, true} starts at
    // 1080x1920 and is turned below while the shop is open.
    world->SetScreenSize(c.turned ? c.h : c.w, c.turned ? c.w : c.h);
    world->Step(1.f / 60);
    game->ShowShopUI();
    world->Step(1.f / 60);
    if (c.turned) world->SetScreenSize(c.w, c.h), world->Step(1.f / 60);
    const layout_check::Box screen{{0, 0}, world->screenSize()};
    const layout_check::Box shop = layout_check::DrawnBox(*world, *game->shopUI->Find("panel"));
    EXPECT_TRUE(shop.Inside(screen)) << what << " shop " << shop.Text();
    // The centre is checked only while the shop is alone on a wide screen, since the claim moves
    // in beside it later.
    if (c.w > c.h) {
      EXPECT_NEAR((shop.min.x + shop.max.x) / 2, c.w / 2.f, 1) << what << " shop " << shop.Text();
    }

    GameData::RwdPlacement = P::RwdGet100Diamond;
    KV_AdServices::rwdAdCompletedEvent.Invoke();
    Run(1.1);  // the grant opens the claim beside or below the shop
    ASSERT_TRUE(game->claimDiamondUI->activeInHierarchy()) << what;
    // Measured again because opening the claim can move the shop, so the box taken earlier no
    // longer counts.
    const layout_check::Box moved = layout_check::DrawnBox(*world, *game->shopUI->Find("panel"));
    const layout_check::Box claim = layout_check::DrawnBox(*world, *game->claimDiamondUI->Find("panel"));
    EXPECT_TRUE(moved.Inside(screen) && claim.Inside(screen)) << what << " shop " << moved.Text() << " claim " << claim.Text();
    EXPECT_FALSE(moved.Overlaps(claim)) << what << " shop " << moved.Text() << " claim " << claim.Text();

    const engine::Vec2 cv = world->canvasSize();
    // Upper edge of the strip kept for the banner, in screen pixels like the notice box. It is a
    // fifth of the canvas height when held sideways, otherwise a quarter of the width: an upright
    // canvas 1080 wide keeps 270 units.
    const float banner = world->WorldToScreen({0, cv.x > cv.y ? cv.y / 5 : cv.x / 4}).y;
    const layout_check::Box notice = layout_check::ScreenBox(*world, *game->rewardVideoNotReadyUI);
    EXPECT_GE(notice.min.y, banner) << what << " notice " << notice.Text();
    // Both panels are closed here, so that the next size starts with neither open.
    game->claimDiamondUI->SetActive(false);
    game->shopUI->SetActive(false);
  }
}

}  // namespace
