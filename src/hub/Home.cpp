#include "hub/Home.h"

#include "core/GameData.h"
#include "core/Keys.h"
#include "core/MyGame.h"
#include "core/SoundManager.h"
#include "engine/Audio.h"
#include "engine/Localization.h"
#include "engine/Store.h"
#include "engine/World.h"
#include "games/numberriddle/RiddleSave.h"
#include "hub/HubHooks.h"
#include "core/LocalizedText.h"
#include "services/GameConfig.h"
#include "services/KV_AdServices.h"
#include "services/KV_NetworkServices.h"
#include "services/KV_PrivacyServices.h"
#include "services/KV_SocialServices.h"
#include "ui/Kit.h"
#include "ui/KitLocalization.h"
#include "ui/MySoundUtility.h"

namespace {

using Languages = Home::Languages;

// Each entry handler passes the same constant to the availability check and to the load, so the
// two can't drift apart.
constexpr const char* kMinesScene = scenes::kMinesLevel;
constexpr const char* kWood2048Scene = scenes::kWood2048;
constexpr const char* kShootMergeScene = scenes::kShootMerge;
constexpr const char* kBlockPuzzleScene = scenes::kBlockPuzzle;

// Accepts null, so a handler still works on a screen built without that panel or mark.
void SetActive(engine::Node* n, bool on) {
  if (n) n->SetActive(on);
}

// Skips a button the scene did not create. The lambda keeps a raw Home pointer, so the Home must
// outlive any click on the button.
void Bind(engine::Button* b, Home* home, void (Home::*handler)()) {
  if (b) b->onClick.Subscribe([home, handler] { (home->*handler)(); });
}

void Tint(engine::Button* b, engine::Color c) {
  if (auto* img = Home::Picture(b)) img->color = c;
}

}  // namespace

// Clears the registration only if it is this hub's own, so destroying a second hub leaves the
// first one registered.
Home::~Home() {
  if (instance == this) instance = nullptr;
}

// Returns a reference to the member pointer itself, so a caller can assign the button as well as
// read it. The switch has no default, which lets a compiler warn when a new language is not
// listed; a value outside the enum falls through to the English button.
engine::Button*& Home::LanguageButton(Languages language) {
  switch (language) {
    case Languages::English: return englishBtn;
    case Languages::Russian: return russianBtn;
    case Languages::Spanish: return spanishBtn;
    case Languages::Turkish: return turkishBtn;
    case Languages::Arabic: return arabicBtn;
    case Languages::French: return frenchBtn;
    case Languages::Indonesian: return indonesianBtn;
    case Languages::Ukrainian: return ukrainianBtn;
    case Languages::Vietnamese: return vietnameseBtn;
    case Languages::Thai: return thailandBtn;
    case Languages::Portuguese: return portugueseBtn;
    case Languages::Japanese: return japaneseBtn;
    case Languages::Korean: return koreanBtn;
    case Languages::ChineseSimplified: return chineseSimBtn;
    case Languages::ChineseTraditional: return chineseTraBtn;
    case Languages::Persian: return persianBtn;
    case Languages::Uzbek: return uzbekBtn;
    case Languages::German: return germanBtn;
  }
  return englishBtn;
}

// ---------------------------------------------------------------- creation

void Home::Awake() {
  if (!instance) {
    instance = this;
  }
  BtnListen();
  ReadAllData();
  if (SoundManager::Instance && SoundManager::Instance->bgMusicAudioSource) {
    SoundManager::Instance->bgMusicAudioSource->SetVolume(kMusicVolume);
    SoundManager::Instance->bgMusicAudioSource->Play();
  }
}

