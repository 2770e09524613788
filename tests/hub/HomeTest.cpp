#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/MyGame.h"
#include "core/SoundManager.h"
#include "core/Tolv.h"
#include "HubFixture.h"
#include "games/numberriddle/RiddleSave.h"
#include "services/GameConfig.h"
#include "services/KV_AdServices.h"

namespace {

using hub_test::HubFixture;
using L = TolvSDK::MyLanguage::Languages;

// A stand-in for the Minesweeper screen when this build has none; the real one wins.
void EnsureMinesLevel() {
  if (!engine::Scenes::Find("MinesLevel"))
    engine::Scenes::Register("MinesLevel", [](engine::World& w) { w.CreateNode("MinesStandIn"); });
}

class HomeTest : public HubFixture {
 protected:
  // The tint of the picture a player sees on the language's button.
  engine::Color TintOf(L language) { return Home::Picture(home()->LanguageButton(language))->color; }
  int Plays(const char* clip) { return audio->CountOf(clip); }
  // The current language's button wears its check mark, whatever its tint.
  bool MarkedAsCurrent(L language) {
    engine::Node* b = home()->LanguageButton(language)->node();
    // The tint goes on the picture the player sees; the wider touch area stays invisible
    // (tinted, it showed as a thin frame around every button).
    EXPECT_NE(Home::Picture(home()->LanguageButton(language)), b->GetComponent<engine::Image>());
    EXPECT_EQ(b->GetComponent<engine::Image>()->color.a, 0.f) << TolvSDK::MyLanguage::LanguageName(language);
    engine::Node* mark = b->Find(Home::kCurrentLanguageMark);
    return mark && mark->activeSelf();
  }
  // The languages marked as current, by name.
  std::vector<std::string> Marked() {
    std::vector<std::string> out;
    for (L l : TolvSDK::MyLanguage::AllLanguages())
      if (MarkedAsCurrent(l)) out.push_back(TolvSDK::MyLanguage::LanguageName(l));
    return out;
  }
};

TEST_F(HomeTest, FirstLaunchShowsAnEmptyBalanceSoundOnAndRegistersTheHub) {
  LaunchToHub();
  // A fatal assertion inside LaunchToHub leaves only that helper, so this check is what stops the
  // test before home() is dereferenced.
  ASSERT_NE(home(), nullptr);
  EXPECT_EQ(TextOf("moneyCountText"), "0");
  EXPECT_EQ(GameData::soundVolume, 1);
  EXPECT_EQ(GameData::shakeValue, 1);
  EXPECT_TRUE(home()->soundOnObj->activeSelf());
  EXPECT_FALSE(home()->soundOffObj->activeSelf());
  EXPECT_FALSE(home()->shakeOffObj->activeSelf());
  // Active is false for a missing node as well as for a hidden one, so this says only that none of
  // the three is showing.
  for (const char* panel : {"settingUI", "quitUI", "minesweeperMapUI"}) EXPECT_FALSE(Active(panel)) << panel;
  // The banner was asked for with a new request on the first frame.
  ASSERT_NE(KV_AdServices::instance, nullptr);
  EXPECT_TRUE(KV_AdServices::instance->homBnrAdCanShow);
  // The background music plays at 0.3.
  ASSERT_NE(SoundManager::Instance, nullptr);
  EXPECT_FLOAT_EQ(SoundManager::Instance->bgMusicAudioSource->volume, 0.3f);
}

TEST_F(HomeTest, ReadAllDataLoadsTheStoredProgressEveryTimeTheHubIsCreated) {
  // LaunchToHub would leave no room for presets, so its steps are written out here: open the
  // stores, write the keys, launch, wait for the hub.
  OpenStores();
  engine::PlayerPrefs::SetInt(Keys::moneyCount, 350);
  // The key takes the board size and whether it is hard: (4, false) must arrive in
  // numberRiddle44BestTime and (8, true) in numberRiddle88HardBestTime. The 3x3 time and the 7x7
  // hard unlock are left unset, to check their defaults further down.
  engine::PlayerPrefs::SetInt(Keys::NumberRiddleBestTime(4, false), 42);
  engine::PlayerPrefs::SetInt(Keys::NumberRiddleBestTime(8, true), 77);
  engine::PlayerPrefs::SetInt(Keys::NumberRiddleUnlock(5, true), 1);
  engine::PlayerPrefs::SetInt(Keys::NumberRiddleUnlock(7, false), 1);
  ASSERT_TRUE(host->Launch());
  ASSERT_GT(FramesUntilScene("Home"), 0);
  Frames(1);
  EXPECT_EQ(GameData::moneyCount, 350);
  EXPECT_EQ(TextOf("moneyCountText"), "350");
  EXPECT_EQ(GameData::numberRiddle44BestTime, 42);
  EXPECT_EQ(GameData::numberRiddle88HardBestTime, 77);
  EXPECT_EQ(GameData::numberRiddle33BestTime, GameData::kNoBestTime);
  EXPECT_EQ(GameData::hasUnlockNumberRiddle55Hard, 1);
  EXPECT_EQ(GameData::hasUnlockNumberRiddle77Easy, 1);
  EXPECT_EQ(GameData::hasUnlockNumberRiddle77Hard, 0);

  // Coming back from a game re-creates the hub, which reads the store again: what the player
  // left open is closed, and the new balance shows.
  Tap("minesweeperBtn");
  ASSERT_TRUE(Active("minesweeperMapUI"));
  // Only the store changes here; GameData still holds 350, so the 400 expected below can come only
  // from a new read.
  engine::PlayerPrefs::SetInt(Keys::moneyCount, 400);
  w().LoadScene("Home");
  Frames(2);
  ASSERT_NE(home(), nullptr);
  EXPECT_FALSE(Active("minesweeperMapUI"));
  EXPECT_EQ(GameData::moneyCount, 400);
  EXPECT_EQ(TextOf("moneyCountText"), "400");
}

TEST_F(HomeTest, MinesweeperSizesSetTheModeAndOpenTheGame) {
  EnsureMinesLevel();
  struct Case {
    const char* button;
    int mode;
  };
  for (const Case& c : {Case{"easyBtn", 1}, Case{"mediumBtn", 2}, Case{"hardBtn", 3}}) {
    SCOPED_TRACE(c.button);
    // The first case launches; the later ones reuse the same host and return to the hub through
    // LoadScene.
    if (!host->launched()) LaunchToHub();
    w().LoadScene("Home");
    Frames(2);
    // Starts from a mode other than the expected one, so an untouched value cannot pass: 3 before
    // the cases for 1 and 2, and 1 before the case for 3.
    GameData::minesweeperGameMode = c.mode == 3 ? 1 : 3;
    // Cleared so that the true expected after the tap must come from choosing a size.
    KV_AdServices::instance->homBnrAdCanShow = false;
    Tap("minesweeperBtn");
    ASSERT_TRUE(Active("minesweeperMapUI"));
    // Read after the chooser is open, so a sound made by opening it is not counted against the
    // size button.
    const int mineSounds = Plays("mineBtnClip");
    Tap(c.button);
    EXPECT_EQ(GameData::minesweeperGameMode, c.mode);
    EXPECT_EQ(w().sceneName(), "MinesLevel");
    EXPECT_EQ(Plays("mineBtnClip"), mineSounds + 1);
    EXPECT_TRUE(KV_AdServices::instance->homBnrAdCanShow);
  }
}

// Each size says what it is: columns x rows as the board stands on screen and its mines, in
// the language chosen, also when it changes while the hub is up.
TEST_F(HomeTest, MinesweeperSizesShowTheirBoardAndMines) {
  LaunchToHub();
  Tap("minesweeperBtn");
  struct Case { const char* details; const char* english; const char* german; };
  const Case cases[] = {{"easyBtn/Details", "9x9  \u00B7  Mines: 10", "9x9  \u00B7  Minen: 10"},
                        {"mediumBtn/Details", "16x16  \u00B7  Mines: 40", "16x16  \u00B7  Minen: 40"},
                        {"hardBtn/Details", "16x30  \u00B7  Mines: 99", "16x30  \u00B7  Minen: 99"}};
  for (const Case& c : cases) EXPECT_EQ(TextOf(c.details), c.english);
  Tap("minsweeperBackBtn");
  Tap("settingBtn");
  Tap("germanBtn");
  Tap("closeSettingBtn");
  Tap("minesweeperBtn");
  for (const Case& c : cases) EXPECT_EQ(TextOf(c.details), c.german);
}

TEST_F(HomeTest, TheMinesweeperBackButtonOnlyHidesTheChooser) {
  EnsureMinesLevel();
  LaunchToHub();
  Tap("minesweeperBtn");
  Tap("minsweeperBackBtn");
  EXPECT_FALSE(Active("minesweeperMapUI"));
  EXPECT_EQ(w().sceneName(), "Home");
  // No size was tapped, so the mode is still the 3 it starts with.
  EXPECT_EQ(GameData::minesweeperGameMode, 3);
}

TEST_F(HomeTest, SoundSwitchWritesTheKeyAndIsHeardOnlyWhenSwitchedOn) {
  LaunchToHub();
  Tap("settingBtn");
  const int before = Plays("buttonSound");
  Tap("numberRiddleSoundBtn");
  EXPECT_EQ(GameData::soundVolume, 0);
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(Keys::soundVolume, -1), 0);
  EXPECT_FALSE(home()->soundOnObj->activeSelf());
  EXPECT_TRUE(home()->soundOffObj->activeSelf());
  // Switching off is silent. Switching back on adds one, so the two taps together give before + 1.
  EXPECT_EQ(Plays("buttonSound"), before);

