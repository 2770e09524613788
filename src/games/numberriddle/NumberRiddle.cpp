// The Number Riddle's screen controller: the level chooser, opening and buying boards, the board
// screen's clock and hard-mode countdown, the solve with its result panel, the skips and the reset.
#include "games/numberriddle/NumberRiddle.h"

#include <algorithm>
#include <string>

#include "core/ClockText.h"
#include "core/GameData.h"
#include "core/GameScreenKit.h"
#include "core/MyGame.h"
#include "core/RewardedClaim.h"
#include "core/SoundManager.h"
#include "engine/Audio.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Store.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "games/numberriddle/RiddleResultFx.h"
#include "games/numberriddle/RiddleRules.h"
#include "games/numberriddle/RiddleSave.h"
#include "services/KV_AdServices.h"
#include "services/KV_Ads.h"
#include "services/KV_NetworkServices.h"
#include "services/KV_SocialServices.h"
#include "ui/MyAniUtility.h"

namespace {

using Mode = NumberRiddle::NumberRiddleMapMode;

constexpr float kBuyGrowScale = 1.2f;
constexpr float kBuyTweenSeconds = 0.2f;
constexpr double kResultPanelDelay = 0.5;
constexpr int kCountdownFrom = 3;
constexpr double kCountdownFirstWait = 0.5;
constexpr float kOverlayTweenSeconds = 0.25f;
constexpr int kReviewFromEasy33Level = 5;
constexpr float kGrantDelaySeconds = 1.0f;

bool Hard(Mode m) { return m == Mode::HardMode; }
size_t Slot(int n) { return static_cast<size_t>(n - riddle::kMinSize); }

using screenkit::Bind;
using screenkit::Show;
void Show(engine::Component* c, bool on) {
  if (c) c->node()->SetActive(on);
}

void Music(bool play) {
  if (!SoundManager::Instance || !SoundManager::Instance->bgMusicAudioSource) return;
  if (play)
    SoundManager::Instance->bgMusicAudioSource->UnPause();
  else
    SoundManager::Instance->bgMusicAudioSource->Pause();
}

std::string LevelLabel(int32_t level) { return engine::Localization::TextWith("Riddle.LevelBadge", level); }

}  // namespace

void NumberRiddle::Awake() {
  Bind(numRidBackBtn, this, &NumberRiddle::OnClickNumRidBackBtn);
  switches_.Bind(riddleSoundBtn, nullptr, riddleSoundOffObj, riddleShakeBtn, riddleShakeOffObj);
  void (NumberRiddle::*easy[6])() = {&NumberRiddle::OnClickEasy33Btn, &NumberRiddle::OnClickEasy44Btn,
                                     &NumberRiddle::OnClickEasy55Btn, &NumberRiddle::OnClickEasy66Btn,
                                     &NumberRiddle::OnClickEasy77Btn, &NumberRiddle::OnClickEasy88Btn};
  void (NumberRiddle::*hard[6])() = {&NumberRiddle::OnClickHard33Btn, &NumberRiddle::OnClickHard44Btn,
                                     &NumberRiddle::OnClickHard55Btn, &NumberRiddle::OnClickHard66Btn,
                                     &NumberRiddle::OnClickHard77Btn, &NumberRiddle::OnClickHard88Btn};
  for (size_t i = 0; i < 6; ++i) Bind(easyLadder.btn[i], this, easy[i]);
  Bind(resetLevelsBtn, this, &NumberRiddle::OnClickResetLevelsBtn);
  for (size_t i = 0; i < 6; ++i) Bind(hardLadder.btn[i], this, hard[i]);
  Bind(numberRiddleBackHomeBtn, this, &NumberRiddle::OnClickNumberRiddleBackHomeBtn);
  if (levelAddMoneyBtn) levelAddMoneyBtn->onClick.Subscribe([] { screenkit::OpenShopWithSound(); });
  Bind(diamondNextBtn, this, &NumberRiddle::OnClickDiamondNextBtn);
  Bind(videoNextBtn, this, &NumberRiddle::OnClickVideoNextBtn);
  Bind(numberRiddleMenuBtn, this, &NumberRiddle::OnClickNumberRiddleMenuBtn);
  Bind(numberRiddleReplayBtn, this, &NumberRiddle::OnClickNumberRiddleReplayBtn);
  Bind(numberRiddleNextBtn, this, &NumberRiddle::OnClickNumberRiddleNextBtn);
  OnDiamondUpdate();
}

