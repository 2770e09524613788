#pragma once
// What a screen reader should find on the screen now, read from the node tree and the draw
// list the frame already has: the buttons a finger could press (in reading order, each with
// the name it shows or its icon's name), the open dialog with its title, the game board as a
// grid of what each cell shows, and a short sentence when something a player would need to
// hear has changed. No game rule is read or repeated here.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Node.h"

namespace engine {
class World;
}

namespace screenreader {

// The node a game names so over the cell its keyboard cursor is on: its cell is said when
// the cursor moves, and the cursor itself is never read as a cell's picture.
inline constexpr const char* kKeyCursor = "keyCursor";

struct Box {
  float x = 0, y = 0, w = 0, h = 0;  // screen pixels from the top-left
};

struct Button {
  engine::NodeId id = 0;
  std::string name;
  Box box;
};

struct Grid {
  std::string name;  // the game's name
  int rows = 0, cols = 0;
  std::vector<std::string> cells;  // rows from the top, each left to right
  // The button each cell is, where cells are buttons (0: none), pressed as the cell's tap.
  std::vector<engine::NodeId> cellIds;
  Box box;
};

struct Snapshot {
  bool dialog = false;
  std::string dialogTitle;
  Box dialogBox;
  std::vector<Button> buttons;  // without the board's cells, which the grid holds
  Grid grid;  // rows 0: no board on screen
  // What a polite live region should say now (empty: nothing new).
  std::string announce;
  // The button the game's focus ring is on (0: none), which the page's focus follows.
  engine::NodeId focus = 0;

  // The page's form: {"dialog":…,"buttons":[…],"grid":…,"announce":…,"focus":…}.
  std::string Json() const;
};

// Builds snapshots frame after frame and remembers what was said, so that each announcement
// is made once.
class Reader {
 public:
  Snapshot Read(const engine::World& world);

 private:
  std::string lastDialog_, lastScore_, lastMoney_, lastCursor_;
  bool first_ = true;
};

// The name a button shows: its caption, else its icon's name in the current language, else
// its node's name.
std::string ButtonName(const engine::Node& button);

}  // namespace screenreader
