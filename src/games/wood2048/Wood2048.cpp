#include "games/wood2048/Wood2048.h"

#include <algorithm>
#include <array>

#include "core/ClockText.h"
#include "core/GameData.h"
#include "core/Keys.h"
#include "core/SceneNames.h"
#include "core/MyGame.h"
#include "core/SoundManager.h"
#include "core/UICurrencyCollect.h"
#include "core/Wallet.h"
#include "engine/Audio.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Store.h"
#include "engine/Tween.h"
#include "games/wood2048/Btn2048.h"
#include "games/wood2048/Game4_4.h"
#include "games/wood2048/Wood2048Save.h"
#include "services/GameConfig.h"
#include "services/KV_AdServices.h"
#include "services/KV_GameServices.h"
#include "services/KV_SocialServices.h"
#include "ui/MyAniUtility.h"
#include "ui/MyUtility.h"

namespace {

// A score text lands 0.5 to 0.9 seconds after its merge: 0.2 to rise, 0 to 0.4 waiting, 0.3 to
// fly.
constexpr float kTextRiseSeconds = 0.2f;
constexpr float kTextFlySeconds = 0.3f;
constexpr float kTextMaxDelay = 0.4f;
constexpr float kTextArriveScale = 0.5f;
constexpr float kScorePop = 0.25f;
constexpr float kScorePopSeconds = 0.3f;

using screenkit::Bind;
using screenkit::SetText;
using screenkit::Show;

// A null node counts as not showing, so a dialog that was never wired up cannot hold the board
// back.
bool Active(const engine::Node* n) { return n && n->activeInHierarchy(); }
std::string Localized(std::string_view key) { return engine::Localization::Table("Localization").Get(key); }

void ShowIntAd() {
  if (KV_AdServices::instance) KV_AdServices::instance->ShowIntAd();
}

// Takes the middle of the rectangle in local space before converting it, so the result is the
// visual centre and not the node's origin.
engine::Vec2 WorldCentre(const engine::Node* n) {
  const engine::Vec2 c = (n->RectMin() + n->RectMax()) * 0.5f;
  return n->LocalToWorldPoint(c);
}

// The first merge into each of these numbers in a visit offers diamonds.
struct Unlock {
  int number;
  int diamonds;
  const char* tip;
  // Points at the screen's own flag for this number, so one loop can both test and set it.
  bool Wood2048::*reached;
};
constexpr std::array<Unlock, 6> kUnlocks{{
    {128, 50, "Game.Good", &Wood2048::hasUnlock128},
    {256, 60, "Game.Nice", &Wood2048::hasUnlock256},
    {512, 70, "Game.Beautiful", &Wood2048::hasUnlock512},
    {1024, 80, "Game.Wahoo", &Wood2048::hasUnlock1024},
    {2048, 90, "Game.Cool", &Wood2048::hasUnlock2048},
    {4096, 100, "Game.NO1", &Wood2048::hasUnlock4096},
}};

}  // namespace

// The subscribed lambdas capture this, so they must be gone before the object is.
Wood2048::~Wood2048() { events_.Unsubscribe(); }

// ---------------------------------------------------------------- life

void Wood2048::Start() {
  BtnListen();
  clockRoutine_ = StartCoroutine(TimeCounter());
  InitGame();
  // A game left unfinished waits on the board behind the question.
  offered_ = Wood2048Save::Read();
  Show(continueLastTimeUI, offered_.has_value());
  if (offered_ && game4_4Scripts) {
    game4_4Scripts->Resume(offered_->board);
    game4_4Scripts->GameStoped();
  }
}

void Wood2048::OnClickContinueLastTimeBtn() {
  SoundManager::PlayBtnSound();
  Show(continueLastTimeUI, false);
  if (!offered_) return;
  wood2048CurrentScore = offered_->score;
  ShowScore();
  step = offered_->step;
  ShowStep();
  timeSeconds = offered_->timeSeconds;
  SetText(timeCounterText, ClockText(timeSeconds));
  hasContinue = offered_->hasContinue;
  offered_.reset();
  BoardSettled();
  RestartBoardIfNoDialog();
}

void Wood2048::OnClickNewGameBtn() {
  SoundManager::PlayBtnSound();
  Show(continueLastTimeUI, false);
  offered_.reset();
  Wood2048Save::Clear();
  if (game4_4Scripts) game4_4Scripts->NewGame();
  RestartBoardIfNoDialog();
}

