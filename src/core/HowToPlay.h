#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"

namespace engine {
class Button;
}

// A game's short how-to-play panel: a picture and three or four lines, opened by the screen's
// "?" button, and once by itself the first time a player meets the game.
class HowToPlay : public engine::Component {
 public:
  // Each game's bit in the stored "seen" mask.
  enum class Game { Minesweeper = 1, BlockPuzzle = 2, Wood2048 = 4, ShootMerge = 8, NumberRiddle = 16 };

  // Adds the hidden panel "howToPlayUI" over all of `layer` and the "?" button "howToPlayBtn"
  // at `at` under `bar`. The panel opens by itself when the button first shows, unless this
  // game's panel was seen before.
  static HowToPlay* Add(engine::Node* layer, engine::Node* bar, engine::Vec2 at, Game game, float diameter = 110);

  Game game = Game::Minesweeper;
  engine::Button* howToPlayBtn = nullptr;
  engine::Button* howToPlayOkBtn = nullptr;

  static bool Seen(Game game);
  // Follows the screen's canvas after a turn: the dimming covers it, an open panel stays in
  // the room.
  void Fit(engine::Vec2 canvas);
  void Open();
  void Close();
  bool open() const;
};
