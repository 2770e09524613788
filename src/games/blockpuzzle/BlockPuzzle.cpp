#include "games/blockpuzzle/BlockPuzzle.h"

#include <climits>
#include <utility>

#include "core/ClockText.h"
#include "core/GameData.h"
#include "core/Keys.h"
#include "core/MyGame.h"
#include "core/SceneNames.h"
#include "core/SoundManager.h"
#include "core/UICurrencyCollect.h"
#include "core/Wallet.h"
#include "engine/Math.h"
#include "engine/Audio.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Store.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "games/blockpuzzle/BlockPuzzleSave.h"
#include "games/blockpuzzle/Game9_9.h"
#include "services/KV_AdServices.h"
#include "ui/MyAniUtility.h"

namespace {
constexpr float kPulseScale = 0.15f, kPulseSeconds = 0.25f;
constexpr int kCoinsPerIconUnit = 10;  // bursts get the amount credited divided by 10

using screenkit::Bind;
using screenkit::SetText;
using screenkit::Show;

std::string Localized(std::string_view key) { return engine::Localization::Table("Localization").Get(key); }

void ShowIntAd() {
  if (KV_AdServices::instance) KV_AdServices::instance->ShowIntAd();
}

engine::AudioSource* Music() { return SoundManager::Instance ? SoundManager::Instance->bgMusicAudioSource : nullptr; }

}  // namespace

BlockPuzzle::~BlockPuzzle() {
  // The subscribed callbacks capture this, so they must be gone before the object is, even when
  // OnDisable did not run.
  events_.Unsubscribe();
  if (instance == this) instance = nullptr;
}

// ---------------------------------------------------------------- life

void BlockPuzzle::Awake() {
  // The first live screen keeps the pointer; a second one does not replace it, and OnDestroy
  // clears it only for its owner.
  if (!instance || instance == this) instance = this;
}

void BlockPuzzle::Start() {
  BtnListen();
  InitUIShow();
  timeSeconds = 0;
  StartCoroutine(TimeCounter());
  Show(modeSelectUI, true);
  Show(blockPuzzleGameOverUI, false);
  if (auto* music = Music()) music->Pause();
  // A game left unfinished is offered before a mode is chosen.
  offered_ = BlockPuzzleSave::Read();
  Show(continueLastTimeUI, offered_.has_value());
}

void BlockPuzzle::OnClickContinueLastTimeBtn() {
  SoundManager::PlayBtnSound();
  Show(continueLastTimeUI, false);
  const std::optional<BlockPuzzleSave::SavedGame> g = std::exchange(offered_, std::nullopt);
  if (!g || !gameControlScript || !gameControlScript->Resume(*g)) {
    // Its pieces are no longer made, or none fits: nothing to go on with.
    BlockPuzzleSave::Clear();
    return;
  }
  Show(modeSelectUI, false);
  InitGame();
  blockPuzzleCurrentScore = g->score;
  SetText(scoreText, std::to_string(blockPuzzleCurrentScore));
  step = g->step;
  SetText(stepText, Localized("Game.Step") + " " + std::to_string(step));
  timeSeconds = g->timeSeconds;
  SetText(timeCounterText, ClockText(timeSeconds));
}

void BlockPuzzle::OnClickNewGameBtn() {
  SoundManager::PlayBtnSound();
  Show(continueLastTimeUI, false);
  offered_.reset();
  BlockPuzzleSave::Clear();
}

void BlockPuzzle::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void BlockPuzzle::OnEnable() {
  events_.Subscribe([this] { OnRewardVideoCompleted(); }, [this] { OnDiamondUpdate(); });
}

void BlockPuzzle::OnDisable() { events_.Unsubscribe(); }

void BlockPuzzle::BtnListen() {
  Bind(classicModeBtn, this, &BlockPuzzle::OnClickClassicModeBtn);
  Bind(challengeModeBtn, this, &BlockPuzzle::OnClickChallengeModeBtn);
  screenkit::BindWaysOut(world(), {.back = {backHomeBtn, modeBackBtn},
                                   .menu = menuBtn,
                                   .replay = replayBtn,
                                   .scene = scenes::kBlockPuzzle,
                                   .leaving = [this] { KeepUnfinished(); },
                                   .toMenu = ShowIntAd,
                                   .replaying = BlockPuzzleSave::Clear});
  switches_.Bind(soundBtn, soundOnObj, soundOffObj, shakeBtn, shakeOffObj);
  Bind(addMoneyBtn, this, &BlockPuzzle::OnClickAddMoneyBtn);
  Bind(claimMoneyBtn, this, &BlockPuzzle::OnClickClaimMoneyBtn);
  Bind(videoClaimMoneyBtn, this, &BlockPuzzle::OnClickVideoClaimMoneyBtn);
  Bind(resetBlockBtn, this, &BlockPuzzle::OnClickResetBlockBtn);
  Bind(videoAdd100MoneyBtn, this, &BlockPuzzle::OnClickVideoAdd100MoneyBtn);
  Bind(continueLastTimeBtn, this, &BlockPuzzle::OnClickContinueLastTimeBtn);
  Bind(newGameBtn, this, &BlockPuzzle::OnClickNewGameBtn);
}