  Tap("numberRiddleSoundBtn");
  EXPECT_EQ(GameData::soundVolume, 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(Keys::soundVolume, -1), 1);
  EXPECT_TRUE(home()->soundOnObj->activeSelf());
  EXPECT_FALSE(home()->soundOffObj->activeSelf());
  EXPECT_EQ(Plays("buttonSound"), before + 1);
}

TEST_F(HomeTest, TheHubsSwitchesShowWhatAGameScreenOrTheRiddleBoardSwitched) {
  LaunchToHub();
  // Vibration off on a game screen: back on the hub, its switch reads off.
  Tap("wood2048Btn");
  ASSERT_GT(FramesUntilScene("Wood2048"), 0);
  RunFor(0.5);
  Tap("shakeBtn");
  ASSERT_EQ(GameData::shakeValue, 0);
  Tap("backHomeBtn");
  ASSERT_GT(FramesUntilScene("Home"), 0);
  Frames(1);
  EXPECT_TRUE(home()->shakeOffObj->activeSelf());

  // The riddle board's copies and the hub's agree whichever is flipped.
  Tap("numberRiddleBtn");
  Tap("Easy33Btn");
  NumberRiddle* riddle = home()->numberRiddle;
  ASSERT_NE(riddle, nullptr);
  EXPECT_TRUE(riddle->riddleShakeOffObj->activeSelf());
  Tap("riddleSoundBtn");
  Tap("riddleShakeBtn");
  EXPECT_EQ(GameData::soundVolume, 0);
  EXPECT_EQ(GameData::shakeValue, 1);
  EXPECT_TRUE(riddle->riddleSoundOffObj->activeSelf());
  EXPECT_FALSE(riddle->riddleShakeOffObj->activeSelf());
  EXPECT_TRUE(home()->soundOffObj->activeSelf());
  EXPECT_FALSE(home()->soundOnObj->activeSelf());
  EXPECT_FALSE(home()->shakeOffObj->activeSelf());
  Tap("numberRiddleBackHomeBtn");
  Tap("settingBtn");
  Tap("numberRiddleSoundBtn");
  EXPECT_EQ(GameData::soundVolume, 1);
  EXPECT_FALSE(riddle->riddleSoundOffObj->activeSelf());
}