void Wood2048::BoardSettled() {
  if (isGameOver || !game4_4Scripts) return;
  kept_.board = game4_4Scripts->numMap;
  kept_.score = wood2048CurrentScore + pointsInFlight_;
  kept_.step = step;
  kept_.hasContinue = hasContinue;
}

void Wood2048::InitGame() {
  if (SoundManager::Instance && SoundManager::Instance->bgMusicAudioSource)
    SoundManager::Instance->bgMusicAudioSource->Pause();
  // The running score is static and outlives the component, so without this reset a replay would
  // start from the last game's score.
  wood2048CurrentScore = 0;
  ShowScore();
  step = 0;
  ShowStep();
  wood2048BestScore = Wood2048Save::BestScore();
  SetText(bestScoreText, std::to_string(wood2048BestScore));
  ShowMoney();
}

void Wood2048::OnEnable() {
  events_.Subscribe([this] { OnRewardVideoCompleted(); }, [this] { OnDiamondUpdate(); });
}

void Wood2048::OnDisable() { events_.Unsubscribe(); }

void Wood2048::BtnListen() {
  switches_.Bind(soundBtn, soundOnObj, soundOffObj, shakeBtn, shakeOffObj);
  screenkit::BindWaysOut(world(), {.back = {backHomeBtn},
                                   .menu = menuBtn,
                                   .replay = replayBtn,
                                   .scene = scenes::kWood2048,
                                   .leaving = [this] { KeepUnfinished(); },
                                   .toMenu = ShowIntAd,
                                   .replaying = Wood2048Save::Clear});
  Bind(continueBtn, this, &Wood2048::OnClickVideoContinueBtn);
  Bind(claimMoneyBtn, this, &Wood2048::OnClickClaimMoneyBtn);
  Bind(videoClaimMoneyBtn, this, &Wood2048::OnClickVideoClaimMoneyBtn);
  Bind(addMoneyBtn, this, &Wood2048::OnClickAddMoneyBtn);
  Bind(continueLastTimeBtn, this, &Wood2048::OnClickContinueLastTimeBtn);
  Bind(newGameBtn, this, &Wood2048::OnClickNewGameBtn);
}

// ---------------------------------------------------------------- shown values

void Wood2048::ShowScore() { SetText(scoreText, std::to_string(wood2048CurrentScore)); }
void Wood2048::ShowStep() { SetText(stepText, engine::Localization::TextWith("Game.StepCount", step)); }
void Wood2048::ShowMoney() { SetText(moneyCountText, std::to_string(GameData::moneyCount)); }
void Wood2048::OnDiamondUpdate() { ShowMoney(); }

engine::Routine Wood2048::TimeCounter() { return screenkit::CountSeconds(timeSeconds, timeCounterText); }

void Wood2048::AddOneStep(int step1) {
  step += step1;
  ShowStep();
}

// ---------------------------------------------------------------- score

void Wood2048::AddScore(int score, engine::Vec2 pos) {
  engine::Node* text = world().Instantiate(aniTextPerfab, aniTextLayer ? aniTextLayer : node());
  text->SetWorldPosition(pos);
  std::string shown("+");
  shown += std::to_string(score);
  for (const auto& child : text->children())
    if (auto* label = child->GetComponent<engine::Label>()) label->text = shown;
  SoundManager::PlayScoreOutSound();
  ++inFlight_;
  pointsInFlight_ += score;
  const float x = engine::Random::Range(0.0f, kTextMaxDelay);
  // The "+n" flight only decorates: reduced motion lands it at once.
  engine::Tweens::Scale(text, 1.0f, kTextRiseSeconds)->SetDecorative();
  engine::Tweens::MoveBy(text, {0, kFlyUp, 0}, kTextRiseSeconds)
      ->SetEase(engine::Ease::OutQuad)
      .SetDecorative()
      .OnComplete([this, text, x, score] {
        engine::Tweens::Scale(text, kTextArriveScale, kTextFlySeconds)->SetDelay(x).SetDecorative();
        const engine::Vec2 to = scoreText ? WorldCentre(scoreText->node()) : text->WorldPosition();
        engine::Tweens::Move(text, to, kTextFlySeconds)
            ->SetDelay(x)
            .SetEase(engine::Ease::OutQuad)
            .SetDecorative()
            .OnComplete([this, text, score] {
              SoundManager::PlayScoreInSound();
              text->Destroy();
              --inFlight_;
              pointsInFlight_ -= score;
              if (scoreText) {
                engine::Node* label = scoreText->node();
                engine::Tweens::Kill(label);
                label->localScale = {1, 1, 1};
                engine::Tweens::PunchScale(label, {kScorePop, kScorePop, 0}, kScorePopSeconds, 4, 0.5f);
              }
              wood2048CurrentScore += score;
              ShowScore();
              if (wood2048CurrentScore > wood2048BestScore) {
                wood2048BestScore = wood2048CurrentScore;
                SetText(bestScoreText, std::to_string(wood2048BestScore));
                Wood2048Save::BestScorePassed(wood2048BestScore);
              }
              // A flight that lands behind the end dialog keeps its copy in step.
              if (Active(wood2048GameOverUI)) CopyScoresToEndDialog();
              if (score >= kFirstUnlock) ShowUnlockNumUI(score);
            });
      });
}

