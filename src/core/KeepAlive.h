#pragma once
#include "engine/Component.h"

namespace KV_Utility {

// Marks its object to survive every scene change. It has no guard: every object carrying it
// survives, so it goes only on objects that a scene creates once.
class KeepAlive : public engine::Component {
 protected:
  void Awake() override;
};

}  // namespace KV_Utility
