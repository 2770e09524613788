#include "app/NextScreens.h"

#include "core/GameData.h"
#include "core/SceneNames.h"
#include "engine/Node.h"
#include "games/wood2048/Game4_4.h"
#include "games/wood2048/Wood2048.h"

namespace app {

namespace {

// The list the current scene paints ahead; empty when it has none.
std::string GroupOf(const std::string& scene) {
  if (scene == scenes::kLoading || scene == scenes::kHome) return scene;
  if (scene == scenes::kWood2048) return scenes::kWood2048;
  return {};
}

std::unique_ptr<engine::ScenePreview> BuildHubs(engine::World& world, size_t i) {
  if (i == 0) {
    return std::make_unique<engine::ScenePreview>(world, scenes::kHome, [](engine::World& w) {
      if (engine::Node* chooser = w.FindPath("minesweeperMapUI", false)) chooser->SetActive(true);
    });
  }
  // From the loading bar only the hub: its own pictures leave memory when the hub shows.
  if (i > 3 || world.sceneName() == scenes::kLoading) return nullptr;
  // Hard first: the biggest board, the one that would stall its first frame.
  const int32_t was = GameData::minesweeperGameMode;
  GameData::minesweeperGameMode = static_cast<int32_t>(4 - i);
  auto preview = std::make_unique<engine::ScenePreview>(world, scenes::kMinesLevel);
  GameData::minesweeperGameMode = was;
  return preview;
}

Wood2048* Wood2048Screen(engine::World& w) {
  engine::Node* canvas = w.FindPath("Wood2048Canvas", false);
  return canvas ? canvas->GetComponent<Wood2048>() : nullptr;
}

std::unique_ptr<engine::ScenePreview> BuildWood2048(engine::World& world, size_t i) {
  if (i > 0) return nullptr;
  // The board being played picks the merges whose pops are made ahead.
  w2048::Board live;
  if (Wood2048* ui = Wood2048Screen(world); ui && ui->game4_4Scripts) live = ui->game4_4Scripts->numMap;
  return std::make_unique<engine::ScenePreview>(world, scenes::kWood2048, [&live](engine::World& w) {
    if (Wood2048* ui = Wood2048Screen(w)) ui->ShowPicturesToCome(live);
  });
}

}  // namespace

const engine::DrawList* NextScreens::Next(bool done) {
  if (world_.screenSize() != size_) {
    size_ = world_.screenSize();
    next_.clear();
    current_.reset();
  } else if (done && current_) {
    ++next_[group_];
    current_.reset();  // its pictures are in the renderer's cache; the tree is not needed
  }
  const std::string group = GroupOf(world_.sceneName());
  if (group != group_) {
    group_ = group;
    current_.reset();  // another screen's list: its unfinished preview is built again later
    // Each visit starts over: the window keeps only the pictures of the screen it shows and
    // of those painted ahead from it (what is still cached costs only a look-up), and
    // Wood 2048's copies follow the board being played.
    next_[group_] = 0;
  }
  if (!current_ && !group_.empty()) {
    const size_t i = next_[group_];
    current_ = group_ == scenes::kWood2048 ? BuildWood2048(world_, i) : BuildHubs(world_, i);
  }
  return current_ ? &current_->drawList() : nullptr;
}

}  // namespace app