// Plans all four swipes without touching the board. Only the tile that moves into its partner
// carries a partner slot, so each pair counts once per direction. A lone row 2 2 4 4 gives 4 and 8
// for left and again for right, which ends as {4, 8}.
std::vector<int> Wood2048::NextMerges(const w2048::Board& b, size_t most) {
  std::vector<int> made;
  for (const w2048::Dir d : {w2048::Dir::Left, w2048::Dir::Right, w2048::Dir::Up, w2048::Dir::Down}) {
    const w2048::Plan p = w2048::PlanMove(b, d);
    for (int s = 1; s <= w2048::kSlots; ++s)
      if (p.tiles[static_cast<size_t>(s)].partner != 0) made.push_back(2 * b.num[static_cast<size_t>(s)]);
  }
  if (made.empty()) made = {4, 8};
  // Sorting comes first because unique drops only adjacent duplicates, and because the cut to
  // `most` must keep the smallest numbers.
  std::sort(made.begin(), made.end());
  made.erase(std::unique(made.begin(), made.end()), made.end());
  if (made.size() > most) made.resize(most);
  return made;
}

void Wood2048::ShowPicturesToCome(const w2048::Board& live) {
  // A copy per step is about a tile's picture in memory: only the likeliest merges get them.
  const std::vector<int> next = NextMerges(live, 4);
  auto coming = [&](int number) { return std::find(next.begin(), next.end(), number) != next.end(); };
  if (game4_4Scripts) {
    game4_4Scripts->ShowEveryNumber();
    for (Btn2048* tile : game4_4Scripts->tiles())
      if (coming(tile->myNum))
        if (engine::Node* face = tile->node()->Find("Face"))
          if (auto* img = face->GetComponent<engine::Image>()) img->aheadScales = Game4_4::PopScales();
  }
  engine::Node* layer = aniTextLayer ? aniTextLayer : node();
  const engine::Vec2 centre = WorldCentre(node());
  // Runs over the 12 numbers 4 to 8192 and makes two texts for each, one at the prefab's scale and
  // one at full size.
  for (int score = 4; score <= 2 * 4096; score *= 2)
    for (const bool risen : {false, true}) {
      engine::Node* text = world().Instantiate(aniTextPerfab, layer);
      text->SetWorldPosition(centre);
      // Read before the risen copy is set to 1, as the hint below needs the scale the text starts
      // from.
      const float first = text->localScale.x;
      if (risen) text->localScale = {1, 1, 1};
      std::string shown("+");  // not "+" + ...: GCC 12 warns falsely on that
      shown += std::to_string(score);
      for (const auto& child : text->children())
        if (auto* label = child->GetComponent<engine::Label>()) {
          label->text = shown;
          // It shows first as it is (its coloured copy), rises from its first scale to 1,
          // then shrinks on its way to the score.
          if (!risen) label->aheadScales = {1, 1};
          else if (coming(score)) label->aheadScales = {std::min(first, kTextArriveScale), 1.f};
        }
    }
  Show(wood2048GameOverUI, true);
  Show(unlockNewNumUI, true);
}

// ---------------------------------------------------------------- offers and the end

void Wood2048::GameNearDie() { ShowGameTipsUI(); }

void Wood2048::GameOver() {
  isGameOver = true;
  Wood2048Save::Clear();
  ShowGameTipsUI();
}

void Wood2048::CopyScoresToEndDialog() {
  SetText(gameOverUIScoreText, std::to_string(wood2048CurrentScore));
  SetText(gameOverUIBestScoreText, std::to_string(wood2048BestScore));
}

void Wood2048::ShowGameTipsUI() {
  CopyScoresToEndDialog();
  const bool videoReady = KV_AdServices::HasRwdAdSafe();
  if (!isGameOver) {
    if (videoReady) OpenOffer(Localized("Game.NeedHelp"), kHelpSeconds);
    return;
  }
  if (!hasContinue && videoReady)
    OpenOffer(Localized("Game.ContinueAsk"), kContinueSeconds);
  else
    ShowFinalView(true);
}

