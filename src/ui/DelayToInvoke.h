#pragma once
#include <functional>

#include "engine/Routine.h"

// A short delayed action as a routine; the caller starts it on its own component, so the
// action never runs once that screen object is gone.
class DelayToInvoke {
 public:
  static engine::Routine DelayToInvokeDo(std::function<void()> action, float delaySeconds);
};
