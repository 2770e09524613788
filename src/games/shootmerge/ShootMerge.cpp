#include "games/shootmerge/ShootMerge.h"

#include <optional>
#include <string>

#include "core/GameData.h"
#include "core/Keys.h"
#include "core/MyGame.h"
#include "core/SceneNames.h"
#include "core/SoundManager.h"
#include "core/UICurrencyCollect.h"
#include "core/Wallet.h"
#include "engine/Audio.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Store.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "games/shootmerge/ShootMergeSave.h"
#include "services/KV_AdServices.h"
#include "services/KV_SocialServices.h"
#include "ui/MyAniUtility.h"

namespace {
constexpr float kFlagClearSeconds = 0.2f;
// The score text grows for 0.2 s, waits a random 0 to 0.4 s and flies for 0.3 s, so points reach
// the total about 0.5 to 0.9 s after AddScore.
constexpr float kTextGrowSeconds = 0.2f, kTextRise = 100, kTextFlySeconds = 0.3f, kTextFlyScale = 0.5f,
                kTextMaxDelay = 0.4f;
// Only the label waits this long: the balance has already been changed and stored when the delay
// starts.
constexpr float kBalanceDelay = 0.7f;
constexpr float kRewardDelay = 1.0f;
constexpr int kContinueOfferSeconds = 6;
constexpr int32_t kVideoDiamonds = 100;
constexpr float kToolScale = 1.1f, kToolRise = 20, kToolSeconds = 0.2f;
constexpr float kPunch = 0.25f, kPunchSeconds = 0.3f;

// Ties a tile number to its one-time diamond reward and dialog title.
struct NumberReward {
  int32_t number;
  int32_t diamonds;
  const char* titleKey;
  // A pointer to member, so one loop can test and set the right hasUnlock flag on the screen for
  // whichever row matched.
  bool ShootMerge::*flag;
};
// Rows are matched by equality, not by threshold, so their order does not matter and a number
// without a row, such as 8192, opens no dialog.
constexpr NumberReward kNumberRewards[] = {
    {128, 50, "Game.Good", &ShootMerge::hasUnlock128},      {256, 60, "Game.Nice", &ShootMerge::hasUnlock256},
    {512, 70, "Game.Beautiful", &ShootMerge::hasUnlock512}, {1024, 80, "Game.Wahoo", &ShootMerge::hasUnlock1024},
    {2048, 90, "Game.Cool", &ShootMerge::hasUnlock2048},    {4096, 100, "Game.NO1", &ShootMerge::hasUnlock4096},
};

std::string Localized(std::string_view key) { return engine::Localization::Text(key); }

using screenkit::Bind;
using screenkit::SetText;
using screenkit::Show;

void ShowIntAd() {
  if (KV_AdServices::instance) KV_AdServices::instance->ShowIntAd();
}

// Null when there is no SoundManager, so callers test the result before using it.
engine::AudioSource* Music() { return SoundManager::Instance ? SoundManager::Instance->bgMusicAudioSource : nullptr; }

void Punch(engine::Node* n) {
  if (!n) return;
  engine::Tweens::Kill(n, true);
  // Back to full size first, so a punch that follows closely on another does not start from a
  // half-scaled node.
  n->localScale = {1, 1, 1};
  engine::Tweens::PunchScale(n, {kPunch, kPunch, 0}, kPunchSeconds, 4);
}

// Keeps the board from reading a press on a button over it as aiming or shooting: the flag
// is set on press and on click, and cleared 0.2 s after the release.
class BoardPressGuard : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  // The board is looked up through the screen at each use rather than kept here, so the guard can
  // be added before gameControlScript is set.
  ShootMerge* screen = nullptr;
  bool Game6_7::*flag = nullptr;
  void Set() {
    // A new number cancels any clear still waiting. Press (1), release, then press again (2)
    // within 0.2 s: the first clear wakes holding 1, sees 2 and leaves the flag set for the second
    // press.
    ++generation_;
    if (Game6_7* b = screen ? screen->gameControlScript : nullptr) b->*flag = true;
  }
  void ClearLater() { StartCoroutine(Clear(generation_)); }
  void OnPointerDown(const engine::PointerEventData&) override { Set(); }
  void OnPointerUp(const engine::PointerEventData&) override { ClearLater(); }

