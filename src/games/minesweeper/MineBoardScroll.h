#pragma once
#include "engine/Component.h"
#include "engine/Input.h"

// The window onto a board larger than the screen: a drag or the mouse wheel moves the board,
// which stays inside the window while it is larger and is centred once it fits (as when
// zoomed out).
class MineBoardScroll : public engine::Component, public engine::IDragHandler, public engine::IScrollHandler {
 public:
  engine::Node* content = nullptr;

  void OnDrag(const engine::PointerEventData& e) override;
  void OnScroll(const engine::PointerEventData& e, engine::Vec2 delta) override;
  // Puts the content back inside the window for its current scale.
  void Clamp();

 protected:
  void Update() override { Clamp(); }
};
