#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Presentation.h"
#include "games/minesweeper/MineRules.h"

class BtnMapControl;
class UIcontrol;

// One cell of the board: turns taps into opening, flagging or marking, two quick taps on a
// number into a chord, and keeps its picture and its saved state in step.
class MineBlockBtn : public engine::Component,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler,
                     public mines::CellData {
 public:
  // No mine has been placed yet in this game.
  static inline bool firstTouch = true;

  int row = 0;     // 1-based
  int column = 0;  // 1-based

  // The parts of the picture, found by name when the cell is created.
  engine::Node* childNum = nullptr;    // "Num": the number text
  engine::Node* childBlock = nullptr;  // "Block": the cover
  engine::Node* childBomb = nullptr;   // "Bomb"
  engine::Node* childTag = nullptr;    // "Tag": the flag
  engine::Node* childAsk = nullptr;    // "Ask": the question mark

  // Cover pictures: pressed, at rest, and over an opened mine.
  std::string clickedSprite;
  std::string unClickedSprite;
  std::string explodedSprite;

  void OnClick();
  void OnPointerDown(const engine::PointerEventData& e) override;
  void OnPointerUp(const engine::PointerEventData& e) override;

  // num > 0 opens the cell as that number, else as empty.
  void ShowNum(int num);
  void ChangeState(mines::MineState i);
  void SaveState(mines::MineState i);
  void LoadState();
  void ReSetState();

  BtnMapControl* board() const { return board_; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  void NewGameInit();
  void LoadGameInit();
  bool InputBlocked() const;
  void SetCover(const std::string& sprite);

  BtnMapControl* board_ = nullptr;
  UIcontrol* screen_ = nullptr;
  int mode_ = 0;
};
