#pragma once
#include <string_view>

#include "engine/Component.h"
#include "engine/analytics/Analytics.h"

// Starts the analytics SDK when the facade broadcasts "MsgInitSDK" and carries the ad events
// of the adapter to it. Lives on the services object.
class KV_GameAnalytics : public engine::Component {
 public:
  static inline KV_GameAnalytics* instance = nullptr;
  // Every ad event names this network.
  static constexpr std::string_view kAdNetworkName = "top_on";

  // Adds the component to the services object (inside its build, before it awakes).
  static KV_GameAnalytics* AddTo(engine::Node& services);

  // Receiver of the broadcast: starts the analytics SDK.
  void MsgInitSDK();

  // One ad event (action, ad type, "top_on", placement text); dropped until the SDK started.
  static void NewAdEvent(engine::analytics::AdAction action, engine::analytics::AdType type,
                         std::string_view placement);

  ~KV_GameAnalytics() override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Unregister();
  int initToken_ = 0;
};