 private:
  // Takes the generation by value, so it remembers the press it belongs to while generation_ moves
  // on during the wait.
  engine::Routine Clear(int generation) {
    co_await engine::Wait(kFlagClearSeconds);
    if (generation != generation_) co_return;
    if (Game6_7* b = screen ? screen->gameControlScript : nullptr) b->*flag = false;
  }
  int generation_ = 0;
};

void PressFlagOnClick(engine::Button* b) {
  if (!b) return;
  if (auto* g = b->node()->GetComponent<BoardPressGuard>()) {
    g->Set();
    g->ClearLater();
  }
}
}  // namespace

// The subscribed callbacks capture this, so they must be gone before the object is.
ShootMerge::~ShootMerge() { events_.Unsubscribe(); }

// ---------------------------------------------------------------- life

void ShootMerge::Start() {
  BtnListen();
  InitUIShow();
  // The handle is kept so that ShowGameTipsUI can stop the clock once the game ends with no
  // continue offered.
  timer_ = StartCoroutine(TimeCounter());
  InitGame();
}

void ShootMerge::OnEnable() {
  events_.Subscribe([this] { OnRewardVideoCompleted(); }, [this] { ShowMoney(); });
}

void ShootMerge::OnDisable() { events_.Unsubscribe(); }

void ShootMerge::Update() {
  // The shop pauses the board; closing it is what resumes play.
  if (shopOpen_ && !(MyGame::Instance && MyGame::Instance->shopUI && MyGame::Instance->shopUI->activeInHierarchy())) {
    // Cleared before resuming, so one shop visit restarts the board once. A missing MyGame or shop
    // panel counts as closed, which keeps the board from staying paused.
    shopOpen_ = false;
    GameReStart();
  }
}

void ShootMerge::BtnListen() {
  Bind(continueLastTimeBtn, this, &ShootMerge::OnClickContinueLastTimeBtn);
  Bind(newGameBtn, this, &ShootMerge::OnClickNewGameBtn);
  Bind(continueBtn, this, &ShootMerge::OnClickVideoContinueBtn);
  Bind(addMoneyBtn, this, &ShootMerge::OnClickAddMoneyBtn);
  Bind(claimMoneyBtn, this, &ShootMerge::OnClickClaimMoneyBtn);
  Bind(videoClaimMoneyBtn, this, &ShootMerge::OnClickVideoClaimMoneyBtn);
  Bind(exchangeBtn, this, &ShootMerge::OnClickExchangeBtn);
  Bind(removeBtn, this, &ShootMerge::OnClickRemoveBtn);
  Bind(undoBtn, this, &ShootMerge::OnClickUndoBtn);
  Bind(videoAdd100MoneyBtn, this, &ShootMerge::OnClickVideoAdd100MoneyBtn);
  switches_.Bind(soundBtn, soundOnObj, soundOffObj, shakeBtn, shakeOffObj, PressFlagOnClick);
  screenkit::BindWaysOut(world(), {.back = {backHomeBtn},
                                   .menu = menuBtn,
                                   .replay = replayBtn,
                                   .scene = scenes::kShootMerge,
                                   .leaving = [this] { KeepUnfinished(); },
                                   .toMenu =
                                       [] {
                                         ShowIntAd();
                                         if (KV_AdServices::instance) KV_AdServices::instance->ShowHomBnrAd(false);
                                       },
                                   .replaying = [this] { ReplayChosen(); }});
  BindPressFlag(soundBtn, &Game6_7::isTapSoundBtn);
  BindPressFlag(shakeBtn, &Game6_7::isTapShakeBtn);
  BindPressFlag(addMoneyBtn, &Game6_7::isTapAddMoneyBtn);
  BindPressFlag(exchangeBtn, &Game6_7::isTapExChangeBtn);
  BindPressFlag(removeBtn, &Game6_7::isTapRemoveBtn);
  BindPressFlag(undoBtn, &Game6_7::isTapUndoBtn);
  BindPressFlag(videoAdd100MoneyBtn, &Game6_7::isTapVideoAddMoneyBtn);
}

