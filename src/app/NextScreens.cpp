#include "app/NextScreens.h"

#include "core/GameData.h"
#include "core/SceneNames.h"
#include "engine/Node.h"

namespace app {

namespace {

std::unique_ptr<engine::ScenePreview> Build(engine::World& world, size_t i) {
  if (i == 0) {
    return std::make_unique<engine::ScenePreview>(world, scenes::kHome, [](engine::World& w) {
      if (engine::Node* chooser = w.FindPath("minesweeperMapUI", false)) chooser->SetActive(true);
    });
  }
  if (i > 3) return nullptr;
  // Hard first: the biggest board, the one that would stall its first frame.
  const int32_t was = GameData::minesweeperGameMode;
  GameData::minesweeperGameMode = static_cast<int32_t>(4 - i);
  auto preview = std::make_unique<engine::ScenePreview>(world, scenes::kMinesLevel);
  GameData::minesweeperGameMode = was;
  return preview;
}

}  // namespace

const engine::DrawList* NextScreens::Next(bool done) {
  if (world_.screenSize() != size_) {
    size_ = world_.screenSize();
    next_ = 0;
    current_.reset();
  } else if (done && current_) {
    ++next_;
    current_.reset();  // its pictures are in the renderer's cache; the tree is not needed
  }
  if (!current_) current_ = Build(world_, next_);
  return current_ ? &current_->drawList() : nullptr;
}

}  // namespace app
