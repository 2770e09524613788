#include <gtest/gtest.h>

#include <vector>

#include "core/HomeLoading.h"
#include "core/KeepAlive.h"
#include "core/MyGame.h"
#include "core/SoundManager.h"
#include "core/Tolv.h"
#include "HubFixture.h"
#include "../LooksSupport.h"
#include "engine/Localization.h"
#include "services/KV_AdServices.h"
#include "ui/MyPoolUtility.h"
#include "ui/MySoundUtility.h"

namespace {

using hub_test::HubFixture;

HomeLoading* Loading(engine::World& w) {
  engine::Node* canvas = w.FindPath("Canvas", false);
  return canvas ? canvas->GetComponent<HomeLoading>() : nullptr;
}

TEST(HomeLoadingProgressText, ThousandthsShowAsWholePercents) {
  screen_test::UseEnglishTexts();
  engine::World w;
  engine::Node* n = w.CreateNode("Loading");
  auto* loading = n->AddComponent<HomeLoading>();
  loading->loadingBar = n->CreateChild("Bar")->AddComponent<engine::Slider>();
  loading->loadingProgress = n->CreateChild("Text")->AddComponent<engine::Label>();
  struct Case {
    int progress;
    const char* text;
    float bar;
  };
  for (const Case& c : {Case{0, "0 %", 0}, Case{7, "0 %", 0.007f}, Case{14, "1 %", 0.014f}, Case{504, "50 %", 0.504f},
                        Case{994, "99 %", 0.994f}, Case{1000, "100 %", 1}, Case{1001, "100 %", 1}}) {
    loading->SetProgress(c.progress);
    EXPECT_EQ(loading->loadingProgress->text, c.text) << c.progress;
    EXPECT_FLOAT_EQ(loading->loadingBar->value(), c.bar) << c.progress;
  }
  engine::Localization::Reset();
}

// Each language writes the percent its own way: the sign's side, its own sign, its digits.
TEST(HomeLoadingProgressText, EachLanguageWritesThePercentItsOwnWay) {
  screen_test::UseEnglishTexts();
  auto& table = engine::Localization::Table("Localization");
  engine::World w;
  auto* loading = w.CreateNode("Loading")->AddComponent<HomeLoading>();
  loading->loadingProgress = loading->node()->CreateChild("Text")->AddComponent<engine::Label>();
  struct Case {
    const char* language;
    int progress;
    const char* text;
  };
  for (const Case& c : {Case{"English", 420, "42 %"}, Case{"Turkish", 420, "%42"}, Case{"Turkish", 1001, "%100"},
                        Case{"Arabic", 420, "42\u066A"}, Case{"Persian", 420, "\u06F4\u06F2\u066A"},
                        Case{"Persian", 1000, "\u06F1\u06F0\u06F0\u066A"}, Case{"French", 70, "7\u00A0%"},
                        Case{"Japanese", 990, "99%"}}) {
    ASSERT_TRUE(table.SetLanguage(c.language));
    loading->SetProgress(c.progress);
    EXPECT_EQ(loading->loadingProgress->text, c.text) << c.language << " " << c.progress;
  }
  engine::Localization::Reset();
}

class HomeLoadingTest : public HubFixture {};

// A load that is ready at once still runs the bar from 0 to 1001 in steps of 7, one step per
// frame (each 0.01 s wait ends at the next 1/60 s frame), and the hub comes the frame after.
TEST_F(HomeLoadingTest, BarRunsFromZeroTo1001InStepsOfSevenBeforeTheHubAppears) {
  Launch();
  ASSERT_EQ(w().sceneName(), "Loading");
  HomeLoading* loading = Loading(w());
  ASSERT_NE(loading, nullptr);
  // The launch frame already ran the screen's first step.
  std::vector<int> shown{loading->shownProgress()};
  int frames = 0;
  while (w().sceneName() == "Loading" && frames < 600) {
    w().Step(hub_test::kDt);
    ++frames;
    if (HomeLoading* l = Loading(w()); l && w().sceneName() == "Loading") {
      if (shown.empty() || shown.back() != l->shownProgress()) shown.push_back(l->shownProgress());
      EXPECT_EQ(l->loadingProgress->text, std::to_string(l->shownProgress() / 10) + " %");
    }
  }
  ASSERT_EQ(w().sceneName(), "Home");
  ASSERT_EQ(shown.size(), 143u);
  for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], 7 * static_cast<int>(i + 1));
  // The launch frame shows 7 and frame 143 shows 1001; the next step's wait ends on frame
  // 144, which allows the activation: 2.4 s of game time at 60 frames a second.
  EXPECT_EQ(frames + 1, 144);
  EXPECT_NEAR(w().time().time, 144.0 / 60, 1e-6);
}

