#include "games/minesweeper/UIcontrol.h"

#include "core/ClockText.h"
#include "core/GameData.h"
#include "core/SceneNames.h"
#include "core/MyGame.h"
#include "core/SoundManager.h"
#include "engine/Audio.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Store.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "games/minesweeper/BtnMapControl.h"
#include "games/minesweeper/MineSave.h"
#include "services/KV_AdServices.h"
#include "services/KV_SocialServices.h"
#include "ui/MyAniUtility.h"
#include "ui/MyUtility.h"

namespace {
constexpr float kMusicVolume = 0.6f;
// Equal to kZoomSeconds, so the delayed hint runs as the zoom-out ends; change the two together.
constexpr float kTipsAfterZoomSeconds = 0.5f;
constexpr float kSuccessTipsSeconds = 1.0f;

using screenkit::Bind;
using screenkit::Show;

// The menu and Replay leave no board stopped or ended behind them.
void PlayOn() {
  GameData::gameStoped = false;
  GameData::isGameOver = false;
}

std::string Localized(std::string_view key) { return engine::Localization::Text(key); }

void ShowIntAd() {
  if (KV_AdServices::instance) KV_AdServices::instance->ShowIntAd();
}

engine::AudioSource* Music() { return SoundManager::Instance ? SoundManager::Instance->bgMusicAudioSource : nullptr; }
}  // namespace

// The subscribed callback captures this, so it must not outlast the component.
UIcontrol::~UIcontrol() { events_.Unsubscribe(); }

// Maps 1 to 8 onto array positions 0 to 7: 3 reads colors[2], which is color3. The range test
// comes before the index, so 0 or 9 gives white instead of reading outside the array.
engine::Color UIcontrol::NumberColor(int n) const {
  const engine::Color* colors[] = {&color1, &color2, &color3, &color4, &color5, &color6, &color7, &color8};
  return n >= 1 && n <= 8 ? *colors[n - 1] : engine::Color::White();
}

// ---------------------------------------------------------------- life

void UIcontrol::Awake() {
  mode_ = GameData::minesweeperGameMode;
  Show(easyModeUI, mode_ == 1);
  Show(mediumModeUI, mode_ == 2);
  Show(hardModeUI, mode_ == 3);
  // A game left in its last second (mine opened, dialog not yet up) must not leave the next
  // board dead to every tap.
  GameData::isGameOver = false;
  if (MineSave::CanLoadGame(mode_)) {
    // Set before Start looks at it, so no time is counted behind the continue dialog.
    GameData::gameStoped = true;
    Show(ContinueUI, true);
  } else {
    Show(ContinueUI, false);
    GameData::gameStoped = false;
  }
  BtnListen();
  if (auto* music = Music()) music->Pause();
}

void UIcontrol::Start() {
  SetOpenMode(true);
  if (!GameData::gameStoped) {
    engine::Log::Info("start s");
    passedSeconds = 0;
    StartCoroutine(TimeCounter());
  }
  if (auto* music = Music()) music->SetVolume(kMusicVolume);
  mineTipsNum = MineSave::TipsNum();
  ShowTipsNum();
}

void UIcontrol::OnEnable() {
  events_.Subscribe([this] { OnRewardVideoCompleted(); });
}

void UIcontrol::OnDisable() { events_.Unsubscribe(); }

void UIcontrol::BtnListen() {
  screenkit::BindWaysOut(world(), {.back = {backBtn},
                                   .menu = menuBtn,
                                   .replay = replayBtn,
                                   .scene = scenes::kMinesLevel,
                                   .leaving = [] { engine::Log::Info("click back"); },
                                   .toMenu =
                                       [] {
                                         PlayOn();
                                         ShowIntAd();
                                       },
                                   .replaying =
                                       [] {
                                         engine::Log::Info("click replay");
                                         PlayOn();
                                       },
                                   .sound = SoundManager::PlayMineBtnSound});
  Bind(openBtn, this, &UIcontrol::OnClickOpenBtn);
  Bind(tagBtn, this, &UIcontrol::OnClickTagBtn);
  Bind(scaleBtn, this, &UIcontrol::OnClickScaleBtn);
  Bind(tipsBtn, this, &UIcontrol::OnClickTipsBtn);
  Bind(continueBtn, this, &UIcontrol::OnClickContineBtn);
  Bind(newGameBtn, this, &UIcontrol::OnClickNewGameBtn);
  Bind(videoAddTipsBtn, this, &UIcontrol::OnClickVideoAddTipsBtn);
  Bind(closeVideoTipsUIBtn, this, &UIcontrol::OnClickCloseTips);
}

