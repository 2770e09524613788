#include "ui/MyPool.h"

#include "engine/Log.h"
#include "ui/DelayToInvoke.h"

namespace TolvSDK {

MyPool::~MyPool() {
  if (Instance == this) Instance = nullptr;
}

void MyPool::Awake() { RegisterAs(Instance, this); }

engine::Node* MyPool::Spawn(const engine::Prefab& prefab, engine::Vec3 pos, float rotation, engine::Node* parent) {
  if (Instance) return Instance->SpawnInternal(prefab, pos, rotation, parent);
  engine::World* world = engine::World::Current();
  if (!world) return nullptr;
  engine::Log::Error("MyPool: no pool registered; '" + prefab.name + "' is made without pooling");
  engine::Node* obj = world->Instantiate(prefab, parent);
  KV_Utility::PlaceAt(obj, pos, rotation, parent);
  return obj;
}

void MyPool::Despawn(engine::Node* obj) {
  if (Instance)
    Instance->DespawnInternal(obj);
  else if (obj)
    obj->Destroy();
}

void MyPool::Despawn(engine::Node* obj, engine::Vec3 pos) {
  Despawn(obj);
  if (obj && !obj->destroyPending()) {
    obj->SetWorldPosition(pos.xy());
    obj->localPosition.z = pos.z;
  }
}

void MyPool::Despawn(engine::Node* obj, float delay) {
  if (!Instance || !obj) return;
  engine::NodeRef ref(obj);
  Instance->StartCoroutine(DelayToInvoke::DelayToInvokeDo(
      [ref] {
        if (Instance) Instance->DespawnInternal(ref.Get());
      },
      delay));
}

void MyPool::Despawn(engine::Node* obj, engine::Vec3 pos, engine::Node* parent) {
  if (Instance)
    Instance->DespawnInternal(obj, pos, parent);
  else if (obj)
    obj->Destroy();
}

}  // namespace TolvSDK
