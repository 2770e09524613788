#pragma once
// The pictures a player can meet next, built as previews one at a time for the window to
// paint ahead in spare time. From the loading bar: the hub with the Minesweeper size chooser
// open; from the hub: that and the three boards. On Wood 2048: what its first merges and its
// end show for the first time. Asked again on each visit (and each screen size).
#include <map>
#include <memory>
#include <string>

#include "engine/ScenePreview.h"

namespace app {

class NextScreens {
 public:
  explicit NextScreens(engine::World& world) : world_(world) {}
  // The window loop's question: `done` moves on past the last one given.
  const engine::DrawList* Next(bool done);

 private:
  engine::World& world_;
  engine::Vec2 size_;
  std::string group_;  // which screen's list current_ belongs to
  std::map<std::string, size_t> next_;  // by list: the first preview not painted yet
  std::unique_ptr<engine::ScenePreview> current_;
};

}  // namespace app