void NumberRiddle::OnEnable() {
  events_.Subscribe([this] { OnRewardVideoCompleted(); }, [this] { OnDiamondUpdate(); });
}

void NumberRiddle::OnDisable() { events_.Unsubscribe(); }

void NumberRiddle::OnDiamondUpdate() {
  if (levelHasMoneyCountText) levelHasMoneyCountText->text = std::to_string(GameData::moneyCount);
}

void NumberRiddle::OnRewardVideoCompleted() {
  if (GameData::RwdPlacement == GameData::AdPlacement::RwdRiddleNext) skipEarned_ = true;
  StartCoroutine(IEStartCheckRewards());
}

engine::Routine NumberRiddle::IEStartCheckRewards() {
  co_await engine::Wait(kGrantDelaySeconds);
  if (GameData::RwdPlacement != GameData::AdPlacement::RwdRiddleNext) co_return;
  // The next board's scramble and clock start once the ad has closed, in view.
  co_await engine::Until([] { return !KV_Ads::FullScreenAdShowing(); });
  SetNumberRiddleNextLevel();
}

// ---------------------------------------------------------------- chooser

void NumberRiddle::OnClickNumberRiddleBtn() {
  SoundManager::PlayBtnSound();
  Show(numberRiddleMapChooseUI, true);
  for (Mode m : {Mode::EasyMode, Mode::HardMode}) {
    RiddleLadder& ladder = Ladder(m);
    for (int n = riddle::kMinSize; n <= riddle::kMaxSize; ++n) {
      if (engine::Label* l = ladder.levelText[Slot(n)]) l->text = LevelLabel(RiddleSave::Level(n, Hard(m)));
      if (n == riddle::kMinSize) continue;
      const bool open = RiddleSave::Unlocked(n, Hard(m));
      Show(ladder.lockObj[Slot(n)], !open);
      Show(ladder.levelText[Slot(n)], open);
    }
  }
}

void NumberRiddle::OnClickNumRidBackBtn() {
  SoundManager::PlayBtnSound();
  StopClock();
  Show(numberRiddleMapChooseUI, false);
}

void NumberRiddle::OnClickRiddleBoardBtn(int n, Mode m) {
  if (!riddle::ValidSize(n)) return;
  const bool hard = Hard(m);
  int32_t* flag = GameData::UnlockField(n, hard);
  if (hard) {
    SoundManager::PlayBtnSound();
    if (n == 4) engine::Log::Info("GameData.hasUnlockNumberRiddle44Hard = " + std::to_string(*flag));
    if (n == 5) engine::Log::Info("GameData.hasUnlockNumberRiddle55Hard = " + std::to_string(*flag));
  }
  if (n != riddle::kMinSize && !RiddleSave::Unlocked(n, hard)) {
    BuyRiddleBoard(n, m);
    return;
  }
  if (!hard) SoundManager::PlayBtnSound();
  if (hard && n == 4) engine::Log::Info("has unlock ************" + std::to_string(*flag));
  OpenRiddleBoard(n, m);
  if (!hard && n == riddle::kMinSize) engine::Log::Info("level = " + std::to_string(RiddleSave::Level(n, false)));
}