void Home::BtnListen() {
  Bind(englishBtn, this, &Home::OnClickEnglishBtn);
  Bind(russianBtn, this, &Home::OnClickRussianBtn);
  Bind(spanishBtn, this, &Home::OnClickSpanishBtn);
  Bind(turkishBtn, this, &Home::OnClickTurkishBtn);
  Bind(arabicBtn, this, &Home::OnClickArabicBtn);
  Bind(frenchBtn, this, &Home::OnClickFrenchBtn);
  Bind(indonesianBtn, this, &Home::OnClickIndonesianBtn);
  Bind(ukrainianBtn, this, &Home::OnClickUkrainianBtn);
  Bind(vietnameseBtn, this, &Home::OnClickVietnameseBtn);
  Bind(thailandBtn, this, &Home::OnClickThailandBtn);
  Bind(portugueseBtn, this, &Home::OnClickPortugueseBtn);
  Bind(japaneseBtn, this, &Home::OnClickJapaneseBtn);
  Bind(koreanBtn, this, &Home::OnClickKoreanBtn);
  Bind(chineseSimBtn, this, &Home::OnClickChineseSimBtn);
  Bind(chineseTraBtn, this, &Home::OnClickChineseTraBtn);
  Bind(persianBtn, this, &Home::OnClickPersianBtn);
  Bind(uzbekBtn, this, &Home::OnClickUzbekBtn);
  Bind(germanBtn, this, &Home::OnClickGermanBtn);
  Bind(settingBtn, this, &Home::OnClickHomeSettingBtn);
  Bind(closeSettingBtn, this, &Home::OnClickSettingCloseBtn);
  Bind(privacyBtn, this, &Home::OnClickPrivacyBtn);
  Bind(yesQuitBtn, this, &Home::OnClickYesQuitBtn);
  Bind(noQuitBtn, this, &Home::OnClickNoQuitBtn);
  Bind(shareBtn, this, &Home::OnClickShareBtn);
  Bind(rateBtn, this, &Home::OnClickRateBtn);
  Bind(reviewBtn, this, &Home::OnClickRateBtn);
  Bind(numberRiddleBtn, this, &Home::OnClickNumberRiddleBtn);
  // The riddle board's copies bind themselves; a flip on either shows on both.
  switches_.Bind(numberRiddleSoundBtn, soundOnObj, soundOffObj, shakeBtn, shakeOffObj);
  Bind(addMoneyBtn, this, &Home::OnClickAddMoneyBtn);
  Bind(wood2048Btn, this, &Home::OnClickWood2048Btn);
  Bind(shootMergeBtn, this, &Home::OnClickShootMergeBtn);
  Bind(blockPuzleBtn, this, &Home::OnClickBlockPuzzleBtn);
  Bind(minesweeperBtn, this, &Home::OnClickMinesweeperBtn);
  Bind(easyBtn, this, &Home::OnClickEasyBtn);
  Bind(mediumBtn, this, &Home::OnClickMediumBtn);
  Bind(hardBtn, this, &Home::OnClickHardBtn);
  Bind(minsweeperBackBtn, this, &Home::OnClickMinesweeperBackBtn);
}

void Home::ReadAllData() {
  // The value already in GameData is the default, so a player with no saved balance keeps the
  // starting amount.
  GameData::moneyCount = engine::PlayerPrefs::GetInt(Keys::moneyCount, GameData::moneyCount);
  // Best times cover sizes 3 to 8 on both ladders, 12 fields. The unlocks below start at size 4,
  // which makes 10 fields; no unlock is read for size 3.
  for (bool hard : {false, true})
    for (int n = 3; n <= 8; ++n) {
      // The field pointer serves both ways: its current value is passed in, and the result is
      // written back over it.
      int32_t* field = GameData::BestTimeField(n, hard);
      *field = RiddleSave::StoredBestTime(n, hard, *field);
    }
  for (bool hard : {true, false})
    for (int n = 4; n <= 8; ++n) {
      int32_t* field = GameData::UnlockField(n, hard);
      *field = RiddleSave::StoredUnlock(n, hard, *field);
    }
}

void Home::OnEnable() {
  diamondToken_ = MyGame::OnDiamondUpdateEvent.Subscribe([this] { OnDiamondUpdate(); });
}

void Home::OnDisable() {
  MyGame::OnDiamondUpdateEvent.Unsubscribe(diamondToken_);
  diamondToken_ = 0;
}

void Home::Start() {
  switches_.Show();
  OnDiamondUpdate();
  if (auto* ads = KV_AdServices::instance) {
    ads->InitSDK();
    ads->ShowHomBnrAd(true);
  }
  if (HubHooks::showMyAd) HubHooks::showMyAd(myAdUi);
}

void Home::Update() {
  if (world().input().backPressed()) ShowQuitUI();
}

// Opens the dialog, or closes it through the No handler if it is already up, so repeated presses
// of the back key toggle it. Without a dialog node the key does nothing, not even a click sound.
void Home::ShowQuitUI() {
  if (!quitUI) return;
  // A second press of the back key answers No.
  if (quitUI->activeSelf()) {
    OnClickNoQuitBtn();
    return;
  }
  SoundManager::PlayBtnSound();
  quitUI->SetActive(true);
}

// ---------------------------------------------------------------- languages

void Home::TintLanguageButtons(Languages highlighted, engine::Color highlight) {
  for (Languages l : TolvSDK::MyLanguage::AllLanguages()) {
    engine::Button* b = LanguageButton(l);
    Tint(b, defaultColor);
    MarkLanguageButton(b, l == highlighted);
  }
  Tint(LanguageButton(highlighted), highlight);
}

