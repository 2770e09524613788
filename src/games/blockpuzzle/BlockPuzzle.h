#pragma once
#include <optional>

#include "core/GameScreenKit.h"
#include "engine/Component.h"
#include "engine/Presentation.h"
#include "engine/Routine.h"
#include "games/blockpuzzle/Game9_9.h"

class UICurrencyCollect;

// The block puzzle screen: the mode choice, the timer, the score, the best score of the mode
// and the steps, the paid new set of pieces, 100 diamonds for a video, and the end-of-game
// dialog that pays an eighth of the score, or three times that for a video.
class BlockPuzzle : public engine::Component, public BlockBoardListener {
 public:
  static constexpr int kResetPrice = 100;
  static constexpr int kVideoCoins = 100;
  static constexpr int kMoneyDivisor = 8;
  static constexpr float kBalanceShowDelay = 0.7f;
  static constexpr float kGrantDelay = 1.0f;
  static constexpr float kClaimTapGuardSeconds = 0.5f;

  static inline int blockPuzzleCurrentScore = 0;
  static inline BlockPuzzle* instance = nullptr;

  int blockPuzzleBestScore = 0;  // as stored for the mode, shown as it is
  int step = 0;
  int timeSeconds = 0;
  bool isGameOver = false;
  int getMoneyCount = 0;

  Game9_9* gameControlScript = nullptr;
  engine::Node* blockMerge99 = nullptr;

  engine::Node* modeSelectUI = nullptr;
  engine::Button* modeBackBtn = nullptr;  // back, over the mode panel's dimming
  engine::Button *classicModeBtn = nullptr, *challengeModeBtn = nullptr, *backHomeBtn = nullptr,
                 *soundBtn = nullptr, *shakeBtn = nullptr, *resetBlockBtn = nullptr, *videoAdd100MoneyBtn = nullptr,
                 *addMoneyBtn = nullptr, *claimMoneyBtn = nullptr, *videoClaimMoneyBtn = nullptr,
                 *menuBtn = nullptr, *replayBtn = nullptr;
  engine::Node *soundOnObj = nullptr, *soundOffObj = nullptr, *shakeOffObj = nullptr;
  engine::Label *moneyCountText = nullptr, *timeCounterText = nullptr, *scoreText = nullptr,
                *bestScoreText = nullptr, *stepText = nullptr;
  engine::Node* blockPuzzleGameOverUI = nullptr;
  engine::Label *getScoresCountText = nullptr, *gameoverBestScoreText = nullptr, *modeText = nullptr,
                *getMoneyCountText = nullptr;
  engine::Node *getMoneyRootObj = nullptr, *btnsRootObj = nullptr;
  engine::Node* claimTapGuard = nullptr;
  // The saved-game question, when the last game was left unfinished.
  engine::Node* continueLastTimeUI = nullptr;
  engine::Button *continueLastTimeBtn = nullptr, *newGameBtn = nullptr;  // the claim buttons' places, shown briefly after a claim
  UICurrencyCollect* uICurrencyCollect = nullptr;

  // Told by the board.
  void AddScore(int score) override;
  void AddOneStep(int step1) override;
  void GameOver() override;
  void InitGame();
  void InitUIShow();

  void BtnListen();
  void OnClickClassicModeBtn();
  void OnClickChallengeModeBtn();
  void OnClickAddMoneyBtn();
  void OnClickClaimMoneyBtn();
  void OnClickVideoClaimMoneyBtn();
  void OnClickResetBlockBtn();
  void OnClickVideoAdd100MoneyBtn();
  void OnClickContinueLastTimeBtn();
  void OnClickNewGameBtn();

  void OnRewardVideoCompleted();
  void OnDiamondUpdate();
  engine::Routine IEStartCheckRewards();
  engine::Routine TimeCounter();

  // The end-of-game money was paid, plain or three-fold.
  bool moneyClaimed() const { return moneyClaimed_; }

  ~BlockPuzzle() override;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // Back's step: an unfinished game past its first drop is stored, to be offered next time.
  void KeepUnfinished();
  void AddMoney(int amount);
  void ShowBalance();
  void ShowClaimArea(bool on);
  void Pulse(engine::Label* text);
  void CoinBurst(engine::Button* from, int coins);
  engine::Routine ShowBalanceLater();
  engine::Routine HideClaimTapGuardLater();

  int comparableBest_ = 0;  // the value a running score must pass
  bool moneyClaimed_ = false;
  engine::RoutineId guardRoutine_ = 0;
  bool modeChosen_ = false;
  std::optional<BlockPuzzleSave::SavedGame> offered_;  // the saved game the question is about
  screenkit::ScreenEvents events_;
  screenkit::Switches switches_;
};
