#include "ui/MyPoolUtility.h"

#include "engine/Log.h"

namespace KV_Utility {

MyPoolUtility::~MyPoolUtility() {
  if (instance == this) instance = nullptr;
}

void MyPoolUtility::Awake() { RegisterAs(instance, this); }

engine::Node* MyPoolUtility::Spawn(const engine::Prefab& prefab, engine::Vec3 pos, float rotation,
                                   engine::Node* parent) {
  if (instance) return instance->SpawnInternal(prefab, pos, rotation, parent);
  engine::World* world = engine::World::Current();
  if (!world) return nullptr;
  engine::Log::Error("MyPoolUtility: no pool registered; '" + prefab.name + "' is made without pooling");
  engine::Node* obj = world->Instantiate(prefab, parent);
  PlaceAt(obj, pos, rotation, parent);
  return obj;
}

void MyPoolUtility::Despawn(engine::Node* obj) {
  if (instance)
    instance->DespawnInternal(obj);
  else if (obj)
    obj->Destroy();
}

void MyPoolUtility::Despawn(engine::Node* obj, engine::Vec3 pos) {
  Despawn(obj);
  if (obj && !obj->destroyPending()) {
    obj->SetWorldPosition(pos.xy());
    obj->localPosition.z = pos.z;
  }
}

void MyPoolUtility::Despawn(engine::Node* obj, float delay) {
  if (!obj) return;
  if (!instance) {
    obj->Destroy(delay);
    return;
  }
  instance->StartCoroutine(instance->IEDespawn(obj->ref(), delay));
}

void MyPoolUtility::Despawn(engine::Node* obj, engine::Vec3 pos, engine::Node* parent) {
  if (instance)
    instance->DespawnInternal(obj, pos, parent);
  else if (obj)
    obj->Destroy();
}

void MyPoolUtility::DelayToDo(std::function<void()> action, float delay) {
  if (instance) instance->StartCoroutine(instance->IEDelayToDo(std::move(action), delay));
}

engine::Routine MyPoolUtility::IEDespawn(engine::NodeRef obj, float delay) {
  co_await engine::Wait(delay);
  DespawnInternal(obj.Get());
}

engine::Routine MyPoolUtility::IEDelayToDo(std::function<void()> action, float delaySeconds) {
  co_await engine::Wait(delaySeconds);
  if (action) action();
}

}  // namespace KV_Utility
