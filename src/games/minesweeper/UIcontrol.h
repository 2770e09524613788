#pragma once
#include <array>
#include <string>

#include "core/GameScreenKit.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Presentation.h"
#include "engine/Routine.h"
#include "games/minesweeper/BtnMapControl.h"

// The Minesweeper screen: shows the board of the chosen size, runs the timer, shows the
// remaining-mines and hints counters, switches between opening and flagging, zooms the Hard
// board, offers to continue a saved game, sells hints for a rewarded video and shows the
// result dialog. It owns and drives the board of the chosen size and listens to it.
class UIcontrol : public engine::Component, public MineBoardListener {
 public:
  static constexpr float kZoomedOutScale = 0.55f;
  static constexpr float kZoomSeconds = 0.5f;
  static constexpr int kVideoTips = 5;

  // Colours of the numbers 1 to 8.
  engine::Color color1, color2, color3, color4, color5, color6, color7, color8;
  // Looks of the selected (clickedSprite tinted clickedColor) and unselected mode button.
  std::string clickedSprite;
  std::string unClickedSprite;
  engine::Color clickedColor = engine::Color::White();

  engine::Node* advancedLevelContent = nullptr;  // the Hard board's grid
  bool hasScale = false;                         // the Hard board is zoomed out
  bool openMode = true;                          // taps open (true) or flag (false)
  int mineTipsNum = 0;
  int passedSeconds = 0;
  BtnMapControl* gameControlScript = nullptr;

  engine::Button *backBtn = nullptr, *openBtn = nullptr, *tagBtn = nullptr, *scaleBtn = nullptr,
                 *tipsBtn = nullptr, *menuBtn = nullptr, *replayBtn = nullptr, *continueBtn = nullptr,
                 *newGameBtn = nullptr, *videoAddTipsBtn = nullptr, *closeVideoTipsUIBtn = nullptr;
  engine::Node *easyModeUI = nullptr, *mediumModeUI = nullptr, *hardModeUI = nullptr, *gameOverUI = nullptr,
               *ContinueUI = nullptr, *videoAddTipsUI = nullptr, *successTipsUI = nullptr;
  engine::Label *gameOverText = nullptr, *replayText = nullptr, *timeText = nullptr,
                *mineRemainNumText = nullptr, *mineTipsNumText = nullptr;

  // The colour of number n (1..8); white otherwise.
  engine::Color NumberColor(int n) const;

  void SetMineRemainNum(int num);
  void GameOver(bool bSuccess);
  void OnClickScaleBtn();

  // What the board tells.
  void MinesRemainingChanged(int remaining) override { SetMineRemainNum(remaining); }
  void BoardEnded(bool won) override { GameOver(won); }
  void ZoomedOutTapped() override { OnClickScaleBtn(); }

  void BtnListen();
  void OnClickOpenBtn();
  void OnClickTagBtn();
  void OnClickTipsBtn();
  void OnClickContineBtn();
  void OnClickNewGameBtn();
  void OnClickVideoAddTipsBtn();
  void OnClickCloseTips();

  void OnRewardVideoCompleted();
  engine::Routine IEStartCheckRewards();
  engine::Routine TimeCounter();

  // The size this screen plays (GameData::minesweeperGameMode at creation).
  int mode() const { return mode_; }

  ~UIcontrol() override;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowModeLook(bool openSelected);
  // The tap's meaning, here and on the board.
  void SetOpenMode(bool on);
  void SetZoomedOut(bool on);
  void ShowTipsNum();
  void RunHintStep();
  void ShowDialog(engine::Node* dialog);

  int mode_ = 0;
  screenkit::ScreenEvents events_;
};
