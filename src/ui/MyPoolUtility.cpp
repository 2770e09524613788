/*
 * Registers the pool and runs delayed give-backs and actions as coroutines on it.
 */
#include "ui/MyPoolUtility.h"

namespace KV_Utility {

MyPoolUtility::~MyPoolUtility() {
  if (instance == this) instance = nullptr;
}

void MyPoolUtility::Awake() { RegisterAs(instance, this); }

void MyPoolUtility::Despawn(engine::Node* obj, float delay) {
  if (!obj) return;
  if (!instance) {
    obj->Destroy(delay);
    return;
  }
  instance->StartCoroutine(instance->IEDespawn(obj->ref(), delay));
}

void MyPoolUtility::DelayToDo(std::function<void()> action, float delay) {
  // Without a pool the action is dropped and never runs.
  if (instance) instance->StartCoroutine(instance->IEDelayToDo(std::move(action), delay));
}

engine::Routine MyPoolUtility::IEDespawn(engine::NodeRef obj, float delay) {
  co_await engine::Wait(delay);
  // The wait holds a NodeRef instead of a raw pointer, so the object is looked up afresh here.
  DespawnInternal(obj.Get());
}

engine::Routine MyPoolUtility::IEDelayToDo(std::function<void()> action, float delaySeconds) {
  co_await engine::Wait(delaySeconds);
  if (action) action();
}

}  // namespace KV_Utility
