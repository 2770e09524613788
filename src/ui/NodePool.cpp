/*
 * Hands out scene nodes and takes them back, reusing idle ones before making new ones. A spawn
 * takes the oldest idle node listed under the template's name, or instantiates one and makes sure
 * the name has a list. A give-back finds that list through the node's own name, so a spawned node
 * must keep its name. A node is listed only while idle. The free functions at the end fall back to
 * plain creation and destruction when no pool is live.
 */
#include "ui/NodePool.h"

#include <algorithm>
#include <string>

#include "engine/Log.h"

namespace KV_Utility {

// The parent goes first, so that the world position is set under the final parent. Only x and y
// are world values; z goes into the local position as it is.
void PlaceAt(engine::Node* obj, engine::Vec3 pos, float rotation, engine::Node* parent) {
  obj->SetParent(parent);
  obj->SetWorldPosition(pos.xy());
  obj->localPosition.z = pos.z;
  obj->rotation = rotation;
}

engine::Node* NodePool::SpawnInternal(const engine::Prefab& prefab, engine::Vec3 pos, float rotation,
                                      engine::Node* parent) {
  const bool ignored = ignoredPrefabsDic.contains(prefab.name);
  if (!ignored) {
    if (auto it = objectsInPoolDic.find(prefab.name); it != objectsInPoolDic.end()) {
      auto& list = it->second;
      while (!list.empty()) {
        engine::Node* obj = list.front().Get();
        // The entry leaves the list before it is checked, so dead references are cleared on the
        // way and a node handed out no longer counts as idle.
        list.erase(list.begin());
        // Destroyed by others meanwhile (e.g. with a screen it was put under): try the next.
        if (!obj || obj->destroyPending()) continue;
        PlaceAt(obj, pos, rotation, parent);
        obj->SetActive(true);
        return obj;
      }
    }
  }
  engine::Node* obj = world().Instantiate(prefab, parent);
  PlaceAt(obj, pos, rotation, parent);
  // The name is how the object finds its list when it comes back.
  obj->name = prefab.name;
  // Even an empty list marks the name as pooled: without it PoolListFor finds nothing and the
  // first give-back destroys the object.
  if (!ignored) objectsInPoolDic.try_emplace(prefab.name);
  return obj;
}

// Searches all lists, not just the one for the node's name, so a node renamed while idle is still
// found.
bool NodePool::IsIdle(const engine::Node* obj) const {
  const engine::NodeRef ref(obj);
  for (const auto& [name, list] : objectsInPoolDic)
    if (std::find(list.begin(), list.end(), ref) != list.end()) return true;
  return false;
}

size_t NodePool::IdleCount(std::string_view templateName) const {
  auto it = objectsInPoolDic.find(templateName);
  if (it == objectsInPoolDic.end()) return 0;
  return static_cast<size_t>(std::count_if(it->second.begin(), it->second.end(), [](const engine::NodeRef& r) {
    return r && !r->destroyPending();
  }));
}

std::vector<engine::NodeRef>* NodePool::PoolListFor(const engine::Node* obj) {
  if (ignoredPrefabsDic.contains(obj->name)) return nullptr;
  auto it = objectsInPoolDic.find(obj->name);
  return it == objectsInPoolDic.end() ? nullptr : &it->second;
}

std::vector<engine::NodeRef>* NodePool::ReturnListFor(engine::Node* obj) {
  if (!obj || obj->destroyPending()) return nullptr;
  // Listing an idle object a second time would hand it out to two users.
  if (IsIdle(obj)) return nullptr;
  auto* list = PoolListFor(obj);
  if (!list) obj->Destroy();
  return list;
}

void NodePool::DespawnInternal(engine::Node* obj) {
  auto* list = ReturnListFor(obj);
  if (!list) return;
  obj->SetActive(false);
  obj->SetParent(myTransform, true);
  list->push_back(obj->ref());
}

void NodePool::DespawnInternal(engine::Node* obj, engine::Vec3 pos, engine::Node* parent) {
  auto* list = ReturnListFor(obj);
  if (!list) return;
  // Under a parent outside the pool the idle node can be destroyed along with it; SpawnInternal
  // skips such entries.
  PlaceAt(obj, pos, obj->rotation, parent);
  obj->SetActive(false);
  list->push_back(obj->ref());
}

engine::Node* SpawnOn(NodePool* live, std::string_view logName, const engine::Prefab& prefab, engine::Vec3 pos,
                      float rotation, engine::Node* parent) {
  if (live) return live->SpawnInternal(prefab, pos, rotation, parent);
  engine::World* world = engine::World::Current();
  if (!world) return nullptr;
  engine::Log::Error(std::string(logName) + ": no pool registered; '" + prefab.name + "' is made without pooling");
  engine::Node* obj = world->Instantiate(prefab, parent);
  PlaceAt(obj, pos, rotation, parent);
  return obj;
}

void DespawnOn(NodePool* live, engine::Node* obj) {
  if (live)
    live->DespawnInternal(obj);
  else if (obj)
    obj->Destroy();
}

void DespawnOn(NodePool* live, engine::Node* obj, engine::Vec3 pos, engine::Node* parent) {
  if (live)
    live->DespawnInternal(obj, pos, parent);
  else if (obj)
    obj->Destroy();
}

void MoveIfKept(engine::Node* obj, engine::Vec3 pos) {
  if (obj && !obj->destroyPending()) {
    obj->SetWorldPosition(pos.xy());
    obj->localPosition.z = pos.z;
  }
}

}  // namespace KV_Utility
