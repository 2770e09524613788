#pragma once
#include <optional>

#include "engine/Component.h"
#include "engine/KeyInput.h"
#include "games/shootmerge/ShootMergeRules.h"

class Game6_7;

namespace shootmerge {

// The tile the arrows reach from `from` in the key's direction: the one in line with it if
// any, else the one least out of line; the nearest of those, the first in reading order on a
// tie. Nothing when no tile lies that way.
std::optional<Cell> NextTile(const Grid& grid, Cell from, engine::KeyCode direction);
// Where the tile choice starts: the tile nearest the bottom of `column`, else the first tile
// in reading order.
std::optional<Cell> FirstTile(const Grid& grid, int column);

// The keyboard over the board. Left and right move the aim (its line shows the column),
// Space or Enter shoots there; U, R and E are the three tools' buttons. While remove or
// exchange waits for a tile, the arrows walk a frame over the tiles and Enter or Space
// chooses the framed one, as a tap on it would.
class BoardKeys : public engine::Component, public engine::IKeyHandler {
 public:
  static constexpr int kStartColumn = 2;

  Game6_7* board = nullptr;
  engine::Node* cursor = nullptr;  // the frame round the tile the arrows reached

  bool OnKey(const engine::KeyEvent& key) override;
  int column() const { return column_; }
  std::optional<Cell> choice() const { return choice_; }

 protected:
  void Update() override;

 private:
  bool Choosing() const;
  bool ToolKey(const engine::KeyEvent& key);
  void ShowCursor();

  int column_ = kStartColumn;
  bool aiming_ = false;  // the line follows the keys until a finger takes over
  std::optional<Cell> choice_;
};

}  // namespace shootmerge