// Adds a new guard on each call, so it should run once per button, as it does from Start.
void ShootMerge::BindPressFlag(engine::Button* button, bool Game6_7::*flag) {
  if (!button) return;
  auto* g = button->node()->AddComponent<BoardPressGuard>();
  g->screen = this;
  g->flag = flag;
}

void ShootMerge::InitUIShow() {
  SetText(bestScoreText, std::to_string(ShootMergeSave::BestScore()));
  // A damaged save is refused here, before the offer: there is nothing to continue then. A
  // board left with no move (as older builds could store it) is over, not offered.
  std::optional<ShootMergeSave::SavedGame> saved;
  if (ShootMergeSave::CanContinue()) saved = ShootMergeSave::Read();
  if (saved && ShootMergeSave::NoMoveLeft(*saved)) {
    ShootMergeSave::GameEnded();
    saved.reset();
  }
  const bool canContinue = saved.has_value();
  Show(continueLastTimeUI, canContinue);
  if (canContinue)
    GameStoped();
  else
    GameReStart();
}

void ShootMerge::InitGame() {
  if (auto* music = Music()) music->Pause();
  shootMergeCurrentScore = 0;
  step = 0;
  ShowScoreAndStep();
  shootMergeBestScore = ShootMergeSave::BestScore();
  ShowBest();
  ShowMoney();
}

void ShootMerge::SetProgress(int32_t score, int32_t step1) {
  shootMergeCurrentScore = score;
  step = step1;
}

void ShootMerge::ShowScoreAndStep() {
  SetText(scoreText, std::to_string(shootMergeCurrentScore));
  SetText(stepText, engine::Localization::TextWith("Game.StepCount", step));
  world().MarkDirty();
}

void ShootMerge::ShowBest() { SetText(bestScoreText, std::to_string(shootMergeBestScore)); }

void ShootMerge::ShowMoney() {
  SetText(moneyCountText, std::to_string(GameData::moneyCount));
  world().MarkDirty();
}

// The shared helper keeps the running count in timeSeconds and writes it to the label.
engine::Routine ShootMerge::TimeCounter() { return screenkit::CountSeconds(timeSeconds, timeCounterText, &world()); }

void ShootMerge::GameStoped() {
  if (gameControlScript) gameControlScript->GameStoped();
}

void ShootMerge::GameReStart() {
  if (gameControlScript) gameControlScript->GameReStart();
}

void ShootMerge::GameOver() {
  isGameOver = true;
  ShowGameTipsUI();
}

// ---------------------------------------------------------------- continue or new

void ShootMerge::OnClickContinueLastTimeBtn() {
  SoundManager::PlayBtnSound();
  Show(continueLastTimeUI, false);
  GameReStart();
  ShowScoreAndStep();
  SetText(timeCounterText, "00:00");
}

void ShootMerge::OnClickNewGameBtn() {
  SoundManager::PlayBtnSound();
  Show(continueLastTimeUI, false);
  if (gameControlScript) gameControlScript->NewGame();
  ShowScoreAndStep();
  GameReStart();
}

// ---------------------------------------------------------------- steps and score

void ShootMerge::AddOneStep(int32_t step1) {
  step = engine::SaturatingAdd(step, step1);
  SetText(stepText, engine::Localization::TextWith("Game.StepCount", step));
}

