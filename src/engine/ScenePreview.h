#pragma once
// A scene built only to be looked at: in a world of its own whose components never wake, so
// nothing in it runs, saves, plays or subscribes. A renderer paints its pictures ahead while
// another screen shows, and the scene opens later with them ready.
#include <functional>
#include <memory>
#include <string_view>

#include "engine/Draw.h"
#include "engine/World.h"

namespace engine {

class ScenePreview {
 public:
  // Built at `like`'s screen size, safe area and platform; `adjust` may change the built
  // tree (switch on a dialog that a tap would show) before its draw list is taken.
  ScenePreview(const World& like, std::string_view scene, const std::function<void(World&)>& adjust = {});
  ~ScenePreview();
  ScenePreview(const ScenePreview&) = delete;
  ScenePreview& operator=(const ScenePreview&) = delete;

  // Points into this preview's tree: valid while it lives.
  const DrawList& drawList() const { return list_; }
  Vec2 screenSize() const { return screen_; }

 private:
  std::unique_ptr<World> world_;
  DrawList list_;
  Vec2 screen_;
};

}  // namespace engine
