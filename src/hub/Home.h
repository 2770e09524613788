#pragma once
#include <array>
#include <string_view>

#include "core/GameScreenKit.h"
#include "core/SceneNames.h"
#include "core/Tolv.h"
#include "engine/Component.h"
#include "engine/Presentation.h"
#include "engine/Routine.h"
#include "games/numberriddle/NumberRiddle.h"
#include "ui/MyTipsUi.h"

// The hub screen's controller: reads the stored progress into GameData, starts the ad
// services, and routes every button to a sound, a service or a game scene. It owns the
// settings panel (language, sound, vibration, privacy), rate, share, the quit dialog and
// the Minesweeper size chooser. The Number Riddle shows inside the hub's scene: its card opens
// the riddle's own controller.
class Home : public engine::Component {
 public:
  using Languages = TolvSDK::MyLanguage::Languages;

  static constexpr const char* kScene = scenes::kHome;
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

  // ---- the Number Riddle's controller, beside the hub's on the canvas
  NumberRiddle* numberRiddle = nullptr;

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
  void OpenGame(std::string_view scene, bool minesweeperSound);
  void ShowComingSoon();
  bool ComingSoonIfMissing(std::string_view scene);
  int diamondToken_ = 0;
  screenkit::Switches switches_;
};
