#pragma once
#include <functional>

#include "ui/NodePool.h"

namespace KV_Utility {

// The long-lived object pool. The static operations act on `instance`; without a registered
// pool a spawn makes a plain object and a give-back destroys it.
class MyPoolUtility : public PoolForms<MyPoolUtility> {
 public:
  static inline MyPoolUtility* instance = nullptr;
  static constexpr std::string_view kLogName = "MyPoolUtility";
  static MyPoolUtility* Live() { return instance; }

  using PoolForms::Despawn;
  // After delay seconds of game time; the object stays in use until then.
  static void Despawn(engine::Node* obj, float delay);
  static void DelayToDo(std::function<void()> action, float delay);

  engine::Routine IEDelayToDo(std::function<void()> action, float delaySeconds);

  ~MyPoolUtility() override;

 protected:
  void Awake() override;

 private:
  engine::Routine IEDespawn(engine::NodeRef obj, float delay);
};

}  // namespace KV_Utility
