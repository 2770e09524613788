/*
 * Drives the offline check of KV_NetworkServices and the KV_OfflineUi notice it raises, from a
 * first offline start to the reconnect that closes the notice. A test sets what the fake device
 * reports, asks for a check, steps frames with Run and then looks under the services node for a
 * live notice. A counter and a flag in the save store carry over between checks, so the same call
 * can give a different result later in a test. A notice raised by CheckAll also holds the world at
 * time scale 0, and the tests read that scale to see when the hold is lifted.
 */
#include "AdsFixture.h"
#include "../ui/KitTestSupport.h"
#include "../ui/LayoutCheck.h"
#include "backends/headless/Doubles.h"
#include "services/KV_OfflineUi.h"
#include "ui/MySoundUtility.h"

namespace {

using Placement = KV_NetworkServices::CheckPlacement;

class KV_NetworkTest : public AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    world->platform.audio = &audio;
    sounds = world->CreateNode("Sounds");
    sounds->AddComponent<KV_Utility::MySoundUtility>();
    MakeServices(/*privacy=*/false, /*network=*/true);
    service = KV_NetworkServices::instance;
    Run(1.0 / 60);
  }
  // Skips a notice whose destruction is pending, since its node can still be listed among the
  // children. Null therefore means that no usable notice is up.
  KV_OfflineUi* Notice() const {
    for (auto& c : services->children())
      if (!c->destroyPending())
        if (auto* ui = c->GetComponent<KV_OfflineUi>()) return ui;
    return nullptr;
  }
  void Offline(bool off) {
    device.reachability = off ? engine::Reachability::NotReachable : engine::Reachability::ViaLocalAreaNetwork;
  }
  // The default makes a missing key read as 0, so a test that must prove nothing was stored asks
  // HasKey instead.
  int Stat() const { return engine::SaveFile::Store().GetInt(Keys::showOfflineUiTime, 0); }
  bool Shown() const { return engine::SaveFile::Store().GetBool(Keys::hasShowOfflineUi, false); }

  backends::headless::RecordingAudio audio{nullptr};
  engine::Node* sounds = nullptr;
  KV_NetworkServices* service = nullptr;
};

TEST_F(KV_NetworkTest, OfflineGameStartsFirstNoNoticeThenWithLaterThenWithout) {
  Offline(true);
  struct Step {
    // The expected state after each offline start: start 1 only counts, start 2 raises the notice
    // with the Later button, and from start 3 on that button is gone.
    int count;
    bool notice, later, held;
  } steps[] = {{1, false, false, false}, {2, true, true, true}, {3, true, false, true}, {4, true, false, true}};
  for (const Step& s : steps) {
    KV_NetworkServices::CheckAll();
    Run(0.5);
    EXPECT_EQ(Stat(), s.count);
    KV_OfflineUi* ui = Notice();
    ASSERT_EQ(ui != nullptr, s.notice) << "start " << s.count;
    EXPECT_EQ(world->timeScale(), s.held ? 0 : 1) << "start " << s.count;
    EXPECT_EQ(Shown(), s.count > 1);
    if (!ui) continue;
    EXPECT_EQ(ui->laterBtn->node()->activeSelf(), s.later);
    EXPECT_TRUE(ui->offlineTitle->activeSelf());
    EXPECT_FALSE(ui->onlineTitle->activeSelf());
    // Removing the notice by hand makes sure the next round finds the one its own check raised.
    ui->node()->Destroy();
    Run(0.1);
  }
}

// The notice on every shape, also turned while it is up: the whole panel in the safe area and,
// held sideways, above the banner the game screens keep at the bottom.
TEST_F(KV_NetworkTest, TheNoticeFitsTheSafeAreaAboveTheBanner) {
  Offline(true);
  KV_NetworkServices::CheckAll();  // the first finding shows none
  // The second pass opens the notice with width and height swapped and no insets, then gives the
  // world its real shape, so the panel has to lay itself out again while visible.
  for (bool turned : {false, true})
  for (const layout_check::Shape& shape : layout_check::Shapes()) {
    // Shown the other way up first, then the device is turned while it is up.
    world->SetScreenSize(turned ? shape.h : shape.w, turned ? shape.w : shape.h);
    world->SetSafeArea(turned ? engine::World::SafeArea{} : shape.insets);
    KV_NetworkServices::CheckAll();
    Run(0.5);
    // Size and insets change together before the single frame, so the panel is measured against
    // the final shape.
    if (turned) world->SetScreenSize(shape.w, shape.h), world->SetSafeArea(shape.insets), Run(1.0 / 60);
    KV_OfflineUi* ui = Notice();
    ASSERT_NE(ui, nullptr) << shape.name;
    const layout_check::Box room = layout_check::ClearBox(*world);
    const layout_check::Box panel = layout_check::DrawnBox(*world, *ui->panel);
    EXPECT_TRUE(panel.Inside(room)) << shape.name << (turned ? " turned " : " ") << panel.Text() << " in " << room.Text();
    ui->node()->Destroy();
    Run(0.1);
  }
}

