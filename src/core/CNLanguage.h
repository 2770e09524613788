#pragma once
#include <vector>

#include "engine/Component.h"

// Screen objects that exist in a Chinese and an English form: on a Chinese device (any
// script) the Chinese ones show and the English ones hide; elsewhere the reverse.
class CNLanguage : public engine::Component {
 public:
  std::vector<engine::NodeRef> CNObjs;
  std::vector<engine::NodeRef> ENObjs;

 protected:
  void Awake() override;
};
