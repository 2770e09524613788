#pragma once
#include "ui/NodePool.h"

namespace TolvSDK {

// The older pool behind TolvSDK::MySound: the kit pool's behaviour under `Instance`; its
// delayed give-back runs through DelayToInvoke and does nothing without a registered pool.
class MyPool : public KV_Utility::NodePool {
 public:
  static inline MyPool* Instance = nullptr;

  static engine::Node* Spawn(const engine::Prefab& prefab, engine::Vec3 pos = {}, float rotation = 0,
                             engine::Node* parent = nullptr);
  static void Despawn(engine::Node* obj);
  static void Despawn(engine::Node* obj, engine::Vec3 pos);
  static void Despawn(engine::Node* obj, float delay);
  static void Despawn(engine::Node* obj, engine::Vec3 pos, engine::Node* parent);

  ~MyPool() override;

 protected:
  void Awake() override;
};

}  // namespace TolvSDK
