#pragma once
// What the Number Riddle needs of the screen that hosts it (the hub): the state of the board
// being played, the parts of its screens, and the report of a solved board. The hub's
// controller derives from it, so these are the hub's own members by the names the game uses.
#include <array>
#include <cstdint>

#include "engine/Node.h"
#include "engine/Presentation.h"

class NumberRiddleHost {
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
  static inline int MovingBtnNum = 0;
  static inline bool hasPassLevel = false;

  // The live host, told when a board is solved.
  static inline NumberRiddleHost* live = nullptr;
  virtual void PassLevel() = 0;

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
  // The board screen's own copies of the sound and vibration switches (same handlers).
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

 protected:
  NumberRiddleHost() = default;
  virtual ~NumberRiddleHost() {
    if (live == this) live = nullptr;
  }
};
