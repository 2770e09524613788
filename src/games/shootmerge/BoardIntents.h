#pragma once
// What the views of the shoot-merge board hand to its controller, and what the controller asks
// of a tile's picture. Both belong to the controller (Game6_7): views include this header, and
// the controller never includes a view's.
#include <cstdint>

namespace engine {
class Node;
class Image;
}  // namespace engine

namespace shootmerge {

enum class Tool { Undo, Remove, Exchange };

// Every way a player acts on the board: a finger over it, a tile's tap, a tool's button.
class BoardIntents {
 public:
  virtual ~BoardIntents() = default;
  // The aiming line over column; nothing while the board takes no aim.
  virtual void Aim(int column) = 0;
  // The waiting tile shot into column; false when the board does not take the shot.
  virtual bool Shoot(int column) = 0;
  // A tile tapped while the remove or exchange tool waits for a choice.
  virtual void ChooseTile(int id) = 0;
  // A tool's button: opens the tool, closes it when it is open, or refuses with the warning.
  virtual void UseTool(Tool tool) = 0;
};

// A tile's picture as the controller drives it.
class TileView {
 public:
  virtual ~TileView() = default;
  virtual engine::Node* TileNode() = 0;
  virtual engine::Image* TilePicture() = 0;
  // The tile this view shows, and where its taps go.
  virtual void Bind(int id, BoardIntents* intents) = 0;
  virtual void ShowValue(int32_t value) = 0;
  virtual void SetShadow(bool on) = 0;
  virtual void SetTapEnabled(bool on) = 0;
};

}  // namespace shootmerge
