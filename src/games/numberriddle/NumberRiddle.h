#pragma once
// The Number Riddle's screen controller. The riddle shows inside the hub's scene: the hub adds
// this component beside its own, builds the riddle's screens under its content
// (NumberRiddleScreens) and opens the chooser from its card. Everything after that is here: the
// level chooser, opening and buying boards, the clock and hard-mode countdown, the solve with its
// result panel, the skips and the reset.
#include <array>
#include <cstdint>

#include "core/GameScreenKit.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Presentation.h"
#include "engine/Routine.h"
#include "games/numberriddle/ButtonsMother.h"

class NumberRiddle : public engine::Component, public RiddleBoardListener {
 public:
  enum class NumberRiddleMapMode : int32_t { EasyMode = 0, HardMode = 1 };
  static constexpr int32_t kRiddlePrice = 100;

  // ---- the board being played (one at a time for the whole program)
  static inline NumberRiddleMapMode CurrentNumRidMapMode = NumberRiddleMapMode::EasyMode;
  static inline int numberRiddleSize = 3;
  // Entry p (1 .. n²-1) holds the tile that starts in cell p.
  static inline std::array<int, 65> buttonsNowPosition{};
  static inline int leftTopTransformPosX = 0;
  static inline int leftTopTransformPosY = 0;
  static inline bool hasPassLevel = false;
  int passedSeconds = 0;

  // ---- level chooser (index n - 3 for the boards 3x3 .. 8x8; no lock on 3x3)
  struct RiddleLadder {
    std::array<engine::Button*, 6> btn{};       // Easy33Btn .. Easy88Btn / Hard33Btn .. Hard88Btn
    std::array<engine::Label*, 6> levelText{};  // Easy33LevelText .. / Hard33LevelText ..
    std::array<engine::Node*, 6> lockObj{};     // Easy44LockObj .. (slot 0 stays empty)
  };
  engine::Node* numberRiddleMapChooseUI = nullptr;
  engine::Button* numRidBackBtn = nullptr;
  engine::Button* resetLevelsBtn = nullptr;
  RiddleLadder easyLadder, hardLadder;
  RiddleLadder& Ladder(NumberRiddleMapMode m) { return m == NumberRiddleMapMode::HardMode ? hardLadder : easyLadder; }

  // ---- board screen
  engine::Node* numberRiddleMapUI = nullptr;
  engine::Node* numberRiddleLevelRoot = nullptr;
  std::array<engine::Node*, 6> mapObj{};  // map3x3Obj .. map8x8Obj
  std::array<ButtonsMother*, 6> boards{};  // their boards "3_3" .. "8_8"
  engine::Label* timeCounterText = nullptr;
  engine::Label* setpsTakenText = nullptr;
  engine::Label* bestStepText = nullptr;
  engine::Node* numberRiddleHardModObj = nullptr;
  engine::Label* numberRiddleHardTimeCounterText = nullptr;
  engine::Label* levelHasMoneyCountText = nullptr;
  engine::Button* levelAddMoneyBtn = nullptr;
  engine::Button* diamondNextBtn = nullptr;
  engine::Button* videoNextBtn = nullptr;
  engine::Button* numberRiddleBackHomeBtn = nullptr;
  // The board screen's copies of the hub's sound and vibration switches; a flip on either
  // shows on both.
  engine::Button* riddleSoundBtn = nullptr;
  engine::Node* riddleSoundOffObj = nullptr;
  engine::Button* riddleShakeBtn = nullptr;
  engine::Node* riddleShakeOffObj = nullptr;

  // ---- result panel
  engine::Node* numberRiddlePassLevelUI = nullptr;
  engine::Node* numberRiddlePassLevelFX = nullptr;
  engine::Label* numberRidleUsedTimeText = nullptr;
  engine::Label* numberRiddleBestTimeText = nullptr;
  engine::Button* numberRiddleMenuBtn = nullptr;
  engine::Button* numberRiddleReplayBtn = nullptr;
  engine::Button* numberRiddleNextBtn = nullptr;

  // ---- handlers
  void OnClickNumberRiddleBtn();  // the hub's card: the chooser with its ladders as stored
  void OnClickNumRidBackBtn();
  void OnClickEasy33Btn();
  void OnClickEasy44Btn();
  void OnClickEasy55Btn();
  void OnClickEasy66Btn();
  void OnClickEasy77Btn();
  void OnClickEasy88Btn();
  void OnClickHard33Btn();
  void OnClickHard44Btn();
  void OnClickHard55Btn();
  void OnClickHard66Btn();
  void OnClickHard77Btn();
  void OnClickHard88Btn();
  void OnClickResetLevelsBtn();
  void UpdateNumberRiddleMapLevelShow();
  engine::Routine ShowNumberRiddleHardObj();
  // The board clock: from zero (fresh), or on from passedSeconds with firstTick seconds left
  // of the second under way.
  engine::Routine TimeCounter(double firstTick = 1, bool fresh = true);
  // A full-screen video over the board holds its clock until it closes.
  engine::Routine HoldClockForAd();
  void SetupTimeCounterShow();
  void PassLevel();
  void SetupNumberRiddleBestTimeShow(int currentBestTime);
  void OnClickNumberRiddleNextBtn();
  void OnClickNumberRiddleReplayBtn();
  void OnClickNumberRiddleMenuBtn();
  void OnClickNumberRiddleBackHomeBtn();
  void OnClickDiamondNextBtn();
  void OnClickVideoNextBtn();
  void SetNumberRiddleNextLevel();
  void OnRewardVideoCompleted();
  engine::Routine IEStartCheckRewards();
  // The balance as stored, on the board screen's money bar.
  void OnDiamondUpdate();
  // What the open board tells.
  void StepsChanged(int steps, int target) override;
  void BoardSolved() override;
  // The board statics reset for a new board, and the start table in the solved order.
  void dataInitial();
  void BuJu(int step);
  // The chooser handler of a size and ladder (what Next, Replay and the skips call).
  void OnClickRiddleBoardBtn(int n, NumberRiddleMapMode m);
  // A countdown or clock routine is running.
  bool clockRunning() const { return clockRoutine_ != 0; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OpenRiddleBoard(int n, NumberRiddleMapMode m);
  void BuyRiddleBoard(int n, NumberRiddleMapMode m);
  void StopClock();
  screenkit::ScreenEvents events_;
  screenkit::Switches switches_;
  engine::RoutineId clockRoutine_ = 0;
  double tickDue_ = 0;       // game time of the clock's next tick
  bool skipEarned_ = false;  // the skip's video completed; its board opens once the ad closes
  engine::RoutineId hardCountdown_ = 0;
};