void NumberRiddle::OnClickEasy33Btn() { OnClickRiddleBoardBtn(3, Mode::EasyMode); }
void NumberRiddle::OnClickEasy44Btn() { OnClickRiddleBoardBtn(4, Mode::EasyMode); }
void NumberRiddle::OnClickEasy55Btn() { OnClickRiddleBoardBtn(5, Mode::EasyMode); }
void NumberRiddle::OnClickEasy66Btn() { OnClickRiddleBoardBtn(6, Mode::EasyMode); }
void NumberRiddle::OnClickEasy77Btn() { OnClickRiddleBoardBtn(7, Mode::EasyMode); }
void NumberRiddle::OnClickEasy88Btn() { OnClickRiddleBoardBtn(8, Mode::EasyMode); }
void NumberRiddle::OnClickHard33Btn() { OnClickRiddleBoardBtn(3, Mode::HardMode); }
void NumberRiddle::OnClickHard44Btn() { OnClickRiddleBoardBtn(4, Mode::HardMode); }
void NumberRiddle::OnClickHard55Btn() { OnClickRiddleBoardBtn(5, Mode::HardMode); }
void NumberRiddle::OnClickHard66Btn() { OnClickRiddleBoardBtn(6, Mode::HardMode); }
void NumberRiddle::OnClickHard77Btn() { OnClickRiddleBoardBtn(7, Mode::HardMode); }
void NumberRiddle::OnClickHard88Btn() { OnClickRiddleBoardBtn(8, Mode::HardMode); }

void NumberRiddle::BuyRiddleBoard(int n, Mode m) {
  if (GameData::moneyCount < RiddleSave::kPrice) {
    screenkit::OpenShopWithSound();
    return;
  }
  if (!RiddleSave::Buy(n, Hard(m))) return;
  MyGame::OnDiamondUpdateEvent.Invoke();
  // The unlock is stored already: the animation only shows it.
  RiddleLadder& ladder = Ladder(m);
  engine::Button* btn = ladder.btn[Slot(n)];
  if (!btn) return;
  engine::Node* lock = ladder.lockObj[Slot(n)];
  engine::Label* level = ladder.levelText[Slot(n)];
  engine::Node* node = btn->node();
  engine::Tweens::Scale(node, kBuyGrowScale, kBuyTweenSeconds)->OnComplete([node, lock, level] {
    Show(lock, false);
    Show(level, true);
    engine::Tweens::Scale(node, 1.0f, kBuyTweenSeconds);
  });
}

void NumberRiddle::OnClickResetLevelsBtn() {
  SoundManager::PlayBtnSound();
  RiddleSave::ResetLevels();
  for (Mode m : {Mode::HardMode, Mode::EasyMode})
    for (engine::Label* l : Ladder(m).levelText)
      if (l) l->text = LevelLabel(1);
  // Best times stay: a time only ever improves.
}

// ---------------------------------------------------------------- opening a board

void NumberRiddle::dataInitial() {
  hasPassLevel = false;
  skipEarned_ = false;
  passedSeconds = 0;
}

void NumberRiddle::BuJu(int) {
  Music(false);
  KV_NetworkServices::CheckAll();
  buttonsNowPosition.fill(0);
  for (int p = 1; p < numberRiddleSize * numberRiddleSize; ++p) buttonsNowPosition[static_cast<size_t>(p)] = p;
}

void NumberRiddle::OpenRiddleBoard(int n, Mode m) {
  CurrentNumRidMapMode = m;
  Show(numberRiddleMapChooseUI, false);
  numberRiddleSize = n;
  if (auto g = riddle::GeometryFor(n)) {
    leftTopTransformPosX = g->leftTopX;
    leftTopTransformPosY = g->leftTopY;
  }
  dataInitial();
  BuJu(1);
  UpdateNumberRiddleMapLevelShow();
}

