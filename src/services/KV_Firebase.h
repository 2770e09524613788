#pragma once
#include "engine/Component.h"

// Starts push messaging with its crash reporting and analytics collection when the facade
// broadcasts "MsgInitSDK", and asks for permission to show notifications. Set up once per
// process however often the broadcast comes.
class KV_Firebase : public engine::Component {
 public:
  static inline KV_Firebase* instance = nullptr;
  static KV_Firebase* AddTo(engine::Node& services);

  void MsgInitSDK();
  bool started() const { return started_; }

  ~KV_Firebase() override;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Unregister();
  void OnDependencies(int status);
  int initToken_ = 0, tokenToken_ = 0, messageToken_ = 0;
  bool started_ = false;
};
