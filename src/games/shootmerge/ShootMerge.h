#pragma once
#include <cstdint>
#include <deque>

#include "core/GameScreenKit.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Presentation.h"
#include "engine/Routine.h"
#include "games/shootmerge/Game6_7.h"

class UICurrencyCollect;

// The shoot-merge screen: the continue-or-new offer, timer, steps, score with its flying
// texts, best score, the new-number rewards, the tool buttons, the 100-diamond video, sound
// and vibration switches, and the end-of-game dialog with its continue offer.
class ShootMerge : public engine::Component, public Game6_7::Listener {
 public:
  static inline int32_t shootMergeCurrentScore = 0;
  int32_t shootMergeBestScore = 0;
  int32_t step = 0;
  int timeSeconds = 0;
  bool isGameOver = false;
  bool hasContinue = false;
  int continueSeconds = 10;
  int32_t getMoneyCount = 0;
  bool hasUnlock128 = false, hasUnlock256 = false, hasUnlock512 = false, hasUnlock1024 = false,
       hasUnlock2048 = false, hasUnlock4096 = false;
  Game6_7* gameControlScript = nullptr;

  // ---- screen parts, set by the layout
  engine::Node* continueLastTimeUI = nullptr;
  engine::Button *continueLastTimeBtn = nullptr, *newGameBtn = nullptr, *backHomeBtn = nullptr;
  engine::Button* soundBtn = nullptr;
  engine::Node *soundOnObj = nullptr, *soundOffObj = nullptr;
  engine::Button* shakeBtn = nullptr;
  engine::Node* shakeOffObj = nullptr;
  engine::Button *exchangeBtn = nullptr, *removeBtn = nullptr, *undoBtn = nullptr;
  engine::Node *exchangeAni = nullptr, *removeAni = nullptr, *maskBG = nullptr;
  engine::Button *videoAdd100MoneyBtn = nullptr, *addMoneyBtn = nullptr;
  engine::Label *moneyCountText = nullptr, *timeCounterText = nullptr, *scoreText = nullptr,
                *bestScoreText = nullptr, *stepText = nullptr;
  engine::Node *scoreTextAni = nullptr, *bestScoreTextAni = nullptr;
  engine::Node* shootMergeGameOverUI = nullptr;
  engine::Label *TipsTileText = nullptr, *gameOverUIScoreText = nullptr, *gameOverUIBestScoreText = nullptr;
  engine::Node *continueUI = nullptr, *notContinueUI = nullptr;
  engine::Button *continueBtn = nullptr, *menuBtn = nullptr, *replayBtn = nullptr;
  engine::Label* continueTimeCounterText = nullptr;
  engine::Node* unlockNewNumUI = nullptr;
  engine::Label *unlockNumText = nullptr, *unlockNumTipsText = nullptr, *getMoneyCountText = nullptr;
  engine::Button *claimMoneyBtn = nullptr, *videoClaimMoneyBtn = nullptr;
  engine::Node* aniTextLayer = nullptr;  // where the flying "+N" texts live
  UICurrencyCollect* uICurrencyCollect = nullptr;

  // ---- what the board tells
  void SetProgress(int32_t score, int32_t step1) override;
  void AddScore(int32_t score, engine::Vec2 worldPos) override;
  void AddOneStep(int32_t step1) override;
  void AddMoney(int32_t money) override;
  void GameOver() override;
  void ToolOpened(shootmerge::Tool tool) override;
  void RemoveOneEnd() override;
  void ExchangeEnd() override;
  void ToolRefused(shootmerge::Tool tool) override;

  void ShowGameTipsUI();
  void GameStoped();
  void GameReStart();
  void ShowScoreAndStep();

  // ---- button handlers
  void BtnListen();
  void OnClickContinueLastTimeBtn();
  void OnClickNewGameBtn();
  void OnClickVideoContinueBtn();
  void OnClickAddMoneyBtn();
  void OnClickClaimMoneyBtn();
  void OnClickVideoClaimMoneyBtn();
  void OnClickExchangeBtn();
  void OnClickRemoveBtn();
  void OnClickUndoBtn();
  void OnClickVideoAdd100MoneyBtn();

  // The open remove or exchange tool closes as its button's second press would.
  void CloseOpenTool();
  void ShowUnlockNumUI(int32_t score);
  // Opens the first waiting new-number dialog; false when none waits.
  bool OpenNextReward();
  void OnRewardVideoCompleted();

  ~ShootMerge() override;

 protected:
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void InitUIShow();
  void InitGame();
  engine::Routine TimeCounter();
  engine::Routine ContinueTimer();
  engine::Routine IEStartCheckRewards();
  engine::Routine LateBalance(float seconds, bool restart);
  void ShowMoney();
  void ShowBest();
  void OpenShop();
  // Back's step: the board stops and is stored as it will stand.
  void KeepUnfinished();
  // Replay's step: the stored game ends and a new board starts.
  void ReplayChosen();
  void ToolToRest(engine::Button* button, engine::Node* ani);
  void BindPressFlag(engine::Button* button, bool Game6_7::*flag);

  screenkit::ScreenEvents events_;
  screenkit::Switches switches_;
  engine::RoutineId timer_ = 0;
  engine::RoutineId continueTimer_ = 0;
  bool shopOpen_ = false;
  std::deque<int> waitingRewards_;  // rows of the reward table, in the order they were reached
  bool rewardShowing_ = false;      // a new-number dialog is open or its diamonds still arrive
  bool numberRewardTaken_ = false;  // the open new-number dialog's diamonds are paid
  int toolRestIndex_ = -1;
};
