#pragma once
#include <array>
#include <string_view>

#include "core/SceneNames.h"
#include "core/Tolv.h"
#include "engine/Component.h"
#include "engine/Presentation.h"
#include "engine/Routine.h"
#include "games/numberriddle/NumberRiddleHost.h"
#include "ui/MyTipsUi.h"

// The hub screen's controller: reads the stored progress into GameData, starts the ad
// services, and routes every button to a sound, a service or a game scene. It owns the
// settings panel (language, sound, vibration, privacy), rate, share, the quit dialog and
// the Minesweeper size chooser.
class Home : public engine::Component, public NumberRiddleHost {
 public:
  using Languages = TolvSDK::MyLanguage::Languages;

  static constexpr const char* kScene = scenes::kHome;
  static constexpr float kGrantDelaySeconds = 1.0f;
  static constexpr float kMusicVolume = 0.3f;
  // The check mark child of the current language's button.
  static constexpr const char* kCurrentLanguageMark = "CurrentMark";

  // The live hub; a hub that is created while none is registered registers itself.
  static inline Home* instance = nullptr;

  // ---- main menu
  engine::Button* numberRiddleBtn = nullptr;
  engine::Button* wood2048Btn = nullptr;
  engine::Button* shootMergeBtn = nullptr;
  engine::Button* blockPuzleBtn = nullptr;
  engine::Button* minesweeperBtn = nullptr;
  engine::Button* settingBtn = nullptr;
  engine::Button* rateBtn = nullptr;
  engine::Button* shareBtn = nullptr;
  engine::Button* addMoneyBtn = nullptr;
  engine::Button* reviewBtn = nullptr;
  engine::Label* moneyCountText = nullptr;
  engine::Node* myAdUi = nullptr;

  // ---- settings panel
  engine::Node* settingUI = nullptr;
  engine::Button* closeSettingBtn = nullptr;
  engine::Button* privacyBtn = nullptr;
  engine::Button *englishBtn = nullptr, *persianBtn = nullptr, *russianBtn = nullptr, *spanishBtn = nullptr,
                 *uzbekBtn = nullptr, *turkishBtn = nullptr, *arabicBtn = nullptr, *frenchBtn = nullptr,
                 *indonesianBtn = nullptr, *ukrainianBtn = nullptr, *vietnameseBtn = nullptr,
                 *thailandBtn = nullptr, *portugueseBtn = nullptr, *japaneseBtn = nullptr, *koreanBtn = nullptr,
                 *chineseSimBtn = nullptr, *chineseTraBtn = nullptr, *germanBtn = nullptr;
  engine::Color defaultColor = engine::Color::White();
  engine::Color selectedColor = engine::Color::White();
  engine::Color chooseColor = engine::Color::White();

  // ---- quit dialog
  engine::Node* quitUI = nullptr;
  engine::Button* yesQuitBtn = nullptr;
  engine::Button* noQuitBtn = nullptr;

  // ---- Minesweeper size chooser
  engine::Node* minesweeperMapUI = nullptr;
  engine::Button* easyBtn = nullptr;
  engine::Button* mediumBtn = nullptr;
  engine::Button* hardBtn = nullptr;
  engine::Button* minsweeperBackBtn = nullptr;

  // ---- sound and vibration switches
  engine::Button* numberRiddleSoundBtn = nullptr;
  engine::Node* soundOnObj = nullptr;
  engine::Node* soundOffObj = nullptr;
  engine::Button* shakeBtn = nullptr;
  engine::Node* shakeOffObj = nullptr;

  // ---- Number Riddle: the statics of the board being played and the parts of its screens
  // are NumberRiddleHost's; the seconds of the board clock are the hub's.
  int passedSeconds = 0;

  // The hub's notice for entries whose game is not in this build.
  KV_Utility::MyTipsUi* tips = nullptr;

  // The language button member of each language, in the order of MyLanguage::Languages.
  engine::Button*& LanguageButton(Languages language);

  void BtnListen();
  void ReadAllData();