// ---------------------------------------------------------------- shown values

void UIcontrol::SetMineRemainNum(int num) {
  if (mineRemainNumText) mineRemainNumText->text = std::to_string(num);
}

void UIcontrol::ShowTipsNum() {
  if (mineTipsNumText) mineTipsNumText->text = std::to_string(mineTipsNum);
}

// Changes only the looks of the two buttons. Callers set openMode themselves, and the two have to
// agree.
void UIcontrol::ShowModeLook(bool openSelected) {
  auto look = [this](engine::Button* b, bool selected) {
    if (!b) return;
    if (auto* img = b->node()->GetComponent<engine::Image>()) {
      img->sprite = selected ? clickedSprite : unClickedSprite;
      img->color = selected ? clickedColor : engine::Color::White();
    }
  };
  look(openBtn, openSelected);
  look(tagBtn, !openSelected);
  world().MarkDirty();
}

void UIcontrol::ShowDialog(engine::Node* dialog) {
  if (!dialog) return;
  dialog->SetActive(true);
  // The panel pops in; the dim backdrop is there at once and takes the touches.
  if (engine::Node* panel = dialog->Find("Panel")) KV_Utility::MyAniUtility::ShowObj(panel);
}

// ---------------------------------------------------------------- timer

engine::Routine UIcontrol::TimeCounter() {
  // The starting value is shown at once, then one is added per second: resumed at 75, the clock
  // shows 75 and, after the first wait, 76. Inside the loop the stop flag is tested only after a
  // wait, so a stop takes effect at the next tick; that last second still goes to MineSave but is
  // not shown.
  if (GameData::gameStoped) co_return;
  if (timeText) timeText->text = ClockText(passedSeconds);
  for (;;) {
    co_await engine::Wait(1);
    passedSeconds = engine::SaturatingAdd(passedSeconds, 1);
    MineSave::SecondsPlayed(mode_, passedSeconds);
    if (GameData::gameStoped) co_return;
    if (timeText) timeText->text = ClockText(passedSeconds);
  }
}

// ---------------------------------------------------------------- result

void UIcontrol::GameOver(bool bSuccess) {
  // RunHintStep reads this flag and refuses hints once it is set.
  GameData::isGameOver = true;
  ShowIntAd();
  // The board has already ended its saved game, at the moment of the mine or the last flag.
  if (bSuccess) {
    if (gameOverText) gameOverText->text = Localized("Game.Win");
    // Both results share one replay button and only its caption differs, since OnClickReplayBtn
    // reloads the scene either way.
    if (replayText) replayText->text = Localized("Game.Next");
    if (KV_SocialServices::instance) KV_SocialServices::instance->AskShowReviewUi();
    SoundManager::PlayMineWinSound();
  } else {
    if (gameOverText) gameOverText->text = Localized("Game.GameOver");
    if (replayText) replayText->text = Localized("Game.Replay");
    SoundManager::PlayMineLossSound();
  }
  ShowDialog(gameOverUI);
}

// ---------------------------------------------------------------- buttons

void UIcontrol::OnClickOpenBtn() {
  engine::Log::Info("click open");
  SoundManager::PlayMineBtnSound();
  SetOpenMode(true);
}

void UIcontrol::OnClickTagBtn() {
  engine::Log::Info("click tag");
  SoundManager::PlayMineBtnSound();
  if (!gameControlScript || gameControlScript->btnMap.firstTouch) return;
  SetOpenMode(false);
}

void UIcontrol::SetOpenMode(bool on) {
  openMode = on;
  if (gameControlScript) gameControlScript->openMode = on;
  ShowModeLook(on);
}

void UIcontrol::SetZoomedOut(bool on) {
  hasScale = on;
  if (gameControlScript) gameControlScript->zoomedOut = on;
}