void ShootMerge::AddScore(int32_t score, engine::Vec2 worldPos) {
  const int32_t points = score / 4;
  engine::Node* layer = aniTextLayer ? aniTextLayer : node();
  engine::Node* text = layer->CreateChild("aniText");
  text->size = {240, 90};
  text->localPosition = layer->WorldToLocal(worldPos);
  text->localScale = {0.3f, 0.3f, 1};
  std::string plus = "+";  // appended, not "+" + text: g++ 12 warns falsely on that form at -O2
  plus += std::to_string(points);
  auto* label = text->AddComponent<engine::Label>(plus, 64, engine::Color::White());
  label->bold = true;
  SoundManager::PlayScoreOutSound();
  const float d = engine::Random::Range(0.f, kTextMaxDelay);
  // The "+n" flight only decorates: reduced motion lands it at once.
  engine::Tweens::Scale(text, 1.0f, kTextGrowSeconds)->SetDecorative();
  engine::NodeRef ref = text->ref();
  engine::NodeRef self = node()->ref();
  engine::Tweens::MoveBy(text, {0, kTextRise, 0}, kTextGrowSeconds)
      .get()
      ->SetEase(engine::Ease::OutQuad)
      .SetDecorative()
      .OnComplete([this, ref, self, points, d] {
        if (!ref || !self) return;
        engine::Node* t = ref.Get();
        engine::Tweens::Scale(t, kTextFlyScale, kTextFlySeconds)->SetDelay(d).SetDecorative();
        const engine::Vec2 to = scoreText ? scoreText->node()->WorldPosition() : t->WorldPosition();
        engine::Tweens::Move(t, to, kTextFlySeconds)->SetDelay(d).SetEase(engine::Ease::OutQuad).SetDecorative().OnComplete(
            [this, ref, self, points] {
              if (!self) return;
              SoundManager::PlayScoreInSound();
              if (ref) ref->Destroy();
              Punch(scoreTextAni);
              shootMergeCurrentScore = engine::SaturatingAdd(shootMergeCurrentScore, points);
              SetText(scoreText, std::to_string(shootMergeCurrentScore));
              if (shootMergeCurrentScore > shootMergeBestScore) {
                shootMergeBestScore = shootMergeCurrentScore;
                ShowBest();
                ShootMergeSave::BestScoreReached(shootMergeBestScore);
                Punch(bestScoreTextAni);
              }
              world().MarkDirty();
            });
      });
  if (score >= 128) ShowUnlockNumUI(score);
}

// ---------------------------------------------------------------- new numbers

void ShootMerge::ShowUnlockNumUI(int32_t score) {
  for (const NumberReward& r : kNumberRewards) {
    if (r.number != score || this->*r.flag) continue;
    this->*r.flag = true;
    // One chain can pass several new numbers: each waits for the dialog before it to close.
    waitingRewards_.push_back(static_cast<int>(&r - kNumberRewards));
    if (!rewardShowing_) OpenNextReward();
    return;
  }
}

bool ShootMerge::OpenNextReward() {
  if (waitingRewards_.empty()) return false;
  const NumberReward& r = kNumberRewards[waitingRewards_.front()];
  waitingRewards_.pop_front();
  rewardShowing_ = true;
  SetText(unlockNumText, std::to_string(r.number));
  getMoneyCount = r.diamonds;
  SetText(getMoneyCountText, std::to_string(getMoneyCount));
  SetText(unlockNumTipsText, Localized(r.titleKey));
  numberRewardTaken_ = false;
  Show(unlockNewNumUI, true);
  if (engine::Node* panel = unlockNewNumUI ? unlockNewNumUI->Find("Panel") : nullptr)
    KV_Utility::MyAniUtility::ShowObj(panel);
  GameStoped();
  if (r.number == 512 && KV_SocialServices::instance) KV_SocialServices::instance->AskShowReviewUi();
  world().MarkDirty();
  return true;
}

