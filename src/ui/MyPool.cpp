/*
 * Gives objects back after a delay through a coroutine run by the registered pool.
 */
#include "ui/MyPool.h"

#include "ui/DelayToInvoke.h"

namespace TolvSDK {

MyPool::~MyPool() {
  if (Instance == this) Instance = nullptr;
}

void MyPool::Awake() { RegisterAs(Instance, this); }

void MyPool::Despawn(engine::Node* obj, float delay) {
  if (!Instance || !obj) return;
  engine::NodeRef ref(obj);
  Instance->StartCoroutine(DelayToInvoke::DelayToInvokeDo(
      [ref] {
        // Instance is read again after the wait, not captured.
        if (Instance) Instance->DespawnInternal(ref.Get());
      },
      delay));
}

}  // namespace TolvSDK