void NumberRiddle::UpdateNumberRiddleMapLevelShow() {
  switches_.Show();
  Show(numberRiddleMapUI, true);
  if (hardCountdown_) StopCoroutine(hardCountdown_);
  hardCountdown_ = 0;
  Show(numberRiddleHardModObj, false);
  for (int n = riddle::kMinSize; n <= riddle::kMaxSize; ++n) {
    if (n == numberRiddleSize && Hard(CurrentNumRidMapMode)) hardCountdown_ = StartCoroutine(ShowNumberRiddleHardObj());
    if (n == numberRiddleSize && boards[Slot(n)])
      boards[Slot(n)]->Prepare(buttonsNowPosition, Hard(CurrentNumRidMapMode), this);
    Show(mapObj[Slot(n)], n == numberRiddleSize);
  }
  StopClock();
  clockRoutine_ = StartCoroutine(TimeCounter());
}

engine::Routine NumberRiddle::ShowNumberRiddleHardObj() {
  engine::Node* overlay = numberRiddleHardModObj;
  if (!overlay) co_return;
  overlay->SetActive(true);
  overlay->localScale = {0.4f, 0.4f, 1};
  engine::Tweens::Scale(overlay, 1.0f, kOverlayTweenSeconds)->SetEase(engine::Ease::OutBack);
  int count = kCountdownFrom;
  if (numberRiddleHardTimeCounterText) numberRiddleHardTimeCounterText->text = std::to_string(count);
  co_await engine::Wait(kCountdownFirstWait);
  while (count > 0) {
    co_await engine::Wait(1);
    --count;
    if (numberRiddleHardTimeCounterText) numberRiddleHardTimeCounterText->text = std::to_string(count);
    world().MarkDirty();
  }
  hardCountdown_ = 0;
  engine::NodeRef ref = overlay->ref();
  engine::Tweens::Scale(overlay, 0.0f, kOverlayTweenSeconds)->SetEase(engine::Ease::InBack).OnComplete([ref] {
    if (engine::Node* n = ref.Get()) n->SetActive(false);
  });
}

// ---------------------------------------------------------------- the clock

void NumberRiddle::StopClock() {
  if (clockRoutine_) StopCoroutine(clockRoutine_);
  clockRoutine_ = 0;
}

engine::Routine NumberRiddle::TimeCounter(double firstTick, bool fresh) {
  if (fresh) {
    passedSeconds = 0;
    SetupTimeCounterShow();
  }
  double wait = firstTick;
  while (!hasPassLevel) {
    tickDue_ = world().time().time + wait;
    co_await engine::Wait(wait);
    wait = 1;
    ++passedSeconds;
    SetupTimeCounterShow();
  }
  clockRoutine_ = 0;
}

void NumberRiddle::SetupTimeCounterShow() {
  if (timeCounterText) timeCounterText->text = ClockText(passedSeconds);
  world().MarkDirty();
}

// ---------------------------------------------------------------- the solve

void NumberRiddle::StepsChanged(int steps, int target) {
  if (bestStepText) bestStepText->text = std::to_string(target);
  if (setpsTakenText) setpsTakenText->text = std::to_string(steps);
}

void NumberRiddle::BoardSolved() {
  hasPassLevel = true;
  PassLevel();
}

void NumberRiddle::PassLevel() {
  if (RiddleSave::Level(riddle::kMinSize, false) >= kReviewFromEasy33Level)
    if (KV_SocialServices::instance) KV_SocialServices::instance->AskShowReviewUi();
  if (KV_AdServices::instance) KV_AdServices::instance->ShowIntAd();
  StopClock();
  if (numberRidleUsedTimeText && timeCounterText) numberRidleUsedTimeText->text = timeCounterText->text;
  bool improved = false;
  SetupNumberRiddleBestTimeShow(
      RiddleSave::RecordTime(numberRiddleSize, Hard(CurrentNumRidMapMode), passedSeconds, &improved));
  RiddleResultFx::newBestTime = improved;
  Show(numberRiddlePassLevelFX, true);
  SoundManager::PlayPassLevelSound();
  StartCoroutine([](NumberRiddle* riddle) -> engine::Routine {
    co_await engine::Wait(kResultPanelDelay);
    // Left for the hub menu meanwhile: no panel over it.
    if (!riddle->numberRiddleMapUI || !riddle->numberRiddleMapUI->activeSelf()) co_return;
    SoundManager::PlayPlaneShowSound();
    Show(riddle->numberRiddlePassLevelUI, true);
  }(this));
}

