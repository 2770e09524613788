/*
 * Connects a cell's button to its OnClick, testing the node's reference at each click because the
 * subscription may outlive the cell.
 */
#include "games/minesweeper/InitScene.h"

#include "engine/Presentation.h"
#include "games/minesweeper/MineBlockBtn.h"

void InitScene::Start() {
  auto* button = node()->GetComponent<engine::Button>();
  auto* cell = node()->GetComponent<MineBlockBtn>();
  if (!button || !cell) return;
  engine::NodeRef self = node()->ref();
  button->onClick.Subscribe([self, cell] {
    if (self) cell->OnClick();
  });
}
