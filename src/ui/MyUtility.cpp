/*
 * Starts delayed actions as routines on a component or a node, and switches three nodes on or off
 * together, skipping null ones.
 */
#include "ui/MyUtility.h"

#include "engine/World.h"

namespace KV_Utility {

engine::RoutineId MyUtility::DelayToDo(engine::Component* host, std::function<void()> action, float delay) {
  if (!host) return 0;
  return host->StartCoroutine(DelayDoAction(std::move(action), delay));
}

engine::RoutineId MyUtility::DelayToDo(engine::Node* host, std::function<void()> action, float delay) {
  // This path starts the routine through the world instead of the component, so the node's state
  // is checked here; on 0 the action is dropped.
  if (!host || !host->activeInHierarchy() || host->destroyPending()) return 0;
  return host->world().routines().Start(host->id(), DelayDoAction(std::move(action), delay));
}

// The parameters are taken by value because the coroutine frame must keep them across the wait,
// after the caller's own are gone.
engine::Routine MyUtility::DelayDoAction(std::function<void()> action, float delay) {
  co_await engine::Wait(delay);
  if (action) action();
}

namespace {
void Show(engine::Node* n, bool on) {
  if (n) n->SetActive(on);
}
}  // namespace

void MyUtility::SetActive(engine::Node* obj1, engine::Node* obj2, engine::Node* obj3) {
  Show(obj1, true);
  Show(obj2, true);
  Show(obj3, true);
}

void MyUtility::SetDeActive(engine::Node* obj1, engine::Node* obj2, engine::Node* obj3) {
  Show(obj1, false);
  Show(obj2, false);
  Show(obj3, false);
}

}  // namespace KV_Utility