void BlockPuzzle::InitUIShow() { ShowBalance(); }

void BlockPuzzle::ShowBalance() {
  SetText(moneyCountText, std::to_string(GameData::moneyCount));
  world().MarkDirty();
}

void BlockPuzzle::OnDiamondUpdate() { ShowBalance(); }

// ---------------------------------------------------------------- timer

engine::Routine BlockPuzzle::TimeCounter() { return screenkit::CountSeconds(timeSeconds, timeCounterText); }

// ---------------------------------------------------------------- mode and game

void BlockPuzzle::OnClickClassicModeBtn() {
  SoundManager::PlayBtnSound();
  Show(modeSelectUI, false);
  // Set before InitGame, which reads the flag to choose which mode's best score to load.
  if (gameControlScript) gameControlScript->isChallengeMode = false;
  InitGame();
}

void BlockPuzzle::OnClickChallengeModeBtn() {
  SoundManager::PlayBtnSound();
  Show(modeSelectUI, false);
  if (gameControlScript) gameControlScript->isChallengeMode = true;
  InitGame();
}

void BlockPuzzle::InitGame() {
  modeChosen_ = true;
  blockPuzzleCurrentScore = 0;
  SetText(scoreText, "0");
  step = 0;
  SetText(stepText, engine::Localization::TextWith("Game.StepCount", 0));
  const bool challenge = gameControlScript && gameControlScript->isChallengeMode;
  blockPuzzleBestScore = BlockPuzzleSave::StoredBest(challenge);
  comparableBest_ = BlockPuzzleSave::ComparableBest(blockPuzzleBestScore);
  if (blockPuzzleBestScore != comparableBest_)
    engine::Log::Warning("Stored best score " + std::to_string(blockPuzzleBestScore) +
                         " cannot come from play; a real score replaces it");
  SetText(bestScoreText, std::to_string(blockPuzzleBestScore));
  ShowBalance();
}

void BlockPuzzle::Pulse(engine::Label* text) {
  if (!text) return;
  engine::Node* n = text->node();
  // A new score can come before the 0.25 s pulse ends; the running one is stopped and the scale
  // reset, so pulses do not add up.
  engine::Tweens::Kill(n, true);
  n->localScale = {1, 1, 1};
  engine::Tweens::PunchScale(n, {kPulseScale, kPulseScale, 0}, kPulseSeconds, 4, 0.5f);
}

void BlockPuzzle::AddScore(int score) {
  blockPuzzleCurrentScore = engine::SaturatingAdd(blockPuzzleCurrentScore, score);
  SetText(scoreText, std::to_string(blockPuzzleCurrentScore));
  Pulse(scoreText);
  if (blockPuzzleCurrentScore > comparableBest_) {
    blockPuzzleBestScore = comparableBest_ = blockPuzzleCurrentScore;
    SetText(bestScoreText, std::to_string(blockPuzzleBestScore));
    BlockPuzzleSave::NewBest(gameControlScript && gameControlScript->isChallengeMode, blockPuzzleBestScore);
    Pulse(bestScoreText);
  }
  world().MarkDirty();
}

void BlockPuzzle::AddOneStep(int step1) {
  step += step1;
  SetText(stepText, engine::Localization::TextWith("Game.StepCount", step));
}

void BlockPuzzle::GameOver() {
  BlockPuzzleSave::Clear();
  ShowIntAd();
  SoundManager::PlayPlaneShowSound();
  Show(blockPuzzleGameOverUI, true);
  if (blockPuzzleGameOverUI)
    if (engine::Node* panel = blockPuzzleGameOverUI->Find("Panel")) KV_Utility::MyAniUtility::ShowObj(panel);
  isGameOver = true;
  moneyClaimed_ = false;
  if (getScoresCountText && scoreText) getScoresCountText->text = scoreText->text;
  if (gameoverBestScoreText && bestScoreText) gameoverBestScoreText->text = bestScoreText->text;
  getMoneyCount = std::max(0, blockPuzzleCurrentScore) / kMoneyDivisor;
  SetText(getMoneyCountText, std::to_string(getMoneyCount));
  ShowClaimArea(true);
  const bool challenge = gameControlScript && gameControlScript->isChallengeMode;
  SetText(modeText, Localized(challenge ? "Game.Challenge" : "Game.Classic"));
}

void BlockPuzzle::ShowClaimArea(bool on) {
  Show(getMoneyRootObj, on);
  Show(btnsRootObj, !on);
  // The row comes after a claim: a second tap where the claim was is not for it.
  Show(claimTapGuard, !on);
  if (on) return;
  if (guardRoutine_) StopCoroutine(guardRoutine_);
  guardRoutine_ = StartCoroutine(HideClaimTapGuardLater());
}

