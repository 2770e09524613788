#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/World.h"

namespace KV_Utility {

// A design entry of the preload list; the pools keep the list but do not act on it.
struct MyPreloadPrefab {
  engine::Prefab Prefab;
  int Amount = 5;
  float delay = 0;
};

// The pooling shared by MyPoolUtility and TolvSDK::MyPool: idle objects hidden under the
// pool's own node, one list per template name, oldest first.
class NodePool : public engine::Component {
 public:
  std::map<std::string, std::vector<engine::NodeRef>, std::less<>> objectsInPoolDic;
  // Template names that are never pooled: always made anew and destroyed on return.
  std::map<std::string, bool, std::less<>> ignoredPrefabsDic;
  std::vector<engine::Prefab> IgnoredPrefabsList;
  std::vector<MyPreloadPrefab> PreloadPrefabsList;
  engine::Node* myTransform = nullptr;

  // An idle object of the template's name if one still exists, else a new one named after
  // the template. pos is a world position; rotation in degrees; parent null is the top level.
  engine::Node* SpawnInternal(const engine::Prefab& prefab, engine::Vec3 pos, float rotation, engine::Node* parent);
  // Hides obj under the pool when its name has a list, else destroys it. A missing object
  // and one that is already idle are left alone.
  void DespawnInternal(engine::Node* obj);
  // The same, but a pooled object ends up at pos under parent.
  void DespawnInternal(engine::Node* obj, engine::Vec3 pos, engine::Node* parent);

  bool IsIdle(const engine::Node* obj) const;
  size_t IdleCount(std::string_view templateName) const;

 protected:
  // Registration shared by both pools: true when this one became the live pool.
  template <class Pool>
  bool RegisterAs(Pool*& slot, Pool* self) {
    if (slot && slot != self) {
      node()->Destroy();
      return false;
    }
    slot = self;
    myTransform = node();
    node()->DontDestroyOnLoad();
    return true;
  }

 private:
  std::vector<engine::NodeRef>* PoolListFor(const engine::Node* obj);
  // The list a despawned object goes back to; null when it goes to none (gone, already idle,
  // or not pooled, which destroys it).
  std::vector<engine::NodeRef>* ReturnListFor(engine::Node* obj);
};

// Places obj at a world position under parent (null: the top level).
void PlaceAt(engine::Node* obj, engine::Vec3 pos, float rotation, engine::Node* parent);

engine::Node* SpawnOn(NodePool* live, std::string_view logName, const engine::Prefab& prefab, engine::Vec3 pos,
                      float rotation, engine::Node* parent);
void DespawnOn(NodePool* live, engine::Node* obj);
void DespawnOn(NodePool* live, engine::Node* obj, engine::Vec3 pos, engine::Node* parent);
// Moves a given-back object that was kept (not destroyed) to pos.
void MoveIfKept(engine::Node* obj, engine::Vec3 pos);

// The static operations both pools share, acting on Self::Live() (the registered pool or
// null). Without a pool a spawn makes a plain object (logged under Self::kLogName) and a
// give-back destroys it. The delayed give-back differs between the pools, so each has its own.
template <class Self>
class PoolForms : public NodePool {
 public:
  static engine::Node* Spawn(const engine::Prefab& prefab, engine::Vec3 pos = {}, float rotation = 0,
                             engine::Node* parent = nullptr) {
    return SpawnOn(Self::Live(), Self::kLogName, prefab, pos, rotation, parent);
  }
  static void Despawn(engine::Node* obj) { DespawnOn(Self::Live(), obj); }
  static void Despawn(engine::Node* obj, engine::Vec3 pos) {
    DespawnOn(Self::Live(), obj);
    MoveIfKept(obj, pos);
  }
  static void Despawn(engine::Node* obj, engine::Vec3 pos, engine::Node* parent) {
    DespawnOn(Self::Live(), obj, pos, parent);
  }
};

}  // namespace KV_Utility