void Wood2048::OpenOffer(const std::string& title, int seconds) {
  Show(wood2048GameOverUI, true);
  if (engine::Node* panel = wood2048GameOverUI ? wood2048GameOverUI->Find("Panel") : nullptr)
    KV_Utility::MyAniUtility::ShowObj(panel);
  // Holds the board while the offer is open; RestartBoardIfNoDialog is the counterpart.
  if (game4_4Scripts) game4_4Scripts->GameStoped();
  SetText(TipsTileText, title);
  Show(continueUI, true);
  Show(notContinueUI, false);
  continueSeconds = seconds;
  // The continue offer can open while a help countdown still runs. Two routines would both lower
  // continueSeconds, and the time would pass twice as fast.
  if (countdownRoutine_) StopCoroutine(countdownRoutine_);
  countdownRoutine_ = StartCoroutine(ContinueTimer());
}

// With true the game ends without an offer, so the dialog has to be opened here, along with the ad
// and the stopping of the clock. With false the continue offer has run out in a dialog that is
// already open, and only its view changes.
void Wood2048::ShowFinalView(bool withInterstitial) {
  if (withInterstitial) {
    ShowIntAd();
    if (clockRoutine_) StopCoroutine(clockRoutine_);
    clockRoutine_ = 0;
    Show(wood2048GameOverUI, true);
    if (engine::Node* panel = wood2048GameOverUI ? wood2048GameOverUI->Find("Panel") : nullptr)
      KV_Utility::MyAniUtility::ShowObj(panel);
  }
  SetText(TipsTileText, Localized("Game.GameOver"));
  Show(notContinueUI, true);
  Show(continueUI, false);
}

// Shows the full time at once and then each second down to 0, so a help offer reads 5, 4, 3, 2, 1,
// 0.
engine::Routine Wood2048::ContinueTimer() {
  SetText(continueTimeCounterText, std::to_string(continueSeconds));
  while (continueSeconds > 0) {
    co_await engine::Wait(1);
    --continueSeconds;
    SetText(continueTimeCounterText, std::to_string(continueSeconds));
  }
  // Cleared first, so that later code does not try to stop a routine that has already run out.
  countdownRoutine_ = 0;
  if (isGameOver) {
    ShowFinalView(false);
  } else {
    // An unanswered help offer just closes. It has to be hidden before the restart check, which
    // would otherwise still find it open.
    HideEndDialog();
    RestartBoardIfNoDialog();
  }
}

void Wood2048::HideEndDialog() { Show(wood2048GameOverUI, false); }

void Wood2048::RestartBoardIfNoDialog() {
  if (game4_4Scripts && !Active(wood2048GameOverUI) && !Active(unlockNewNumUI)) game4_4Scripts->GameReStart();
}

void Wood2048::OnClickVideoContinueBtn() {
  SoundManager::PlayBtnSound();
  // One button serves both offers, so the state of the game decides which reward the video is for.
  RewardedClaim::Offer(isGameOver ? GameData::AdPlacement::Rwd2048Continue : GameData::AdPlacement::Rwd2048NeedHelp);
}

// ---------------------------------------------------------------- new numbers

void Wood2048::ShowUnlockNumUI(int score) {
  SoundManager::PlayPlaneShowSound();
  SetText(unlockNumText, std::to_string(score));
  for (const Unlock& u : kUnlocks) {
    // Passes over numbers already reached and those outside the table. The first 256 offers 60
    // diamonds, a second 256 opens nothing, and 8192 matches no entry.
    if (u.number != score || this->*u.reached) continue;
    this->*u.reached = true;
    getMoneyCount = u.diamonds;
    SetText(getMoneyCountText, std::to_string(getMoneyCount));
    // Makes the new dialog claimable again; both the plain claim and the earned triple close it by
    // setting this flag.
    unlockResolved_ = false;
    Show(unlockNewNumUI, true);
    if (engine::Node* panel = unlockNewNumUI ? unlockNewNumUI->Find("Panel") : nullptr)
      KV_Utility::MyAniUtility::ShowObj(panel);
    if (game4_4Scripts) game4_4Scripts->GameStoped();
    SetText(unlockNumTipsText, Localized(u.tip));
    // This request and the achievement reports sit behind the reached flag too, so each is made at
    // most once per visit.
    if (score == 512 && KV_SocialServices::instance) KV_SocialServices::instance->AskShowReviewUi();
    if (score == 1024) KV_GameServices::ReportProgress(GameConfig::Achievements().wood2048_1024, 100);
    if (score == 2048) KV_GameServices::ReportProgress(GameConfig::Achievements().wood2048_2048, 100);
    if (score == 4096) KV_GameServices::ReportProgress(GameConfig::Achievements().wood2048_4096, 100);
    return;
  }
}