engine::Routine BlockPuzzle::HideClaimTapGuardLater() {
  co_await engine::Wait(kClaimTapGuardSeconds);
  Show(claimTapGuard, false);
  guardRoutine_ = 0;
}

// ---------------------------------------------------------------- money

void BlockPuzzle::AddMoney(int amount) {
  Wallet::Add(amount);
  ShowBalance();
}

void BlockPuzzle::CoinBurst(engine::Button* from, int coins) {
  // Small payments round down to no icons, as 9 / 10 is 0; the callers credit the money all the
  // same, and only the animation is left out.
  if (!uICurrencyCollect || !from || coins <= 0) return;
  const engine::Vec2 to = moneyCountText ? moneyCountText->node()->WorldPosition() : from->node()->WorldPosition();
  uICurrencyCollect->BoombToCollectCurrency(from->node()->WorldPosition(), coins, to);
}

engine::Routine BlockPuzzle::ShowBalanceLater() {
  // The credit is already stored; the wait only holds back the number on the screen while the
  // coins fly.
  co_await engine::Wait(kBalanceShowDelay);
  ShowBalance();
  SoundManager::PlayCoinInSound();
}

void BlockPuzzle::OnClickClaimMoneyBtn() {
  // The claim pays once, and not on top of the three-fold video claim.
  if (moneyClaimed_) return;
  moneyClaimed_ = true;
  SoundManager::PlayCoinOutSound();
  Wallet::Add(getMoneyCount);
  CoinBurst(claimMoneyBtn, getMoneyCount / kCoinsPerIconUnit);
  ShowClaimArea(false);
  StartCoroutine(ShowBalanceLater());
}

void BlockPuzzle::OnClickVideoClaimMoneyBtn() {
  screenkit::OfferVideoWithSound(GameData::AdPlacement::BlockPuzzleGet3XMoney);
}

void BlockPuzzle::OnClickVideoAdd100MoneyBtn() {
  screenkit::OfferVideoWithSound(GameData::AdPlacement::BlockPuzzleGetCoins);
}

void BlockPuzzle::OnRewardVideoCompleted() {
  // What a completed video grants is written now: a kill in the second before its coins fly
  // loses nothing, and a plain claim tapped meanwhile finds the dialog already paid.
  if (GameData::RwdPlacement == GameData::AdPlacement::BlockPuzzleGetCoins) {
    Wallet::Add(kVideoCoins);
  } else if (GameData::RwdPlacement == GameData::AdPlacement::BlockPuzzleGet3XMoney) {
    if (!isGameOver || moneyClaimed_) return;
    moneyClaimed_ = true;
    Wallet::Add(Wallet::Times(getMoneyCount, 3));
  } else {
    return;
  }
  StartCoroutine(IEStartCheckRewards());
}

// Shows the grant that the video's completion wrote.
engine::Routine BlockPuzzle::IEStartCheckRewards() {
  co_await engine::Wait(kGrantDelay);
  if (GameData::RwdPlacement == GameData::AdPlacement::BlockPuzzleGetCoins) {
    SoundManager::PlayCoinOutSound();
    CoinBurst(videoAdd100MoneyBtn, kVideoCoins / kCoinsPerIconUnit);
    StartCoroutine(ShowBalanceLater());
  } else if (GameData::RwdPlacement == GameData::AdPlacement::BlockPuzzleGet3XMoney) {
    SoundManager::PlayCoinOutSound();
    CoinBurst(videoClaimMoneyBtn, Wallet::Times(getMoneyCount, 3) / kCoinsPerIconUnit);
    ShowClaimArea(false);
    StartCoroutine(ShowBalanceLater());
  }
}

void BlockPuzzle::OnClickResetBlockBtn() {
  if (GameData::moneyCount < kResetPrice) {
    SoundManager::PlayWarningSound();
    if (resetBlockBtn) KV_Utility::MyAniUtility::ShakeRefused(resetBlockBtn->node());
    return;
  }
  if (gameControlScript) gameControlScript->ResetBlockBtn();
  AddMoney(-kResetPrice);
}

// ---------------------------------------------------------------- other buttons

void BlockPuzzle::KeepUnfinished() {
  // Left unfinished after a first drop: the game is kept as it stands once its clears are
  // done, to be offered next time. A question still open keeps the game it asks about.
  if (modeChosen_ && !isGameOver && !offered_ && step > 0 && gameControlScript) {
    BlockPuzzleSave::SavedGame g = gameControlScript->Kept();
    g.score = engine::SaturatingAdd(blockPuzzleCurrentScore, gameControlScript->PointsToCome());
    g.step = step;
    g.timeSeconds = timeSeconds;
    BlockPuzzleSave::Save(g);
  }
}

void BlockPuzzle::OnClickAddMoneyBtn() { screenkit::OpenShopWithSound(); }
