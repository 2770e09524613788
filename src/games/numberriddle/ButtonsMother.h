#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Presentation.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "games/numberriddle/RiddleRules.h"

// What a board tells whoever listens (the riddle's screen).
class RiddleBoardListener {
 public:
  // The steps so far and the scramble's count to beat: when the board opens, when the scramble
  // plays on past its count, and after each press the player makes.
  virtual void StepsChanged(int steps, int target) = 0;
  // The player's last move solved the board; the level is raised after this, in one commit.
  virtual void BoardSolved() = 0;

 protected:
  ~RiddleBoardListener() = default;
};

// What a board asks of each tile's view.
class RiddleTileView {
 public:
  // Shown at rest in its cell of the board as it stands, or hidden.
  virtual void ShowTile(bool on) = 0;
  // A move began: a tile the move takes slides one cell its way and reports its arrival.
  virtual void MoveStarted(const riddle::Board& board, const riddle::Move& move) = 0;
  // The board's value changed (a move ended).
  virtual void BoardChanged() = 0;

 protected:
  ~RiddleTileView() = default;
};

// The one way in to a board: every input (a tap on a tile, a key) becomes a press on a cell,
// and a tile's view reports the end of its slide.
class RiddleBoardIntents {
 public:
  virtual void PressCell(riddle::Cell cell) = 0;
  virtual void SlideEnded() = 0;

 protected:
  ~RiddleBoardIntents() = default;
};

// The controller of one riddle board ("3_3" .. "8_8"): owns the board's value, scrambles it
// when the board opens, counts the player's moves and sequences each move's slide.
class ButtonsMother : public engine::Component, public RiddleBoardIntents {
 public:
  float btnMoveSpeed = riddle::kPlaySpeed;
  bool isBtnAllInInitialPos = false;
  int stepsNow = 0;
  int randomMoveStepNum = 0;
  int numberRiddleSize = 3;
  // Tiles still sliding in the move under way.
  int MovingBtnNum = 0;
  engine::Node* emptyButton = nullptr;
  engine::Label* nowLevelText = nullptr;
  engine::Label* nowStepText = nullptr;
  // Where the scramble draws: the game's shared source unless a test gives its own.
  engine::RandomSource* random = &engine::Random::Shared();

  const riddle::Board& board() const { return board_; }
  int emptyRow() const { return board_.empty.row; }
  int emptyColumn() const { return board_.empty.column; }
  // The scramble routine is still pressing tiles.
  bool scrambling() const { return !isBtnAllInInitialPos; }
  bool solved() const { return solved_; }

  // Set by the screen before it shows the board: where the next opening starts from (entry p
  // holds the tile that starts in cell p), its ladder, and who listens.
  void Prepare(const std::array<int, riddle::kMaxCells + 1>& startTable, bool hard, RiddleBoardListener* listener);
  // The tile of a number as the builder attached it.
  void AttachTile(int number, RiddleTileView* view);

  void PressCell(riddle::Cell cell) override;
  void SlideEnded() override;

  void refreshPlace();
  engine::Routine BuJu();

  // The board shown last (null once it is hidden): only one is open at a time.
  static ButtonsMother* Open() { return open_; }
  ~ButtonsMother() override;

  // n from a board's name "n_n", 3..8.
  static std::optional<int> SizeFromName(std::string_view name);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool StartMove(riddle::Cell pressed, bool players);
  void ShowSteps();
  void Solve();
  std::vector<RiddleTileView*> tiles_;  // by number - 1
  riddle::Board board_;
  std::optional<riddle::Move> move_;
  std::array<int, riddle::kMaxCells + 1> startTable_{};
  bool hard_ = false;
  bool solved_ = false;
  bool playersMove_ = false;
  RiddleBoardListener* listener_ = nullptr;
  std::string stepWord_;  // the step counter's text ("{0}" for the number) in the language of the opening
  static inline ButtonsMother* open_ = nullptr;
};