void ShootMerge::OnClickClaimMoneyBtn() {
  // Paid once, and not on top of a three-fold video that completed in the second before.
  if (!unlockNewNumUI || !unlockNewNumUI->activeSelf() || numberRewardTaken_) return;
  numberRewardTaken_ = true;
  SoundManager::PlayCoinOutSound();
  Wallet::Add(getMoneyCount);
  if (uICurrencyCollect) uICurrencyCollect->BoombToCollectCurrency(claimMoneyBtn->node()->WorldPosition(), getMoneyCount / 10);
  Show(unlockNewNumUI, false);
  StartCoroutine(LateBalance(kBalanceDelay, true));
}

engine::Routine ShootMerge::LateBalance(float seconds, bool restart) {
  co_await engine::Wait(seconds);
  ShowMoney();
  SoundManager::PlayCoinInSound();
  if (!restart) co_return;
  // The next new number of the same chain, if one waits, before play goes on.
  rewardShowing_ = false;
  if (!OpenNextReward()) GameReStart();
}

// Pays nothing itself: the placement named here comes back through OnRewardVideoCompleted, and
// IEStartCheckRewards pays for it.
void ShootMerge::OnClickVideoClaimMoneyBtn() {
  screenkit::OfferVideoWithSound(GameData::AdPlacement::ShootMergeGet3XMoney);
}

void ShootMerge::OnClickVideoAdd100MoneyBtn() {
  PressFlagOnClick(videoAdd100MoneyBtn);
  screenkit::OfferVideoWithSound(GameData::AdPlacement::ShootMergeGetCoins);
}

void ShootMerge::AddMoney(int32_t money) {
  Wallet::Add(money);
  if (money <= 0) {
    ShowMoney();
  } else if (uICurrencyCollect && videoAdd100MoneyBtn) {
    uICurrencyCollect->BoombToCollectCurrency(videoAdd100MoneyBtn->node()->WorldPosition(), 10);
  }
}

// ---------------------------------------------------------------- end of the game

void ShootMerge::ShowGameTipsUI() {
  if (gameOverUIScoreText && scoreText) gameOverUIScoreText->text = scoreText->text;
  if (gameOverUIBestScoreText && bestScoreText) gameOverUIBestScoreText->text = bestScoreText->text;
  SoundManager::PlayPlaneShowSound();
  const bool offer = !hasContinue && gameControlScript && gameControlScript->CountNum24() > 0 &&
                     KV_AdServices::HasRwdAdSafe();
  if (offer) {
    Show(shootMergeGameOverUI, true);
    GameStoped();
    // With only Replay and Home on offer, the dialog says the game is over.
    const bool canClear = gameControlScript->delete24time() > 0;
    SetText(TipsTileText, Localized(canClear ? "Game.Continue" : "Game.GameOver"));
    if (!canClear) {
      Show(notContinueUI, true);
      Show(continueUI, false);
    } else {
      Show(continueUI, true);
      Show(notContinueUI, false);
      continueSeconds = kContinueOfferSeconds;
      if (continueTimer_) StopCoroutine(continueTimer_);
      continueTimer_ = StartCoroutine(ContinueTimer());
    }
  } else {
    ShowIntAd();
    Show(shootMergeGameOverUI, true);
    GameStoped();
    SetText(TipsTileText, Localized("Game.GameOver"));
    Show(continueUI, false);
    Show(notContinueUI, true);
    if (timer_) StopCoroutine(timer_);
    timer_ = 0;
  }
  if (engine::Node* panel = shootMergeGameOverUI ? shootMergeGameOverUI->Find("Panel") : nullptr)
    KV_Utility::MyAniUtility::ShowObj(panel);
  world().MarkDirty();
}

engine::Routine ShootMerge::ContinueTimer() {
  SetText(continueTimeCounterText, std::to_string(continueSeconds));
  while (continueSeconds > 0) {
    co_await engine::Wait(1);
    --continueSeconds;
    SetText(continueTimeCounterText, std::to_string(continueSeconds));
    world().MarkDirty();
  }
  continueTimer_ = 0;
  if (isGameOver) {
    // The offer has run out: only Replay and Home are left, under the game-over title.
    SetText(TipsTileText, Localized("Game.GameOver"));
    Show(continueUI, false);
    Show(notContinueUI, true);
    world().MarkDirty();
  } else {
    Show(shootMergeGameOverUI, false);
    GameReStart();
  }
}