void UIcontrol::OnClickScaleBtn() {
  engine::Log::Info("click scale");
  if (mode_ != 3 || !advancedLevelContent) {
    SoundManager::PlayWarningSound();
    if (scaleBtn) KV_Utility::MyAniUtility::ShakeRefused(scaleBtn->node());
    return;
  }
  SoundManager::PlayMineBtnSound();
  engine::Tweens::Kill(advancedLevelContent);
  if (hasScale) {
    engine::Tweens::Scale(advancedLevelContent, 1.0f, kZoomSeconds);
    SetZoomedOut(false);
  } else {
    engine::Tweens::Scale(advancedLevelContent, kZoomedOutScale, kZoomSeconds);
    SetZoomedOut(true);
  }
}

void UIcontrol::OnClickTipsBtn() {
  SoundManager::PlayMineBtnSound();
  if (mineTipsNum <= 0) {
    ShowDialog(videoAddTipsUI);
    return;
  }
  // A Hard board at full size is first shrunk to 0.55. The game can end during the delay, which is
  // why RunHintStep checks the state itself.
  if (mode_ == 3 && !hasScale) {
    OnClickScaleBtn();
    KV_Utility::MyUtility::DelayToDo(this, [this] { RunHintStep(); }, kTipsAfterZoomSeconds);
  } else {
    RunHintStep();
  }
}

void UIcontrol::RunHintStep() {
  // Within the second between a mine and the dialog the button still takes taps: a hint on a
  // finished board would be charged for nothing.
  if (GameData::isGameOver || GameData::gameStoped) return;
  // The cell the hint opens and the hint it costs: one commit.
  engine::PrefsBatch moment;
  if (!gameControlScript) return;
  if (!gameControlScript->Tips()) {
    // No safe cell left to show (or a hint still on its way): nothing is charged.
    SoundManager::PlayWarningSound();
    if (tipsBtn) KV_Utility::MyAniUtility::ShakeRefused(tipsBtn->node());
    return;
  }
  mineTipsNum = engine::SaturatingAdd(mineTipsNum, -1);
  MineSave::TipsChanged(mineTipsNum);
  ShowTipsNum();
}

void UIcontrol::OnClickContineBtn() {
  SoundManager::PlayMineBtnSound();
  Show(ContinueUI, false);
  GameData::gameStoped = false;
  GameData::isGameOver = false;
  // The seconds must be loaded and gameStoped cleared before the coroutine starts: it shows
  // passedSeconds at once and ends immediately if the flag is still set.
  passedSeconds = MineSave::PassedSeconds(mode_);
  StartCoroutine(TimeCounter());
}

void UIcontrol::OnClickNewGameBtn() {
  SoundManager::PlayMineBtnSound();
  // Has to come before the reload, because the next Awake asks CanLoadGame about this same mode.
  MineSave::NewGameChosen(mode_);
  GameData::gameStoped = false;
  GameData::isGameOver = false;
  world().LoadScene(scenes::kMinesLevel);
}

void UIcontrol::OnClickVideoAddTipsBtn() {
  SoundManager::PlayMineBtnSound();
  GameData::RwdPlacement = GameData::AdPlacement::AddTipsNum;
  // Without a ready video the offer stays open; it is hidden only after the video has been
  // requested.
  if (!KV_AdServices::HasRwdAdSafe()) {
    MyGame::ShowRewardVideoNotReady();
    return;
  }
  KV_AdServices::ShowRwdAdSafe();
  Show(videoAddTipsUI, false);
}

void UIcontrol::OnClickCloseTips() {
  SoundManager::PlayMineBtnSound();
  Show(videoAddTipsUI, false);
}

// ---------------------------------------------------------------- rewarded hints

void UIcontrol::OnRewardVideoCompleted() { StartCoroutine(IEStartCheckRewards()); }

engine::Routine UIcontrol::IEStartCheckRewards() {
  // The hints arrive one second after the completion event, and the success note then stays for
  // kSuccessTipsSeconds. Starting from 2 hints, one video gives 7.
  co_await engine::Wait(1);
  // The hint offer is this screen's only video, so any completion is granted here.
  mineTipsNum = engine::SaturatingAdd(mineTipsNum, kVideoTips);
  MineSave::TipsChanged(mineTipsNum);
  ShowTipsNum();
  Show(successTipsUI, true);
  co_await engine::Wait(kSuccessTipsSeconds);
  Show(successTipsUI, false);
}
