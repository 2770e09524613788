#pragma once
#include <functional>

#include "ui/NodePool.h"

namespace KV_Utility {

// The long-lived object pool. The static operations act on `instance`; without a registered
// pool a spawn makes a plain object and a give-back destroys it.
class MyPoolUtility : public NodePool {
 public:
  static inline MyPoolUtility* instance = nullptr;

  static engine::Node* Spawn(const engine::Prefab& prefab, engine::Vec3 pos = {}, float rotation = 0,
                             engine::Node* parent = nullptr);
  static void Despawn(engine::Node* obj);
  static void Despawn(engine::Node* obj, engine::Vec3 pos);
  // After delay seconds of game time; the object stays in use until then.
  static void Despawn(engine::Node* obj, float delay);
  static void Despawn(engine::Node* obj, engine::Vec3 pos, engine::Node* parent);
  static void DelayToDo(std::function<void()> action, float delay);

  engine::Routine IEDelayToDo(std::function<void()> action, float delaySeconds);

  ~MyPoolUtility() override;

 protected:
  void Awake() override;

 private:
  engine::Routine IEDespawn(engine::NodeRef obj, float delay);
};

}  // namespace KV_Utility