// A tint alone does not read at a glance (and is lost on a pale button): the current language
// also wears its check mark.
void Home::MarkLanguageButton(engine::Button* b, bool current) {
  if (!b) return;
  if (engine::Node* mark = b->node()->Find(kCurrentLanguageMark)) mark->SetActive(current);
}

engine::Image* Home::Picture(engine::Button* b) {
  if (!b) return nullptr;
  // A button widened for the finger draws its picture on a child; its own image only takes touches.
  if (engine::Node* face = b->node()->Find(kit::kFaceName))
    if (auto* img = face->GetComponent<engine::Image>()) return img;
  return b->node()->GetComponent<engine::Image>();
}

// Shared body of the per-language handlers, which exist because Bind takes member functions
// without arguments.
void Home::OnClickLanguageBtn(Languages language) {
  SoundManager::PlayBtnSound();
  if (auto* tolv = TolvSDK::Tolv::Instance; tolv && tolv->myLanguage) {
    tolv->myLanguage->SetLanguage(language);
  } else {
    // No start-up object (a hub opened on its own): the table still switches.
    engine::Localization::Table(TolvSDK::MyLanguage::kTableName).SetLanguage(TolvSDK::MyLanguage::LanguageName(language));
  }
  // Runs after either branch, so the choice is passed on with or without the start-up object.
  KV_Utility::FollowChosenLanguage(TolvSDK::MyLanguage::LanguageName(language));
  // A fresh pick is marked with chooseColor, while opening the panel marks the current language
  // with selectedColor.
  TintLanguageButtons(language, chooseColor);
}

void Home::OnClickEnglishBtn() { OnClickLanguageBtn(Languages::English); }
void Home::OnClickRussianBtn() { OnClickLanguageBtn(Languages::Russian); }
void Home::OnClickSpanishBtn() { OnClickLanguageBtn(Languages::Spanish); }
void Home::OnClickTurkishBtn() { OnClickLanguageBtn(Languages::Turkish); }
void Home::OnClickArabicBtn() { OnClickLanguageBtn(Languages::Arabic); }
void Home::OnClickFrenchBtn() { OnClickLanguageBtn(Languages::French); }
void Home::OnClickIndonesianBtn() { OnClickLanguageBtn(Languages::Indonesian); }
void Home::OnClickUkrainianBtn() { OnClickLanguageBtn(Languages::Ukrainian); }
void Home::OnClickVietnameseBtn() { OnClickLanguageBtn(Languages::Vietnamese); }
void Home::OnClickThailandBtn() { OnClickLanguageBtn(Languages::Thai); }
void Home::OnClickPortugueseBtn() { OnClickLanguageBtn(Languages::Portuguese); }
void Home::OnClickJapaneseBtn() { OnClickLanguageBtn(Languages::Japanese); }
void Home::OnClickKoreanBtn() { OnClickLanguageBtn(Languages::Korean); }
void Home::OnClickChineseSimBtn() { OnClickLanguageBtn(Languages::ChineseSimplified); }
void Home::OnClickChineseTraBtn() { OnClickLanguageBtn(Languages::ChineseTraditional); }
void Home::OnClickPersianBtn() { OnClickLanguageBtn(Languages::Persian); }
void Home::OnClickUzbekBtn() { OnClickLanguageBtn(Languages::Uzbek); }
void Home::OnClickGermanBtn() { OnClickLanguageBtn(Languages::German); }

// ---------------------------------------------------------------- settings, rate, share, quit

void Home::OnClickHomeSettingBtn() {
  SoundManager::PlayBtnSound();
  SetActive(settingUI, true);
  // English is the highlight used when there is no language object to ask.
  Languages current = Languages::English;
  if (auto* tolv = TolvSDK::Tolv::Instance; tolv && tolv->myLanguage) current = tolv->myLanguage->curLanguage;
  TintLanguageButtons(current, selectedColor);
}

void Home::OnClickSettingCloseBtn() {
  SoundManager::PlayBtnSound();
  SetActive(settingUI, false);
}

void Home::OnClickSettingPrivacyBtn() {
  SoundManager::PlayBtnSound();
  KV_PrivacyServices::OpenPrivacyUi();
}

void Home::OnClickPrivacyBtn() {
  KV_Utility::MySoundUtility::PlayBtnSound();
  const std::string url = GameConfig::PrivacyUrl();
  // With no device or an empty address the click is heard but no page opens.
  if (engine::IDevice* device = world().platform.device; device && !url.empty()) device->OpenURL(url);
}

