#pragma once
#include <array>
#include <string_view>

#include "core/Tolv.h"
#include "engine/Component.h"
#include "engine/Presentation.h"
#include "engine/Routine.h"
#include "ui/MyTipsUi.h"

// The hub screen's controller: reads the stored progress into GameData, starts the ad
// services, and routes every button to a sound, a service or a game scene. It owns the
// settings panel (language, sound, vibration, privacy), rate, share, the quit dialog and
// the Minesweeper size chooser.
class Home : public engine::Component {
 public:
  using Languages = TolvSDK::MyLanguage::Languages;
  enum class NumberRiddleMapMode : int32_t { EasyMode = 0, HardMode = 1 };

  static constexpr const char* kScene = "Home";
  static constexpr float kGrantDelaySeconds = 1.0f;
  static constexpr float kMusicVolume = 0.3f;

  // The live hub; a hub that is created while none is registered registers itself.
  static inline Home* instance = nullptr;
  static inline NumberRiddleMapMode CurrentNumRidMapMode = NumberRiddleMapMode::EasyMode;

  // ---- the riddle board being played (one at a time for the whole program)
  static inline int numberRiddleSize = 3;
  // Entry p (1 .. n²-1) holds the tile that starts in cell p.
  static inline std::array<int, 65> buttonsNowPosition{};
  static inline int leftTopTransformPosX = 0;
  static inline int leftTopTransformPosY = 0;
  static inline int MovingBtnNum = 0;
  static inline bool hasPassLevel = false;
  static constexpr int32_t kRiddlePrice = 100;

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

  // ---- the riddle board's balance and money button (the board itself is the riddle's)
  engine::Label* levelHasMoneyCountText = nullptr;
  engine::Button* levelAddMoneyBtn = nullptr;

  // ---- Number Riddle: level chooser (index n - 3 for the boards 3x3 .. 8x8; no lock on 3x3)
  struct RiddleLadder {
    std::array<engine::Button*, 6> btn{};        // Easy33Btn .. Easy88Btn / Hard33Btn .. Hard88Btn
    std::array<engine::Label*, 6> levelText{};   // Easy33LevelText .. / Hard33LevelText ..
    std::array<engine::Node*, 6> lockObj{};      // Easy44LockObj .. (slot 0 stays empty)
  };
  engine::Node* numberRiddleMapChooseUI = nullptr;
  engine::Button* numRidBackBtn = nullptr;
  engine::Button* resetLevelsBtn = nullptr;
  RiddleLadder easyLadder, hardLadder;
  RiddleLadder& Ladder(NumberRiddleMapMode m) { return m == NumberRiddleMapMode::HardMode ? hardLadder : easyLadder; }

  // ---- Number Riddle: board screen
  int passedSeconds = 0;
  engine::Node* numberRiddleMapUI = nullptr;
  engine::Node* numberRiddleLevelRoot = nullptr;
  std::array<engine::Node*, 6> mapObj{};  // map3x3Obj .. map8x8Obj
  engine::Label* timeCounterText = nullptr;
  engine::Label* setpsTakenText = nullptr;
  engine::Label* bestStepText = nullptr;
  engine::Node* numberRiddleHardModObj = nullptr;
  engine::Label* numberRiddleHardTimeCounterText = nullptr;
  engine::Button* diamondNextBtn = nullptr;
  engine::Button* videoNextBtn = nullptr;
  engine::Button* numberRiddleBackHomeBtn = nullptr;
  // The board screen's own copies of the sound and vibration switches (same handlers).
  engine::Button* riddleSoundBtn = nullptr;
  engine::Node* riddleSoundOffObj = nullptr;
  engine::Button* riddleShakeBtn = nullptr;
  engine::Node* riddleShakeOffObj = nullptr;

  // ---- Number Riddle: result panel
  engine::Node* numberRiddlePassLevelUI = nullptr;
  engine::Node* numberRiddlePassLevelFX = nullptr;
  engine::Label* numberRidleUsedTimeText = nullptr;
  engine::Label* numberRiddleBestTimeText = nullptr;
  engine::Button* numberRiddleMenuBtn = nullptr;
  engine::Button* numberRiddleReplayBtn = nullptr;
  engine::Button* numberRiddleNextBtn = nullptr;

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
  void PassLevel();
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