void ShootMerge::OnClickVideoContinueBtn() {
  // One button serves two cases, and the placement chosen here later decides whether the reward
  // also revives a finished game.
  screenkit::OfferVideoWithSound(isGameOver ? GameData::AdPlacement::ShootMergeContinue
                                            : GameData::AdPlacement::ShootMergeNeedHelp);
}

void ShootMerge::OnRewardVideoCompleted() {
  // Diamonds are earned with the video and written now: a kill in the second before their
  // coins fly loses nothing, and the plain claim of the dialog may no longer add to a triple.
  using P = GameData::AdPlacement;
  if (GameData::RwdPlacement == P::ShootMergeGet3XMoney) {
    if (!unlockNewNumUI || !unlockNewNumUI->activeSelf() || numberRewardTaken_) return;
    numberRewardTaken_ = true;
    Wallet::Add(Wallet::Times(getMoneyCount, 3));
  } else if (GameData::RwdPlacement == P::ShootMergeGetCoins) {
    Wallet::Add(kVideoDiamonds);
  }
  StartCoroutine(IEStartCheckRewards());
}

engine::Routine ShootMerge::IEStartCheckRewards() {
  co_await engine::Wait(kRewardDelay);
  using P = GameData::AdPlacement;
  bool diamonds = false;
  switch (GameData::RwdPlacement) {
    case P::ShootMergeNeedHelp:
      if (gameControlScript) gameControlScript->Delete2_4();
      Show(shootMergeGameOverUI, false);
      break;
    case P::ShootMergeContinue:
      isGameOver = false;
      hasContinue = true;
      if (continueTimer_) StopCoroutine(continueTimer_);
      continueTimer_ = 0;
      if (gameControlScript) gameControlScript->Delete2_4();
      Show(shootMergeGameOverUI, false);
      GameReStart();
      break;
    case P::ShootMergeGet3XMoney:  // credited at the completion; here the coins fly
      if (uICurrencyCollect && videoClaimMoneyBtn)
        uICurrencyCollect->BoombToCollectCurrency(videoClaimMoneyBtn->node()->WorldPosition(),
                                                  Wallet::Times(getMoneyCount, 3) / 10);
      diamonds = true;
      break;
    case P::ShootMergeGetCoins:
      if (uICurrencyCollect && videoAdd100MoneyBtn)
        uICurrencyCollect->BoombToCollectCurrency(videoAdd100MoneyBtn->node()->WorldPosition(), 10);
      diamonds = true;
      break;
    default: break;
  }
  if (diamonds) {
    // The +100 video's diamonds never close a new-number dialog still waiting for its claim.
    const bool keepReward = GameData::RwdPlacement == P::ShootMergeGetCoins && rewardShowing_ &&
                            unlockNewNumUI && unlockNewNumUI->activeSelf();
    if (!keepReward) Show(unlockNewNumUI, false);
    SoundManager::PlayCoinOutSound();
    StartCoroutine(LateBalance(kBalanceDelay, !keepReward));
  }
  world().MarkDirty();
}

// ---------------------------------------------------------------- other buttons

void ShootMerge::KeepUnfinished() {
  GameStoped();
  if (gameControlScript) gameControlScript->SaveGame();
}

void ShootMerge::ReplayChosen() {
  ShootMergeSave::ReplayChosen();
  if (gameControlScript) gameControlScript->NewGame();
  ShowScoreAndStep();
  GameReStart();
}

void ShootMerge::OpenShop() {
  if (MyGame::Instance) MyGame::Instance->ShowShopUI();
  GameStoped();
  // Hands the resume over to Update, which restarts the board as soon as the shop panel is no
  // longer active.
  shopOpen_ = true;
}