TEST_F(HomeTest, VibrationSwitchChangesMemoryOnly) {
  LaunchToHub();
  Tap("settingBtn");
  // Compares the number of keys before and after, so a key added by either tap would show.
  const auto stored = engine::PlayerPrefs::Store().All().size();
  Tap("shakeBtn");
  EXPECT_EQ(GameData::shakeValue, 0);
  EXPECT_TRUE(home()->shakeOffObj->activeSelf());
  Tap("shakeBtn");
  EXPECT_EQ(GameData::shakeValue, 1);
  EXPECT_FALSE(home()->shakeOffObj->activeSelf());
  EXPECT_EQ(engine::PlayerPrefs::Store().All().size(), stored);
}

// The pair holds the stored sound value and the value GameData must have after the launch.
class SoundRestoreTest : public HubFixture, public ::testing::WithParamInterface<std::pair<int, int>> {};

// A launch restores the stored sound switch (a value other than 0 or 1 reads as on); the
// vibration switch always starts on.
TEST_P(SoundRestoreTest, ALaunchRestoresTheStoredSoundSwitchButNotVibration) {
  OpenStores();
  engine::PlayerPrefs::SetInt(Keys::soundVolume, GetParam().first);
  GameData::shakeValue = 0;  // what a previous run chose; a new process starts from defaults
  GameData::ResetToDefaults();
  ASSERT_TRUE(host->Launch());
  ASSERT_GT(FramesUntilScene("Home"), 0);
  Frames(1);
  EXPECT_EQ(GameData::soundVolume, GetParam().second);
  EXPECT_EQ(GameData::shakeValue, 1);
  // The two icons must be opposites: a stored 7 becomes 1, which shows the on icon and hides the
  // off icon.
  EXPECT_EQ(home()->soundOnObj->activeSelf(), GetParam().second == 1);
  EXPECT_EQ(home()->soundOffObj->activeSelf(), GetParam().second == 0);
}