void Wood2048::OnClickClaimMoneyBtn() {
  // One credit per dialog, also when a tap lands while an earned triple is being granted.
  if (unlockResolved_) return;
  unlockResolved_ = true;
  SoundManager::PlayCoinOutSound();
  Wallet::Add(getMoneyCount);
  if (uICurrencyCollect && claimMoneyBtn)
    uICurrencyCollect->BoombToCollectCurrency(WorldCentre(claimMoneyBtn->node()), getMoneyCount / 10);
  Show(unlockNewNumUI, false);
  RestartBoardIfNoDialog();
  StartCoroutine(RefreshMoneyLater(false));
}

void Wood2048::OnClickVideoClaimMoneyBtn() {
  SoundManager::PlayBtnSound();
  RewardedClaim::Offer(GameData::AdPlacement::Rwd2048Get3XMoney);
}

// Only the shown amount waits. The balance was already raised and stored by the caller, so leaving
// the screen during the delay loses nothing.
engine::Routine Wood2048::RefreshMoneyLater(bool getCoinSound) {
  co_await engine::Wait(kCoinTextDelay);
  ShowMoney();
  if (getCoinSound)
    SoundManager::PlayGetCoinSound();
  else
    SoundManager::PlayCoinInSound();
}

// ---------------------------------------------------------------- rewarded videos

void Wood2048::OnRewardVideoCompleted() {
  // The triple is earned now, so it is written now (a kill in the second before its coins fly
  // loses nothing), and the plain claim may no longer add to it.
  if (RewardedClaim::Is(GameData::AdPlacement::Rwd2048Get3XMoney) && Active(unlockNewNumUI) && !unlockResolved_) {
    unlockResolved_ = true;
    Wallet::Add(Wallet::Times(getMoneyCount, 3));
  } else if (RewardedClaim::Is(GameData::AdPlacement::Rwd2048Get3XMoney)) {
    return;  // no open dialog to triple: nothing to grant
  }
  StartCoroutine(IEStartCheckRewards());
}

engine::Routine Wood2048::IEStartCheckRewards() {
  co_await engine::Wait(RewardedClaim::kGrantDelay);
  if (RewardedClaim::Is(GameData::AdPlacement::Rwd2048Get3XMoney)) {
    // Credited at the completion; here its coins fly.
    const int amount = Wallet::Times(getMoneyCount, 3);
    if (uICurrencyCollect && videoClaimMoneyBtn)
      uICurrencyCollect->BoombToCollectCurrency(WorldCentre(videoClaimMoneyBtn->node()), amount / 10);
    Show(unlockNewNumUI, false);
    StartCoroutine(RefreshMoneyLater(true));
    RestartBoardIfNoDialog();
  } else if (RewardedClaim::Is(GameData::AdPlacement::Rwd2048Continue)) {
    if (!isGameOver || hasContinue) co_return;  // granted once per game
    isGameOver = false;
    hasContinue = true;
    if (game4_4Scripts) game4_4Scripts->Delete2_4();
    HideEndDialog();
    // The offer is over: its countdown must not restart the board under a later dialog.
    if (countdownRoutine_) StopCoroutine(countdownRoutine_);
    countdownRoutine_ = 0;
    RestartBoardIfNoDialog();
  } else if (RewardedClaim::Is(GameData::AdPlacement::Rwd2048NeedHelp)) {
    // A board that ended meanwhile has its own offer open: the help must not reopen it.
    if (isGameOver) co_return;
    if (game4_4Scripts) game4_4Scripts->Delete2_4();
    HideEndDialog();
  }
}

// ---------------------------------------------------------------- buttons

void Wood2048::KeepUnfinished() {
  // Left unfinished: the game is kept as of its last settled board, to be offered next time.
  // A question still open keeps the game it asks about.
  if (!isGameOver && !offered_) {
    kept_.timeSeconds = timeSeconds;
    Wood2048Save::Save(kept_);
  }
}

void Wood2048::OnClickAddMoneyBtn() { screenkit::OpenShopWithSound(); }
