#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"

namespace engine {
class Button;
}

namespace hub {

// The settings' "Keys" panel: every key of the hub and the five games in one short list, and
// the reduced-motion switch. It opens over the settings from `opener`.
class KeysPanel : public engine::Component {
 public:
  engine::Button* opener = nullptr;
  engine::Button* closeKeysBtn = nullptr;
  engine::Button* motionBtn = nullptr;
  engine::Node* motionOffObj = nullptr;

  void Open();
  void Close();
  void OnClickMotionBtn();

 private:
  void ShowMotionState();
};

// Builds "keysUI" (hidden) in the hub's content; the settings' keysBtn opens it.
KeysPanel* BuildKeysPanel(engine::Node* content, engine::Vec2 cover, engine::Button* opener);

}  // namespace hub
