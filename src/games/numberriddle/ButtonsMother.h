#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Presentation.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "games/numberriddle/RiddleRules.h"

class NumberBtn;

// The controller of one riddle board ("3_3" .. "8_8"): owns the board's value, scrambles it
// when the board opens, counts the player's moves and sequences each move's slide.
class ButtonsMother : public engine::Component {
 public:
  float btnMoveSpeed = riddle::kPlaySpeed;
  bool isBtnAllInInitialPos = false;
  int stepsNow = 0;
  int randomMoveStepNum = 0;
  int numberRiddleSize = 3;
  // One slot per cell in reading order; the blank's slot is empty.
  std::vector<NumberBtn*> myButtons;
  engine::Node* emptyButton = nullptr;
  engine::Label* nowLevelText = nullptr;
  engine::Label* nowStepText = nullptr;
  engine::Label* currentSetp = nullptr;
  engine::Label* bestSetp = nullptr;
  // Where the scramble draws: the game's shared source unless a test gives its own.
  engine::RandomSource* random = &engine::Random::Shared();

  const riddle::Board& board() const { return board_; }
  int emptyRow() const { return board_.empty.row; }
  int emptyColumn() const { return board_.empty.column; }
  // The scramble routine is still pressing tiles.
  bool scrambling() const { return !isBtnAllInInitialPos; }

  void myBtnClicked();
  void refreshPlace();
  engine::Routine BuJu();
  void gameSuccess();

  // The tiles' side of a move: a press starts it (false when refused), each arrival reports.
  bool StartMove(NumberBtn& pressed);
  void TileArrived(NumberBtn& tile);
  // The tile of a number, or null.
  NumberBtn* Tile(int number) const;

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
  void ShowSteps();
  std::vector<NumberBtn*> tiles_;  // by number - 1
  riddle::Board board_;
  std::optional<riddle::Move> move_;
  std::string stepWord_;  // the step counter's text ("{0}" for the number) in the language of the opening
  static inline ButtonsMother* open_ = nullptr;
};