TEST_F(HomeLoadingTest, TheLastStepReads100PercentWhileTheLoadingScreenIsStillUp) {
  Launch();
  Frames(142);  // frames 2..143 of the run
  ASSERT_EQ(w().sceneName(), "Loading");
  EXPECT_EQ(Loading(w())->shownProgress(), 1001);
  EXPECT_EQ(Loading(w())->loadingProgress->text, "100 %");
  EXPECT_FLOAT_EQ(Loading(w())->loadingBar->value(), 1);
  Frames(1);
  EXPECT_EQ(w().sceneName(), "Home");
}

// The skip is seen after the next step's wait: the bar jumps to 1000 and the hub replaces
// the loading screen at the end of that same frame.
TEST_F(HomeLoadingTest, LoadingHomeNowOpensTheHubAfterTheNextStep) {
  Launch();
  Frames(10);
  HomeLoading* loading = Loading(w());
  EXPECT_EQ(loading->shownProgress(), 77);
  loading->LoadingHomeNow();
  EXPECT_EQ(w().sceneName(), "Loading");
  Frames(1);
  EXPECT_EQ(w().sceneName(), "Home");
}

TEST_F(HomeLoadingTest, AgeNoticeFreezesTheBarAndClosingItResumesWhereItStopped) {
  Launch();
  HomeLoading* loading = Loading(w());
  // Outside the China build the corner is hidden.
  EXPECT_FALSE(loading->cnObj->activeInHierarchy());
  Frames(30);
  const int held = loading->shownProgress();
  loading->OnClickAgeBtn();
  EXPECT_EQ(w().timeScale(), 0);
  Frames(600);
  EXPECT_EQ(w().sceneName(), "Loading");
  EXPECT_EQ(loading->shownProgress(), held);
  EXPECT_TRUE(loading->agePanel->activeSelf());
  loading->OnClickCloseAgePanelBtn();
  EXPECT_EQ(w().timeScale(), 1);
  EXPECT_FALSE(loading->agePanel->activeSelf());
  Frames(1);
  EXPECT_EQ(loading->shownProgress(), held + 7);
  EXPECT_GT(FramesUntilScene("Home"), 0);
}

TEST_F(HomeLoadingTest, ALaterStartPercentStartsTheBarThere) {
  Launch();
  Frames(1);  // the screen's own run has started: replace it
  HomeLoading* loading = Loading(w());
  loading->StopAllCoroutines();
  loading->StartCoroutine(loading->LoadNormalScene("Home", 0.5f));
  std::vector<int> shown{loading->shownProgress()};
  while (w().sceneName() == "Loading" && shown.size() < 600) {
    w().Step(hub_test::kDt);
    if (w().sceneName() == "Loading" && loading->shownProgress() != shown.back()) shown.push_back(loading->shownProgress());
  }
  EXPECT_EQ(w().sceneName(), "Home");
  EXPECT_EQ(shown.front(), 507);
  EXPECT_EQ(shown.back(), 1004);
  EXPECT_EQ(shown.size(), 72u);
}