TEST_F(KV_NetworkTest, OnlineStartsStoreNothingAndRunTheGame) {
  // Starting from a stopped world proves that the online check writes 1 itself and does not merely
  // leave the scale alone.
  world->SetTimeScale(0);
  KV_NetworkServices::CheckAll();
  EXPECT_EQ(world->timeScale(), 1);
  EXPECT_FALSE(engine::SaveFile::Store().HasKey(Keys::showOfflineUiTime));
  EXPECT_EQ(Notice(), nullptr);
}

TEST_F(KV_NetworkTest, OtherPlacements) {
  Offline(true);
  service->CheckNetworkServices(Placement::HomeMenu);  // no notice yet: no hold either
  EXPECT_EQ(Notice(), nullptr);
  EXPECT_EQ(world->timeScale(), 1);
  service->CheckNetworkServices(Placement::GameOver);
  ASSERT_NE(Notice(), nullptr);
  EXPECT_TRUE(Notice()->laterBtn->node()->activeSelf());
  EXPECT_TRUE(Shown());
  // The notice at game over sets the shown flag but leaves the start counter at 0; only the flag
  // has changed before the home menu is checked again.
  EXPECT_EQ(Stat(), 0);
  Notice()->node()->Destroy();
  Run(0.1);
  // The same call that raised nothing above now raises a notice, this time without Later.
  service->CheckNetworkServices(Placement::HomeMenu);
  ASSERT_NE(Notice(), nullptr);
  EXPECT_FALSE(Notice()->laterBtn->node()->activeSelf());
}

TEST_F(KV_NetworkTest, LaterLiftsTheHoldAndTheNoticeGoes) {
  Offline(true);
  KV_NetworkServices::CheckAll();
  // The first offline start shows nothing, so it takes two to get a notice.
  KV_NetworkServices::CheckAll();
  Run(0.5);
  ASSERT_NE(Notice(), nullptr);
  Tap(Notice()->laterBtn->node());
  // The hold is already gone right after the tap, while the notice itself has a further 0.3 s to
  // disappear.
  EXPECT_EQ(world->timeScale(), 1);
  Run(0.3);
  EXPECT_EQ(Notice(), nullptr);
}

TEST_F(KV_NetworkTest, CheckWarnsWhileOfflineAndOnceOnlineConfirmsCatchesUpAndGoes) {
  Consent();
  Offline(true);
  facade->InitSDK();  // fails offline
  Run(0.2);
  ASSERT_FALSE(facade->hasInitAdsSDK);
  KV_NetworkServices::CheckAll();
  KV_NetworkServices::CheckAll();
  Run(0.5);
  KV_OfflineUi* ui = Notice();
  ASSERT_NE(ui, nullptr);
  ui->warningSound = kit_test::MakeClip("warning");
  Tap(ui->checkBtn->node());
  EXPECT_EQ(audio.CountOf("warning"), 1);
  // A failed check plays the warning and keeps the game held.
  EXPECT_EQ(world->timeScale(), 0);
  Run(1);
  ASSERT_EQ(Notice(), ui) << "the notice stays while offline";

  Offline(false);
  // Taken as a baseline because InitSDK was already called while offline; only the one extra call
  // from the tap matters.
  const int initsBefore = net->initCalls();
  Tap(ui->checkBtn->node());
  EXPECT_EQ(world->timeScale(), 1);
  EXPECT_EQ(net->initCalls(), initsBefore + 1) << "the ad layer is asked to catch up";
  Run(0.5);
  EXPECT_TRUE(ui->onlineTitle->activeSelf());
  EXPECT_FALSE(ui->offlineTitle->activeSelf());
  // The online title is still up half a second after the tap and the notice closes by itself
  // within the next 2.5 s.
  Run(2.5);
  EXPECT_EQ(Notice(), nullptr);
  EXPECT_TRUE(facade->hasInitAdsSDK);
}

}  // namespace
