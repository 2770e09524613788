/*
 * Drives the tips component through its show calls and checks the text and the visibility of its
 * label and background as frames pass. The fixture wires a fake device and a small text table into
 * a world, then hides both nodes, so a visible node proves that a call was accepted. Tests change
 * the device's reachability or language before a call and step the world to let a tip run out.
 */
#include <gtest/gtest.h>

#include "KitTestSupport.h"
#include "backends/headless/Doubles.h"
#include "engine/Localization.h"
#include "engine/Presentation.h"
#include "ui/KitLocalization.h"
#include "ui/MyTipsUi.h"

namespace {

using engine::Node;
using KV_Utility::MyTipsUi;
using kit_test::RunFor;

class MyTipsUiTest : public ::testing::Test {
 protected:
  // Declared before the world, so it is destroyed after it and the pointer the platform holds
  // stays valid to the end.
  backends::headless::FakeDevice device;
  engine::World w;
  MyTipsUi* tips = nullptr;
  Node* label = nullptr;
  Node* bg = nullptr;

  void SetUp() override {
    w.platform.device = &device;
    engine::Localization::Table(KV_Utility::kKitLocalizationTable)
        .LoadCsv(
            "Key,English,Japanese\n"
            "OfflineTitle,No connection,オフライン\n"
            "VideoNotReady,Video not ready,動画の準備中\n"
            "NotEnoughCoin,Not enough coins,コイン不足\n"
            "NotEnoughDiamond,Not enough diamonds,ダイヤ不足\n");
    Node* root = w.CreateNode("TipsUi");
    bg = root->CreateChild("bgImage");
    label = root->CreateChild("tipsText");
    tips = root->AddComponent<MyTipsUi>();
    tips->bgImage = bg->AddComponent<engine::Image>();
    tips->tipsText = label->AddComponent<engine::Label>();
    bg->SetActive(false);
    label->SetActive(false);
  }
  // The offline check is a static shared by every test, so a replacement made in one test has to
  // be undone here or it would leak into the next.
  void TearDown() override { MyTipsUi::IsOffline = &MyTipsUi::DeviceIsOffline; }
  const std::string& text() const { return tips->tipsText->text; }
};

TEST_F(MyTipsUiTest, OfflineTipAndASecondCallWhileItShowsDoesNothing) {
  device.reachability = engine::Reachability::NotReachable;
  tips->ShowVideoNotReadyTips();
  EXPECT_EQ(text(), "No connection");
  EXPECT_TRUE(bg->activeSelf());
  EXPECT_TRUE(label->activeSelf());

  // The device is back online, so a repeated call that was wrongly accepted would change the text
  // to "Video not ready" and be noticed.
  device.reachability = engine::Reachability::ViaCarrier;
  for (double wait : {0.5, 0.7}) {  // 0.5 s and 1.2 s in: still showing
    RunFor(w, wait);
    tips->ShowVideoNotReadyTips();
    tips->ShowNotEnoughCoinsTips();
    EXPECT_EQ(text(), "No connection");
  }
  RunFor(w, 0.2);  // 1.4 s in: the label has grown, stayed 1 s and shrunk away
  EXPECT_FALSE(bg->activeSelf());
  EXPECT_FALSE(label->activeSelf());

  tips->ShowVideoNotReadyTips();
  EXPECT_EQ(text(), "Video not ready");
}

// At time scale 0 scaled time stands still, so the tip can only end here if its animation runs on
// unscaled time.
TEST_F(MyTipsUiTest, TipEndsWhileTheGameIsHeld) {
  w.SetTimeScale(0);
  tips->ShowNotEnoughDiamondsTips();
  EXPECT_EQ(text(), "Not enough diamonds");
  RunFor(w, 1.4);
  EXPECT_FALSE(bg->activeSelf());
}

TEST_F(MyTipsUiTest, TextsFollowTheDeviceLanguageAndTheOfflineCheckCanBeReplaced) {
  device.language = "Japanese";
  MyTipsUi::IsOffline = [] { return false; };
  // The device reports no connection but the replaced check says online; the Japanese "not ready"
  // text proves that the replacement decides.
  device.reachability = engine::Reachability::NotReachable;
  tips->ShowVideoNotReadyTips();
  EXPECT_EQ(text(), "動画の準備中");
  EXPECT_EQ(KV_Utility::KitLocalization().currentLanguage(), "Japanese");
}

TEST_F(MyTipsUiTest, WithoutALabelNothingShows) {
  tips->tipsText = nullptr;
  tips->ShowNotEnoughCoinsTips();
  EXPECT_FALSE(bg->activeSelf());
}

}  // namespace