void ShootMerge::OnClickAddMoneyBtn() {
  PressFlagOnClick(addMoneyBtn);
  SoundManager::PlayBtnSound();
  OpenShop();
}

// ---------------------------------------------------------------- tools

void ShootMerge::OnClickUndoBtn() {
  PressFlagOnClick(undoBtn);
  if (gameControlScript) gameControlScript->UseTool(shootmerge::Tool::Undo);
}

void ShootMerge::OnClickRemoveBtn() {
  PressFlagOnClick(removeBtn);
  if (gameControlScript) gameControlScript->UseTool(shootmerge::Tool::Remove);
}

void ShootMerge::OnClickExchangeBtn() {
  PressFlagOnClick(exchangeBtn);
  if (gameControlScript) gameControlScript->UseTool(shootmerge::Tool::Exchange);
}

void ShootMerge::ToolRefused(shootmerge::Tool tool) {
  using shootmerge::Tool;
  engine::Button* b = tool == Tool::Undo ? undoBtn : tool == Tool::Remove ? removeBtn : exchangeBtn;
  if (b) KV_Utility::MyAniUtility::ShakeRefused(b->node());
}

void ShootMerge::ToolOpened(shootmerge::Tool tool) {
  if (tool == shootmerge::Tool::Undo) return;
  const bool remove = tool == shootmerge::Tool::Remove;
  engine::Button* button = remove ? removeBtn : exchangeBtn;
  engine::Node* ani = remove ? removeAni : exchangeAni;
  if (!button) return;
  engine::Node* n = button->node();
  engine::Tweens::Kill(n, true);
  engine::Tweens::Scale(n, kToolScale, kToolSeconds)->SetEase(engine::Ease::OutBack);
  engine::Tweens::MoveBy(n, {0, kToolRise, 0}, kToolSeconds)->SetEase(engine::Ease::InOutQuad);
  if (ani) {
    ani->SetActive(true);
    engine::Tweens::Kill(ani);
    ani->localScale = {1, 1, 1};
    engine::Tweens::Scale(ani, 1.15f, 0.4f)->SetLoops(-1, engine::LoopType::Yoyo);
  }
  Show(maskBG, true);
  if (maskBG && n->parent() == maskBG->parent()) {
    toolRestIndex_ = n->GetSiblingIndex();
    n->SetSiblingIndex(maskBG->GetSiblingIndex());  // just in front of the mask
  }
}

void ShootMerge::ToolToRest(engine::Button* button, engine::Node* ani) {
  if (!button) return;
  engine::Node* n = button->node();
  engine::Tweens::Scale(n, 1.0f, kToolSeconds)->SetEase(engine::Ease::InBack);
  engine::Tweens::MoveBy(n, {0, -kToolRise, 0}, kToolSeconds)->SetEase(engine::Ease::InOutQuad);
  if (ani) {
    engine::Tweens::Kill(ani);
    ani->localScale = {1, 1, 1};
    ani->SetActive(false);
  }
  Show(maskBG, false);
  // -1 means the order was never changed. It is reset afterwards so the next tool cannot reuse an
  // old index; one variable is enough because only one tool is open at a time.
  if (toolRestIndex_ >= 0) n->SetSiblingIndex(toolRestIndex_);
  toolRestIndex_ = -1;
}

// Goes through the button handlers, whose open-tool branch does the closing, so this equals a
// second press by the player. An exchange whose swap is running is therefore left to close by
// itself.
void ShootMerge::CloseOpenTool() {
  if (!gameControlScript) return;
  const auto& play = gameControlScript->play();
  if (play.removeOneStart)
    OnClickRemoveBtn();
  else if (play.exChangeStart)
    OnClickExchangeBtn();
}

// These two only put the button, its animation and the mask back; the removeOneStart and
// exChangeStart modes live in the board and are not changed here.
void ShootMerge::RemoveOneEnd() { ToolToRest(removeBtn, removeAni); }
void ShootMerge::ExchangeEnd() { ToolToRest(exchangeBtn, exchangeAni); }