INSTANTIATE_TEST_SUITE_P(StoredValues, SoundRestoreTest,
                         ::testing::Values(std::pair{0, 0}, std::pair{1, 1}, std::pair{7, 1}, std::pair{-1, 1}));

TEST_F(HomeTest, AfterGermanThenUzbekOnlyUzbekWearsTheChosenTint) {
  LaunchToHub();
  Tap("settingBtn");
  // Opening tints the current language (English here) as selected.
  EXPECT_EQ(TintOf(L::English), home()->selectedColor);
  EXPECT_EQ(TintOf(L::German), home()->defaultColor);
  EXPECT_EQ(Marked(), std::vector<std::string>{"English"});
  Tap("germanBtn");
  EXPECT_EQ(TintOf(L::German), home()->chooseColor);
  EXPECT_EQ(Marked(), std::vector<std::string>{"German"});
  EXPECT_EQ(engine::Localization::Table("Localization").currentLanguage(), "German");
  EXPECT_EQ(TextOf("SettingPanel/Title/Text"), "Einstellungen");
  Tap("uzbekBtn");
  EXPECT_EQ(TolvSDK::Tolv::Instance->myLanguage->curLanguage, L::Uzbek);
  EXPECT_EQ(TextOf("SettingPanel/Title/Text"), "Sozlamalar");
  for (L l : TolvSDK::MyLanguage::AllLanguages())
    EXPECT_EQ(TintOf(l), l == L::Uzbek ? home()->chooseColor : home()->defaultColor) << TolvSDK::MyLanguage::LanguageName(l);
  EXPECT_EQ(Marked(), std::vector<std::string>{"Uzbek"});
  EXPECT_TRUE(Active("settingUI"));

  // Reopening re-tints from the current language: Uzbek is now the selected one.
  Tap("closeSettingBtn");
  EXPECT_FALSE(Active("settingUI"));
  Tap("settingBtn");
  for (L l : TolvSDK::MyLanguage::AllLanguages())
    EXPECT_EQ(TintOf(l), l == L::Uzbek ? home()->selectedColor : home()->defaultColor) << TolvSDK::MyLanguage::LanguageName(l);
  EXPECT_EQ(Marked(), std::vector<std::string>{"Uzbek"});
  // The choice is not stored.
  EXPECT_FALSE(engine::PlayerPrefs::Store().All().empty());
  for (auto& e : engine::PlayerPrefs::Store().All()) EXPECT_EQ(e.textValue.find("Uzbek"), std::string::npos) << e.key;
}

