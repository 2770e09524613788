#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Presentation.h"
#include "games/minesweeper/BtnMapControl.h"
#include "games/minesweeper/MineRules.h"

// One cell on screen: a view of its place in the board's value. It passes its taps to the
// board and shows what the board tells it (cover, number, flag, question mark, mine).
class MineBlockBtn : public engine::Component,
                     public MineCellView,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler,
                     public engine::ISecondaryClickHandler {
 public:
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
  // The colours of the numbers 1 to 8 (entry n), as the screen's builder gives them.
  const engine::Color* numberColors = nullptr;

  void OnClick();
  void OnPointerDown(const engine::PointerEventData& e) override;
  void OnPointerUp(const engine::PointerEventData& e) override;
  // The right click flags or cycles the cell as a tap in flag mode does.
  void OnSecondaryClick(const engine::PointerEventData& e) override;

  // Shows state i: hides the five parts, then shows those of i.
  void ChangeState(mines::MineState i) override;
  // The number text and its colour.
  void ShowNumber(int num) override;
  engine::Vec2 CellWorldPosition() const override { return node()->WorldPosition(); }

 protected:
  void Awake() override;

 private:
  void SetCover(const std::string& sprite);

  BtnMapControl* board_ = nullptr;
};
