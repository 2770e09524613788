#pragma once
#include "ui/NodePool.h"

namespace TolvSDK {

// The older pool behind TolvSDK::MySound: the kit pool's behaviour under `Instance`; its
// delayed give-back runs through DelayToInvoke and does nothing without a registered pool.
class MyPool : public KV_Utility::PoolForms<MyPool> {
 public:
  static inline MyPool* Instance = nullptr;
  static constexpr std::string_view kLogName = "MyPool";
  static MyPool* Live() { return Instance; }

  using PoolForms::Despawn;
  static void Despawn(engine::Node* obj, float delay);

  ~MyPool() override;

 protected:
  void Awake() override;
};

}  // namespace TolvSDK
