#pragma once
// The screens a player can reach next from the loading bar and the hub (the hub with the
// Minesweeper size chooser open, and the three boards), built as previews one at a time for
// the window to paint their pictures ahead. Rebuilt when the screen size changes.
#include <memory>
#include <vector>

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
  size_t next_ = 0;
  std::unique_ptr<engine::ScenePreview> current_;
};

}  // namespace app
