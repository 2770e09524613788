#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/GameScreenKit.h"
#include "core/RewardedClaim.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Presentation.h"
#include "engine/Routine.h"
#include "engine/World.h"
#include "games/wood2048/Game4_4.h"
#include "games/wood2048/Rules2048.h"
#include "games/wood2048/Wood2048Save.h"

class UICurrencyCollect;

// The Wood 2048 screen around its board: score with a flying "+n" per merge, best score,
// steps, clock, the help offer on a nearly full board and the continue offer after the end
// (each for a rewarded video, with a countdown), the diamonds for the first 128 ... 4096,
// and the sound, vibration, money, back, menu and replay buttons.
class Wood2048 : public engine::Component, public Board2048Listener {
 public:
  static constexpr int kHelpSeconds = 5;
  static constexpr int kContinueSeconds = 10;
  static constexpr int kFirstUnlock = 128;
  static constexpr float kFlyUp = 200;
  static constexpr float kCoinTextDelay = 0.7f;

  static inline int wood2048CurrentScore = 0;
  int wood2048BestScore = 0;
  int step = 0;
  int timeSeconds = 0;
  bool isGameOver = false;
  bool hasContinue = false;
  int continueSeconds = kContinueSeconds;
  int getMoneyCount = 0;
  bool hasUnlock128 = false, hasUnlock256 = false, hasUnlock512 = false, hasUnlock1024 = false,
       hasUnlock2048 = false, hasUnlock4096 = false;
  Game4_4* game4_4Scripts = nullptr;

  engine::Label *timeCounterText = nullptr, *scoreText = nullptr, *bestScoreText = nullptr, *stepText = nullptr,
                *TipsTileText = nullptr, *continueTimeCounterText = nullptr, *gameOverUIScoreText = nullptr,
                *gameOverUIBestScoreText = nullptr, *unlockNumText = nullptr, *unlockNumTipsText = nullptr,
                *getMoneyCountText = nullptr, *moneyCountText = nullptr;
  engine::Node *wood2048GameOverUI = nullptr, *continueUI = nullptr, *notContinueUI = nullptr,
               *unlockNewNumUI = nullptr;
  // The saved-game question, when the last game was left unfinished.
  engine::Node* continueLastTimeUI = nullptr;
  engine::Button *continueLastTimeBtn = nullptr, *newGameBtn = nullptr;
  engine::Button *backHomeBtn = nullptr, *soundBtn = nullptr, *shakeBtn = nullptr, *continueBtn = nullptr,
                 *menuBtn = nullptr, *replayBtn = nullptr, *claimMoneyBtn = nullptr, *videoClaimMoneyBtn = nullptr,
                 *addMoneyBtn = nullptr;
  engine::Node *soundOnObj = nullptr, *soundOffObj = nullptr, *shakeOffObj = nullptr;
  engine::Prefab aniTextPerfab;  // the floating "+n"
  engine::Node* aniTextLayer = nullptr;  // where the floating texts fly, above the board
  UICurrencyCollect* uICurrencyCollect = nullptr;

  // Told by the board.
  void AddScore(int score, engine::Vec2 pos) override;
  void AddOneStep(int step1) override;
  void GameNearDie() override;
  void GameOver() override;
  void BoardSettled() override;

  void ShowGameTipsUI();
  void ShowUnlockNumUI(int score);
  engine::Routine TimeCounter();
  engine::Routine ContinueTimer();
  void OnRewardVideoCompleted();
  engine::Routine IEStartCheckRewards();
  void OnDiamondUpdate();

  void BtnListen();
  void OnClickAddMoneyBtn();
  void OnClickVideoContinueBtn();
  void OnClickClaimMoneyBtn();
  void OnClickVideoClaimMoneyBtn();
  void OnClickContinueLastTimeBtn();
  void OnClickNewGameBtn();

  // Floating score texts still on their way.
  int scoresInFlight() const { return inFlight_; }
  // For a preview of the screen, whose components never run: shows at once what the first
  // merges and the end would show for the first time (every number's tile, each "+n" at the
  // size it appears at and the size it rises to, the end and new-number dialogs), so that a
  // window paints those pictures ahead. The merges `live` (the board being played) can make
  // next are also hinted with the scales their pops and texts go through, so their scaled
  // copies are made ahead too and the first swipe only copies pictures.
  void ShowPicturesToCome(const w2048::Board& live);
  // Numbers a swipe of `b` can make, the smallest first, at most `most`; a board with no
  // merge yet gives a new game's first ones, 4 and 8.
  static std::vector<int> NextMerges(const w2048::Board& b, size_t most);

  ~Wood2048() override;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void InitGame();
  // Back's step: an unfinished game is stored, to be offered next time.
  void KeepUnfinished();
  void ShowScore();
  void ShowStep();
  void ShowMoney();
  void CopyScoresToEndDialog();
  void OpenOffer(const std::string& title, int seconds);
  void ShowFinalView(bool withInterstitial);
  void HideEndDialog();
  // The board goes on only when none of this screen's dialogs is open any more.
  void RestartBoardIfNoDialog();
  engine::Routine RefreshMoneyLater(bool getCoinSound);

  screenkit::ScreenEvents events_;
  screenkit::Switches switches_;
  engine::RoutineId clockRoutine_ = 0, countdownRoutine_ = 0;
  bool unlockResolved_ = false;  // the open unlock dialog's diamonds were claimed or earned
  int inFlight_ = 0;
  int pointsInFlight_ = 0;
  // The game as of the last settled board, kept when the player leaves unfinished.
  Wood2048Save::SavedGame kept_;
  std::optional<Wood2048Save::SavedGame> offered_;  // the saved game the question is about
};