TEST_F(HomeTest, PressingTheCurrentLanguageSetsItAgainWithTheChosenTint) {
  LaunchToHub();
  Tap("settingBtn");
  const int before = Plays("buttonSound");
  Tap("englishBtn");
  EXPECT_EQ(Plays("buttonSound"), before + 1);
  // The chosen tint replaces the selected one even though the language itself does not change.
  EXPECT_EQ(TintOf(L::English), home()->chooseColor);
  EXPECT_EQ(TolvSDK::Tolv::Instance->myLanguage->curLanguage, L::English);
}

TEST_F(HomeTest, EveryLanguageButtonSwitchesTheTableToItsLanguage) {
  LaunchToHub();
  Tap("settingBtn");
  for (L l : TolvSDK::MyLanguage::AllLanguages()) {
    // Invoking the handler directly skips hit testing, so the button's place on the screen does
    // not matter here.
    home()->LanguageButton(l)->onClick.Invoke();
    EXPECT_EQ(engine::Localization::Table("Localization").currentLanguage(), TolvSDK::MyLanguage::LanguageName(l));
    EXPECT_EQ(TolvSDK::Tolv::Instance->myLanguage->curLanguage, l);
  }
}

TEST_F(HomeTest, TheChosenLanguageSurvivesAGameAndTheHubsReturn) {
  EnsureMinesLevel();
  LaunchToHub();
  Tap("settingBtn");
  Tap("japaneseBtn");
  Tap("closeSettingBtn");
  Tap("minesweeperBtn");
  Tap("easyBtn");
  ASSERT_EQ(w().sceneName(), "MinesLevel");
  w().LoadScene("Home");
  Frames(2);
  // The label belongs to the newly created hub, so the Japanese text shows that the language was
  // applied again and not just left on an old node.
  EXPECT_EQ(TextOf("minesweeperBtn/Title"), "マインスイーパー");
}

TEST_F(HomeTest, BackKeyOpensTheQuitDialogAndItsAnswersWork) {
  LaunchToHub();
  // The key is only queued here; the next frame handles it, hence the single step before the
  // dialog is checked.
  w().QueueBack();
  Frames(1);
  EXPECT_TRUE(Active("quitUI"));
  Tap("noQuitBtn");
  EXPECT_FALSE(Active("quitUI"));
  EXPECT_FALSE(device->quitCalled);
  w().QueueBack();
  Frames(1);
  Tap("yesQuitBtn");
  EXPECT_TRUE(device->quitCalled);
  // Quitting has to reach both the device and the world's own flag, while the "no" answer above
  // left the device untouched.
  EXPECT_TRUE(w().quitRequested);
}

TEST_F(HomeTest, EntriesOfGamesNotInThisBuildShowANoticeAndChangeNothing) {
  LaunchToHub();
  for (const char* entry : {"wood2048Btn", "shootMergeBtn", "blockPuzleBtn", "numberRiddleBtn"}) {
    SCOPED_TRACE(entry);
    // The riddle is played inside the hub: its entry opens the level chooser.
    const bool available = std::string(entry).starts_with("numberRiddle") ||
                           engine::Scenes::Find(std::string(entry) == "wood2048Btn"     ? "Wood2048"
                                                : std::string(entry) == "shootMergeBtn" ? "ShootMerge"
                                                                                        : "BlockPuzzle");
    if (available) continue;  // that game has arrived: its entry opens it
    // Cleared so that the check below proves a notice does not ask for the banner, unlike opening
    // a game.
    KV_AdServices::instance->homBnrAdCanShow = false;
    const int mode = GameData::minesweeperGameMode;
    Tap(entry);
    EXPECT_EQ(w().sceneName(), "Home");
    EXPECT_TRUE(Active("Tips/tipsText"));
    EXPECT_EQ(TextOf("Tips/tipsText"), "Coming soon!");
    EXPECT_FALSE(KV_AdServices::instance->homBnrAdCanShow);
    EXPECT_EQ(GameData::minesweeperGameMode, mode);
    // Two seconds are 120 frames, by which time the notice must have hidden itself.
    RunFor(2);
    EXPECT_FALSE(Active("Tips/tipsText"));
    EXPECT_EQ(w().sceneName(), "Home");
  }
}