  // ---- handlers
  void OnClickEnglishBtn();
  void OnClickRussianBtn();
  void OnClickSpanishBtn();
  void OnClickTurkishBtn();
  void OnClickArabicBtn();
  void OnClickFrenchBtn();
  void OnClickIndonesianBtn();
  void OnClickUkrainianBtn();
  void OnClickVietnameseBtn();
  void OnClickThailandBtn();
  void OnClickPortugueseBtn();
  void OnClickJapaneseBtn();
  void OnClickKoreanBtn();
  void OnClickChineseSimBtn();
  void OnClickChineseTraBtn();
  void OnClickPersianBtn();
  void OnClickUzbekBtn();
  void OnClickGermanBtn();
  void OnClickHomeSettingBtn();
  void OnClickSettingCloseBtn();
  void OnClickSettingPrivacyBtn();
  void OnClickPrivacyBtn();  // the settings panel's privacy-policy link
  void OnClickRateBtn();
  void OnClickShareBtn();
  void OnClickYesQuitBtn();
  void OnClickNoQuitBtn();
  void OnClickAddMoneyBtn();
  void OnClickNumberRiddleSoundBtn();
  void OnClickShakeBtn();
  void OnClickNumberRiddleBtn();
  void OnClickWood2048Btn();
  void OnClickShootMergeBtn();
  void OnClickBlockPuzzleBtn();
  void OnClickMinesweeperBtn();
  void OnClickEasyBtn();
  void OnClickMediumBtn();
  void OnClickHardBtn();
  void OnClickMinesweeperBackBtn();
  void OnDiamondUpdate();
  void PlayWordShowSound();
  void OnRewardVideoCompleted();
  engine::Routine IEStartCheckRewards();

  // ---- Number Riddle (HomeNumberRiddle.cpp)
  void OnClickNumRidBackBtn();
  void OnClickEasy33Btn();
  void OnClickEasy44Btn();
  void OnClickEasy55Btn();
  void OnClickEasy66Btn();
  void OnClickEasy77Btn();
  void OnClickEasy88Btn();
  void OnClickHard33Btn();
  void OnClickHard44Btn();
  void OnClickHard55Btn();
  void OnClickHard66Btn();
  void OnClickHard77Btn();
  void OnClickHard88Btn();
  void OnClickResetLevelsBtn();
  void UpdateNumberRiddleMapLevelShow();
  engine::Routine ShowNumberRiddleHardObj();
  engine::Routine TimeCounter();
  void SetupTimeCounterShow();
  void PassLevel() override;
  void SetupNumberRiddleBestTimeShow(int currentBestTime);
  void OnClickNumberRiddleNextBtn();
  void OnClickNumberRiddleReplayBtn();
  void OnClickNumberRiddleMenuBtn();
  void OnClickNumberRiddleBackHomeBtn();
  void OnClickDiamondNextBtn();
  void OnClickVideoNextBtn();
  void SetNumberRiddleNextLevel();
  // The board statics reset for a new board, and the start table in the solved order.
  void dataInitial();
  void BuJu(int step);
  // The chooser handler of a size and ladder (what Next, Replay and the skips call).
  void OnClickRiddleBoardBtn(int n, NumberRiddleMapMode m);
  // A countdown or clock routine is running.
  bool clockRunning() const { return clockRoutine_ != 0; }

  // The back key's dialog.
  void ShowQuitUI();
  // Whether a game scene is in this build; entries of the others show "coming soon".
  static bool GameAvailable(std::string_view scene);

  ~Home() override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

 private:
  void OnClickLanguageBtn(Languages language);
  void TintLanguageButtons(Languages highlighted, engine::Color highlight);
  static void MarkLanguageButton(engine::Button* b, bool current);
 public:
  // The picture a player sees on a button (its face when the touch area was widened).
  static engine::Image* Picture(engine::Button* b);
 private:
  void ShowSoundState();
  void OpenGame(std::string_view scene, bool minesweeperSound);
  void ShowComingSoon();
  bool ComingSoonIfMissing(std::string_view scene);
  void BindNumberRiddle();
  void OpenRiddleBoard(int n, NumberRiddleMapMode m);
  void BuyRiddleBoard(int n, NumberRiddleMapMode m);
  void StopClock();
  void ShowRiddleSwitches();
  int rewardToken_ = 0;
  int diamondToken_ = 0;
  engine::RoutineId clockRoutine_ = 0;
  engine::RoutineId hardCountdown_ = 0;
};
