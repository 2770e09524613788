#pragma once
#include <vector>

#include "engine/KeyInput.h"
#include "engine/Math.h"
#include "engine/Node.h"

namespace engine {

class Button;
class World;

// The focus ring: the button Tab has reached. It shows only once a key was used and hides at
// the next pointer press. Buttons are those a finger could press now (nothing over their
// centre), so the topmost dialog's buttons are the ones reached while it is open.
class KeyFocus {
 public:
  // Reading order runs right to left (Arabic, Persian).
  bool rightToLeft = false;

  bool shown() const { return shown_; }
  // The focused button while the ring shows and the button can still be pressed; else null.
  Button* Focused(const World& world) const;
  // Tab (+1) and Shift+Tab (-1): the next button in reading order, wrapping round.
  void Move(World& world, int step);
  void Hide(World& world);
  // The ring shown on this button (the page's mirror of it took the browser's focus); false,
  // and nothing changes, when it is not a button a finger could press now.
  bool Focus(World& world, Node& n);
  // Screen point a press of the focused button lands on.
  static Vec2 PressPoint(const World& world, const Node& n);

  // What a finger could press now, in reading order: rows from the top, each in the
  // language's direction.
  static std::vector<Button*> Reachable(const World& world, bool rightToLeft);
  // True when a press on the node's centre reaches the node, one of its children or one of
  // its parents (nothing drawn over it takes the press).
  static bool Reachable(const World& world, const Node& n);

 private:
  NodeRef node_;
  bool shown_ = false;
};

}  // namespace engine
