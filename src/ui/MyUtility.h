#pragma once
#include <functional>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace KV_Utility {

class MyUtility {
 public:
  // Runs action after delay seconds of game time as a routine on host, so the wait ends
  // with the screen object that hosts it. Returns 0 when host cannot run routines.
  static engine::RoutineId DelayToDo(engine::Component* host, std::function<void()> action, float delay);
  static engine::RoutineId DelayToDo(engine::Node* host, std::function<void()> action, float delay);
  static engine::Routine DelayDoAction(std::function<void()> action, float delay);

  static void SetActive(engine::Node* obj1, engine::Node* obj2, engine::Node* obj3);
  static void SetDeActive(engine::Node* obj1, engine::Node* obj2, engine::Node* obj3);
};

}  // namespace KV_Utility
