/*
 * Checks how the language a device reports becomes the language of the game, and how the loading
 * overlay fills, waits and hides. The mapping is tested first as plain function calls, then
 * through a world whose fake device supplies the string to components as they awake. The overlay
 * tests share a fixture that activates a hidden splash node and then advances the world frame by
 * frame. Device, assets and world must be in place before the components are added, since those
 * read them on waking.
 */
#include <gtest/gtest.h>

#include "app/AppHost.h"
#include "core/CNLanguage.h"
#include "core/Tolv.h"
#include "backends/headless/Doubles.h"
#include "engine/Localization.h"
#include "engine/Presentation.h"
#include "engine/World.h"

namespace {

using L = TolvSDK::MyLanguage::Languages;
using TolvSDK::MyLanguage;

TEST(MyLanguageTest, DeviceLanguagesMapToTheStartLanguage) {
  struct Case {
    const char* device;
    L expected;
  };
  const Case cases[] = {
      {"English", L::English},
      {"Arabic", L::Arabic},
      {"French", L::French},
      {"German", L::German},
      {"Indonesian", L::Indonesian},
      {"Japanese", L::Japanese},
      {"Korean", L::Korean},
      {"Portuguese", L::Portuguese},
      {"Portuguese (Brazil)", L::Portuguese},
      {"Brazilian Portuguese", L::Portuguese},
      {"pt-BR", L::Portuguese},
      {"pt_BR.UTF-8", L::Portuguese},
      {"Russian", L::Russian},
      {"Spanish", L::Spanish},
      {"Thai", L::Thai},
      {"Turkish", L::Turkish},
      {"Ukrainian", L::Ukrainian},
      {"Vietnamese", L::Vietnamese},
      {"Chinese (Simplified)", L::ChineseSimplified},
      {"ChineseSimplified", L::ChineseSimplified},
      {"zh-Hans", L::ChineseSimplified},
      {"Chinese (Traditional)", L::ChineseTraditional},
      {"ChineseTraditional", L::ChineseTraditional},
      {"zh-Hant-TW", L::ChineseTraditional},
      // Never chosen at start: Persian, Uzbek, Chinese without a script, anything unlisted.
      {"Persian", L::English},
      {"Uzbek", L::English},
      {"Chinese", L::English},
      {"zh", L::English},
      {"Italian", L::English},
      {"Hindi", L::English},
      {"", L::English},
      {"Unknown", L::English},
  };
  for (const Case& c : cases) EXPECT_EQ(MyLanguage::FromDeviceLanguage(c.device), c.expected) << c.device;
}

TEST(MyLanguageTest, ValuesAndNamesFollowTheTableColumns) {
  const char* names[] = {"English", "Russian",   "Spanish",    "Turkish",  "Arabic", "French",
                         "Indonesian", "Ukrainian", "Vietnamese", "Thai",  "Portuguese", "Japanese",
                         "Korean", "ChineseSimplified", "ChineseTraditional", "Persian", "Uzbek", "German"};
  // The loop below indexes 18 entries, so a wrong size has to stop the test here.
  ASSERT_EQ(MyLanguage::AllLanguages().size(), 18u);
  // Index, enum value and name must agree: 13 is ChineseSimplified in all three. A language
  // inserted in the middle shifts every value after it.
  for (int i = 0; i < 18; ++i) {
    const L l = MyLanguage::AllLanguages()[static_cast<size_t>(i)];
    EXPECT_EQ(static_cast<int>(l), i);
    EXPECT_STREQ(MyLanguage::LanguageName(l), names[i]);
    EXPECT_EQ(MyLanguage::FromName(names[i]), l);
  }
  // An unknown name gives no value here, while an unknown device language gives English.
  EXPECT_FALSE(MyLanguage::FromName("Klingon").has_value());
}

// The pair holds the device's language string, then the language name expected from it.
class StartLanguageTest : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

// The start-up object reads the table and sets its language from the device.
TEST_P(StartLanguageTest, TheTableStartsInTheDeviceLanguage) {
  // The tables are reached through static calls, so each parameter starts by resetting them.
  engine::Localization::Reset();
  app::BindNativeAssets();
  // Declared outside the block below so that it outlives the world, which holds a pointer to it.
  backends::headless::FakeDevice device;
  device.language = GetParam().first;
  {
    // The world has a block of its own so that the check after it can see what its destruction
    // leaves behind.
    engine::World w;
    w.platform.device = &device;
    engine::Node* n = w.CreateNode("Tolv");
    n->AddComponent<TolvSDK::Tolv>();
    n->AddComponent<MyLanguage>();
    ASSERT_NE(TolvSDK::Tolv::Instance, nullptr);
    ASSERT_NE(TolvSDK::Tolv::Instance->myLanguage, nullptr);
    EXPECT_STREQ(MyLanguage::LanguageName(TolvSDK::Tolv::Instance->myLanguage->curLanguage), GetParam().second);
    // The component and the table each hold a current language, and the two must agree.
    EXPECT_EQ(engine::Localization::Table("Localization").currentLanguage(), GetParam().second);
    EXPECT_EQ(w.time().targetFrameRate, 60);
  }
  // The static pointer has to be cleared with the world, or the next parameter would start with a
  // dangling one.
  EXPECT_EQ(TolvSDK::Tolv::Instance, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Devices, StartLanguageTest,
                         ::testing::Values(std::pair{"Portuguese (Brazil)", "Portuguese"}, std::pair{"Persian", "English"},
                                           std::pair{"Japanese", "Japanese"},
                                           std::pair{"Chinese (Traditional)", "ChineseTraditional"}));

TEST(CNLanguageTest, ChineseDevicesShowTheChineseObjectsAndOthersTheEnglishOnes) {
  struct Case {
    const char* device;
    bool chinese;
  };
  // Plain "Chinese" counts as Chinese here, although the start language for the same string is
  // English.
  for (const Case& c : {Case{"Chinese", true}, Case{"Chinese (Simplified)", true}, Case{"Chinese (Traditional)", true},
                        Case{"English", false}, Case{"Japanese", false}}) {
    backends::headless::FakeDevice device;
    device.language = c.device;
    engine::World w;
    w.platform.device = &device;
    engine::Node* cn1 = w.CreateNode("cn1");
    engine::Node* cn2 = w.CreateNode("cn2");
    engine::Node* en1 = w.CreateNode("en1");
    engine::Node* en2 = w.CreateNode("en2");
    // One Chinese object starts hidden, so a Chinese device must switch it on and not merely leave
    // it alone.
    cn2->SetActive(false);
    engine::Node* host = w.CreateNode("CN");
    // Set the lists before the component awakes, as a scene builder does.
    w.BeginBuild();
    auto* cn = host->AddComponent<CNLanguage>();
    cn->CNObjs = {cn1, cn2};
    cn->ENObjs = {en1, en2};
    w.EndBuild();
    EXPECT_EQ(cn1->activeSelf(), c.chinese) << c.device;
    EXPECT_EQ(cn2->activeSelf(), c.chinese) << c.device;
    EXPECT_EQ(en1->activeSelf(), !c.chinese) << c.device;
    EXPECT_EQ(en2->activeSelf(), !c.chinese) << c.device;
  }
}

class MyLoadingTest : public ::testing::Test {
 protected:
  engine::World w;
  TolvSDK::MyLoading* splash = nullptr;
  engine::Node* panel = nullptr;

  void SetUp() override {
    engine::Node* n = w.CreateNode("MyLoading");
    // The node stays inactive while it is built and wired, which makes the last line of the set-up
    // the activation under test.
    n->SetActive(false);
    w.BeginBuild();
    splash = n->AddComponent<TolvSDK::MyLoading>();
    splash->slider = n->CreateChild("Slider")->AddComponent<engine::Slider>();
    panel = n->CreateChild("AgeTips");
    splash->ageTipsPanel = panel;
    splash->ageTipsBtn = n->CreateChild("AgeBtn")->AddComponent<engine::Button>();
    splash->closeAgeTipsBtn = panel->CreateChild("Close")->AddComponent<engine::Button>();
    w.EndBuild();
    // These three values are wrong on purpose: the first test can then tell a reset on activation
    // from fields that merely kept their defaults.
    splash->slider->SetValue(0.7f);
    panel->SetActive(true);
    splash->shouldEnterGame = false;
    n->SetActive(true);
  }
  // Each 0.02 s wait ends on the second 1/60 s frame.
  void Steps(int n) {
    // One frame is 0.0167 s, short of 0.02, and two are 0.0333, so n waits take 2n frames.
    for (int i = 0; i < 2 * n; ++i) w.Step(1.0f / 60);
  }
};

TEST_F(MyLoadingTest, BecomingActiveResetsAndTheFullBarHidesTheOverlay) {
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(splash->shouldEnterGame);
  EXPECT_FLOAT_EQ(splash->slider->value(), 0);
  EXPECT_FLOAT_EQ(splash->loadingTime, 2);
  // Each wait moves the bar by 0.02 / 2 = 0.01, so 50 waits reach 0.5 and the next 50 fill it.
  Steps(50);
  EXPECT_NEAR(splash->slider->value(), 0.5f, 1e-4);
  EXPECT_TRUE(splash->node()->activeSelf());
  Steps(50);
  EXPECT_FLOAT_EQ(splash->slider->value(), 1);
  EXPECT_FALSE(splash->node()->activeSelf());
}

TEST_F(MyLoadingTest, TheAgeTipsHoldTheOverlayUntilClosed) {
  splash->OnClickAgeTipsBtn();
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FALSE(splash->shouldEnterGame);
  // The bar needs 100 waits. The 50 extra ones show that it stays at 1 and that the overlay does
  // not hide by itself while the tips are open.
  Steps(150);
  EXPECT_FLOAT_EQ(splash->slider->value(), 1);
  EXPECT_TRUE(splash->node()->activeSelf());
  splash->OnClickCloseAgeTipsBtn();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(splash->node()->activeSelf());  // at once, the bar being full
}

TEST_F(MyLoadingTest, ClosingTheTipsBeforeTheBarIsFullLetsItFinish) {
  splash->OnClickAgeTipsBtn();
  // The bar keeps moving behind the tips: 20 waits now and 80 after closing make the 100 it needs.
  // If the tips paused it, the last check would find the overlay still up.
  Steps(20);
  splash->OnClickCloseAgeTipsBtn();
  EXPECT_TRUE(splash->node()->activeSelf());
  Steps(80);
  EXPECT_FALSE(splash->node()->activeSelf());
}

}  // namespace