void NumberRiddle::SetupNumberRiddleBestTimeShow(int currentBestTime) {
  if (numberRiddleBestTimeText) numberRiddleBestTimeText->text = ClockText(currentBestTime);
}

// ---------------------------------------------------------------- result panel and leaving

void NumberRiddle::OnClickNumberRiddleNextBtn() {
  SoundManager::PlayBtnSound();
  Show(numberRiddlePassLevelUI, false);
  Show(numberRiddlePassLevelFX, false);
  Show(numberRiddleMapUI, false);
  // The best time in memory stays as it is: the next solve can only improve it.
  OnClickRiddleBoardBtn(numberRiddleSize, CurrentNumRidMapMode);
}

void NumberRiddle::OnClickNumberRiddleReplayBtn() { OnClickNumberRiddleNextBtn(); }

void NumberRiddle::OnClickNumberRiddleMenuBtn() {
  Music(true);
  SoundManager::PlayBtnSound();
  Show(numberRiddleMapUI, false);
  Show(numberRiddlePassLevelUI, false);
  Show(numberRiddlePassLevelFX, false);
}

void NumberRiddle::OnClickNumberRiddleBackHomeBtn() {
  Music(true);
  SoundManager::PlayBtnSound();
  StopClock();
  if (hardCountdown_) StopCoroutine(hardCountdown_);
  hardCountdown_ = 0;
  Show(numberRiddleMapUI, false);
  for (engine::Node* board : mapObj) Show(board, false);
}

// ---------------------------------------------------------------- skipping a level

void NumberRiddle::OnClickDiamondNextBtn() {
  if (GameData::moneyCount < RiddleSave::kPrice) {
    SoundManager::PlayWarningSound();
    if (diamondNextBtn) KV_Utility::MyAniUtility::ShakeRefused(diamondNextBtn->node());
    return;
  }
  SoundManager::PlayBtnSound();
  // The payment and the raised level are one commit.
  engine::PrefsBatch batch;
  if (!RiddleSave::PayForSkip()) return;
  MyGame::OnDiamondUpdateEvent.Invoke();
  SetNumberRiddleNextLevel();
}

void NumberRiddle::OnClickVideoNextBtn() {
  SoundManager::PlayBtnSound();
  if (RewardedClaim::Offer(GameData::AdPlacement::RwdRiddleNext) && KV_Ads::FullScreenAdShowing())
    StartCoroutine(HoldClockForAd());
}

engine::Routine NumberRiddle::HoldClockForAd() {
  if (!clockRoutine_) co_return;
  const double left = std::max(0.0, tickDue_ - world().time().time);
  StopClock();
  co_await engine::Until([] { return !KV_Ads::FullScreenAdShowing(); });
  // A skip earned by the video opens the next board with a clock of its own; a video closed
  // early plays on with the second under way.
  if (skipEarned_ || hasPassLevel || clockRoutine_ || !numberRiddleMapUI || !numberRiddleMapUI->activeSelf()) co_return;
  clockRoutine_ = StartCoroutine(TimeCounter(left, false));
}

void NumberRiddle::SetNumberRiddleNextLevel() {
  Show(numberRiddleLevelRoot, false);
  const int n = numberRiddleSize;
  const bool hard = Hard(CurrentNumRidMapMode);
  if (n == riddle::kMinSize) engine::Log::Info(hard ? "222" : "111");
  RiddleSave::RaiseLevel(n, hard);
  OnClickRiddleBoardBtn(n, CurrentNumRidMapMode);
  Show(numberRiddleLevelRoot, true);
}