void Home::OnClickRateBtn() {
  SoundManager::PlayBtnSound();
  if (auto* social = KV_SocialServices::instance) social->ReviewGame();
}

void Home::OnClickShareBtn() {
  SoundManager::PlayBtnSound();
  // The desktop shares by copying: say so, or the button seems dead.
  engine::NodeRef self = node()->ref();
  // The callback may run after the hub is gone, so it tests the node reference first; tips is read
  // through this and must not be touched before that test.
  if (auto* social = KV_SocialServices::instance)
    social->ShareGame([this, self] {
      if (self && tips) tips->ShowTips(KV_Utility::KitText("LinkCopied"));
    });
}

void Home::OnClickYesQuitBtn() {
  SoundManager::PlayBtnSound();
  if (engine::IDevice* device = world().platform.device) device->Quit();
  // Set even when there is no device to call Quit on, so the request to quit is still recorded in
  // the world.
  world().quitRequested = true;
}

void Home::OnClickNoQuitBtn() {
  SoundManager::PlayBtnSound();
  SetActive(quitUI, false);
}

void Home::OnClickAddMoneyBtn() {
  SoundManager::PlayBtnSound();
  if (MyGame::Instance) MyGame::Instance->ShowShopUI();
}

// ---------------------------------------------------------------- game entries

bool Home::GameAvailable(std::string_view scene) { return engine::Scenes::Find(scene) != nullptr; }

void Home::ShowComingSoon() {
  // While a notice is still up, further taps do not start another one. The share notice uses the
  // same tips object, so it holds this one back too.
  if (tips && !tips->showing()) tips->ShowTips(LocalizedText::Text("Home.ComingSoon"));
}

// Common exit from the hub to a game. It does not test the scene itself, so callers must have
// passed ComingSoonIfMissing first.
void Home::OpenGame(std::string_view scene, bool minesweeperSound) {
  if (minesweeperSound)
    SoundManager::PlayMineBtnSound();
  else
    SoundManager::PlayBtnSound();
  // The home banner is hidden before the load is requested, so it is not left showing over the
  // game.
  if (auto* ads = KV_AdServices::instance) ads->ShowHomBnrAd(false);
  KV_NetworkServices::CheckAll();
  world().LoadScene(scene);
}

// Returns true when the tap has been fully dealt with and the caller must stop. It plays its own
// click, because OpenGame, which would otherwise do so, is not reached.
bool Home::ComingSoonIfMissing(std::string_view scene) {
  if (GameAvailable(scene)) return false;
  // A game that is not in this build: a short notice, nothing else changes.
  SoundManager::PlayBtnSound();
  ShowComingSoon();
  return true;
}

void Home::OnClickWood2048Btn() {
  if (!ComingSoonIfMissing(kWood2048Scene)) OpenGame(kWood2048Scene, false);
}

void Home::OnClickShootMergeBtn() {
  if (!ComingSoonIfMissing(kShootMergeScene)) OpenGame(kShootMergeScene, false);
}

void Home::OnClickBlockPuzzleBtn() {
  if (!ComingSoonIfMissing(kBlockPuzzleScene)) OpenGame(kBlockPuzzleScene, false);
}

void Home::OnClickNumberRiddleBtn() {
  if (numberRiddle) numberRiddle->OnClickNumberRiddleBtn();
}

void Home::OnClickMinesweeperBtn() {
  // The check happens here, before the chooser opens; the three size handlers rely on it and go
  // straight to OpenGame.
  if (ComingSoonIfMissing(kMinesScene)) return;
  SoundManager::PlayBtnSound();
  SetActive(minesweeperMapUI, true);
}

void Home::OnClickEasyBtn() {
  // The mode is written before the load is requested, so it is already in place for the new scene:
  // 1 easy, 2 medium, 3 hard.
  GameData::minesweeperGameMode = 1;
  OpenGame(kMinesScene, true);
}

void Home::OnClickMediumBtn() {
  GameData::minesweeperGameMode = 2;
  OpenGame(kMinesScene, true);
}

void Home::OnClickHardBtn() {
  GameData::minesweeperGameMode = 3;
  OpenGame(kMinesScene, true);
}

void Home::OnClickMinesweeperBackBtn() {
  SoundManager::PlayMineBtnSound();
  SetActive(minesweeperMapUI, false);
}

// ---------------------------------------------------------------- balance and rewards

void Home::OnDiamondUpdate() {
  if (moneyCountText) moneyCountText->text = std::to_string(GameData::moneyCount);
}

void Home::PlayWordShowSound() { SoundManager::PlayBtnSound(); }
