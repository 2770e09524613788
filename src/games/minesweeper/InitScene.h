#pragma once
#include "engine/Component.h"

// Binds the cell's button to its tap when the cell starts.
class InitScene : public engine::Component {
 protected:
  void Start() override;
};