TEST_F(HomeTest, BalanceEventRefreshesTheMoneyText) {
  LaunchToHub();
  GameData::moneyCount = 120;
  MyGame::OnDiamondUpdateEvent.Invoke();
  EXPECT_EQ(TextOf("moneyCountText"), "120");
  EXPECT_EQ(TextOf("levelHasMoneyCountText"), "120");
  // Once the hub is gone neither it nor the riddle shown inside it listens.
  const size_t listeners = MyGame::OnDiamondUpdateEvent.Count();
  w().LoadScene("Loading");
  Frames(1);
  EXPECT_EQ(MyGame::OnDiamondUpdateEvent.Count(), listeners - 2);
}

TEST_F(HomeTest, RewardedClaimSkipsTheRiddleLevelOneSecondLaterOnlyForItsPlacement) {
  // The skip raises the level of the board size last opened (3x3 easy at start).
  auto skips = [] { return engine::PlayerPrefs::GetInt(RiddleSave::LevelKey(3, false), 1) - 1; };
  LaunchToHub();
  GameData::RwdPlacement = GameData::AdPlacement::RwdGet100Diamond;
  KV_AdServices::rwdAdCompletedEvent.Invoke();
  // Waits past the one-second delay, so a skip started by the wrong placement would have happened
  // by now.
  RunFor(1.5);
  EXPECT_EQ(skips(), 0);

  GameData::RwdPlacement = GameData::AdPlacement::RwdRiddleNext;
  KV_AdServices::rwdAdCompletedEvent.Invoke();
  // This is 54 frames and the next wait adds 12, 66 in all or 1.1 seconds, so the skip must fall
  // between 0.9 and 1.1 seconds. An unset level reads as 1 and counts as no skips; a stored 2
  // counts as one.
  RunFor(0.9);
  EXPECT_EQ(skips(), 0);
  RunFor(0.2);
  EXPECT_EQ(skips(), 1);
  EXPECT_EQ(GameData::RwdPlacement, GameData::AdPlacement::RwdRiddleNext);  // not reset
}

TEST_F(HomeTest, RateAndReviewDoTheSameAndSoDoBothMoneyButtons) {
  OpenStores();
  // After a first review flow, every rate opens the store page.
  engine::PlayerPrefs::SetInt(Keys::ReviewShow, 1);
  ASSERT_TRUE(host->Launch());
  ASSERT_GT(FramesUntilScene("Home"), 0);
  Frames(1);
  Tap("rateBtn");
  // Fatal, because the next line indexes the list. The size also shows that one tap opens one
  // page.
  ASSERT_EQ(device->openedUrls.size(), 1u);
  EXPECT_EQ(device->openedUrls[0], GameConfig::ReviewUrl());
  Tap("settingBtn");
  Tap("reviewBtn");
  ASSERT_EQ(device->openedUrls.size(), 2u);
  EXPECT_EQ(device->openedUrls[1], GameConfig::ReviewUrl());
  Tap("closeSettingBtn");

  ASSERT_NE(MyGame::Instance, nullptr);
  Tap("addMoneyBtn");
  // The shop panel belongs to MyGame and not to the hub, so it is reached through that instance.
  EXPECT_TRUE(MyGame::Instance->shopUI->activeInHierarchy());
}

TEST_F(HomeTest, ThePrivacyLinkOpensThePolicyPage) {
  LaunchToHub();
  Tap("settingBtn");
  Tap("privacyBtn");
  // Calling back() on an empty list is undefined, so an empty one must end the test here.
  ASSERT_FALSE(device->openedUrls.empty());
  EXPECT_EQ(device->openedUrls.back(), GameConfig::PrivacyUrl());
}

}  // namespace