TEST_F(HomeLoadingTest, TheLoadingSceneMakesTheLongLivedObjectsAndTheyOutliveIt) {
  Launch();
  ASSERT_NE(TolvSDK::Tolv::Instance, nullptr);
  ASSERT_NE(TolvSDK::Tolv::Instance->myLanguage, nullptr);
  ASSERT_NE(SoundManager::Instance, nullptr);
  ASSERT_NE(MyGame::Instance, nullptr);
  ASSERT_NE(KV_AdServices::instance, nullptr);
  ASSERT_NE(KV_Utility::MySoundUtility::instance, nullptr);
  ASSERT_NE(KV_Utility::MyPoolUtility::instance, nullptr);
  EXPECT_EQ(w().time().targetFrameRate, 60);
  // The sound manager took its clips from the assets by their own names.
  EXPECT_EQ(SoundManager::Instance->buttonSound->name, "buttonSound");
  EXPECT_EQ(SoundManager::Instance->mineLossClip->name, "mineLossClip");

  auto* tolv = TolvSDK::Tolv::Instance;
  auto* sound = SoundManager::Instance;
  auto* game = MyGame::Instance;
  engine::Node* kit = Find("KV_Utility");
  ASSERT_NE(kit, nullptr);
  EXPECT_NE(kit->GetComponent<KV_Utility::KeepAlive>(), nullptr);
  ASSERT_GT(FramesUntilScene("Home"), 0);
  EXPECT_EQ(TolvSDK::Tolv::Instance, tolv);
  EXPECT_EQ(SoundManager::Instance, sound);
  EXPECT_EQ(MyGame::Instance, game);
  EXPECT_TRUE(kit->persistent());
  EXPECT_EQ(Find("KV_Utility"), kit);
}

// Loading the loading scene again brings second copies: each destroys itself, the first
// ones keep their state (the language the player chose included).
TEST_F(HomeLoadingTest, SecondCopiesOfTheGuardedObjectsDestroyThemselves) {
  LaunchToHub();
  auto* tolv = TolvSDK::Tolv::Instance;
  auto* sound = SoundManager::Instance;
  auto* game = MyGame::Instance;
  tolv->myLanguage->SetLanguage(TolvSDK::MyLanguage::Languages::Uzbek);
  w().LoadScene("Loading");
  Frames(3);
  EXPECT_EQ(TolvSDK::Tolv::Instance, tolv);
  EXPECT_EQ(SoundManager::Instance, sound);
  EXPECT_EQ(MyGame::Instance, game);
  EXPECT_EQ(tolv->myLanguage->curLanguage, TolvSDK::MyLanguage::Languages::Uzbek);
  EXPECT_EQ(engine::Localization::Table("Localization").currentLanguage(), "Uzbek");
  int tolvs = 0, managers = 0;
  for (auto& top : w().root().children()) {
    tolvs += top->GetComponent<TolvSDK::Tolv>() != nullptr;
    managers += top->GetComponent<SoundManager>() != nullptr;
  }
  EXPECT_EQ(tolvs, 1);
  EXPECT_EQ(managers, 1);
}

TEST(KeepAliveTest, EveryObjectCarryingItSurvivesSceneChanges) {
  engine::Scenes::Register("KeepAliveTestScene", [](engine::World& w) {
    w.CreateNode("Kept")->AddComponent<KV_Utility::KeepAlive>();
    w.CreateNode("Plain");
  });
  engine::Scenes::Register("KeepAliveTestOther", [](engine::World& w) { w.CreateNode("Other"); });
  engine::World w;
  w.LoadScene("KeepAliveTestScene");
  w.Step(hub_test::kDt);
  w.LoadScene("KeepAliveTestScene");
  w.Step(hub_test::kDt);
  w.LoadScene("KeepAliveTestOther");
  w.Step(hub_test::kDt);
  int kept = 0;
  for (auto& top : w.root().children()) {
    kept += top->name == "Kept";
    EXPECT_NE(top->name, "Plain");
  }
  EXPECT_EQ(kept, 2);  // no guard: both copies stay
}

}  // namespace
