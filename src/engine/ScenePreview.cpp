#include "engine/ScenePreview.h"

namespace engine {

ScenePreview::ScenePreview(const World& like, std::string_view scene, const std::function<void(World&)>& adjust)
    : world_(std::make_unique<World>()), screen_(like.screenSize()) {
  World& w = *world_;
  w.inert_ = true;
  w.platform = like.platform;
  w.SetScreenSize(static_cast<int>(screen_.x), static_cast<int>(screen_.y));
  w.SetSafeArea(like.safeArea());
  // Static helpers act on the current world while the builder runs: this one.
  w.DoLoadScene(std::string(scene));
  if (adjust) adjust(w);
  list_ = w.CollectDrawList();
  w.StepAside();
}

ScenePreview::~ScenePreview() = default;

}  // namespace engine
