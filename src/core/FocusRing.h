#pragma once
#include "engine/Component.h"
#include "engine/Presentation.h"

namespace engine {
class World;
}

namespace kit {

// Draws the keyboard's focus ring round the button Tab reached, above every screen and
// dialog, for as long as the ring shows. It never takes a touch.
class FocusRing : public engine::Component {
 public:
  static constexpr int kSortingOrder = 990;  // above the services' prompts and the ads
  static FocusRing* Install(engine::World& world);
  void Update() override;

 private:
  engine::Image* ring_ = nullptr;
};

}  // namespace kit
