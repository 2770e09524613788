#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/KeyInput.h"
#include "engine/Node.h"
#include "games/blockpuzzle/BlockRules.h"

class Game9_9;
namespace engine {
class BackKey;
}

namespace blockpuzzle {

// Where a piece taken by key first hovers: its top-left corner placing it in the board's middle.
Offset KeyStart(const std::vector<Offset>& cells);
// The corner moved by (rows, columns), kept where every cell of the piece is on the board.
Offset KeyMove(const std::vector<Offset>& cells, Offset corner, int rows, int columns);

// The keyboard over the board: 1, 2 and 3 take a tray piece as a press lifts it, the arrows
// hold it over the board a cell at a time (its landing preview shows where it fits, as under a
// finger), Enter drops it there through the board's drop, and the back key puts it back in
// the tray before it can leave the screen.
class PieceKeys : public engine::Component, public engine::IKeyHandler {
 public:
  Game9_9* board = nullptr;
  // Takes the back key while a piece is held; made disabled by Install.
  engine::BackKey* putBack = nullptr;

  static PieceKeys* Install(engine::Node* boardNode, Game9_9* board);
  bool OnKey(const engine::KeyEvent& key) override;
  // The slot of the piece held by keys, -1 for none.
  int held() const;
  Offset corner() const { return corner_; }
  void PutBack();

 protected:
  void Update() override;

 private:
  bool Take(int slot);
  void Hover();

  int slot_ = -1;
  engine::NodeRef piece_;
  Offset corner_{};
};

}  // namespace blockpuzzle
