#pragma once
#include <memory>
#include <string_view>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/analytics/Analytics.h"

class AnalyticsUpload;

// Starts the analytics SDK when the facade broadcasts "MsgInitSDK", carries the ad events of
// the adapter to it, fetches the remote configuration (remoteConfigUrl, at start and then
// every remoteConfigRefreshSeconds) and applies each update. Lives on the services object.
class KV_GameAnalytics : public engine::Component {
 public:
  static inline KV_GameAnalytics* instance = nullptr;
  // Every ad event names this network.
  static constexpr std::string_view kAdNetworkName = "top_on";

  // Adds the component to the services object (inside its build, before it awakes).
  static KV_GameAnalytics* AddTo(engine::Node& services);

  // Receiver of the broadcast: starts the analytics SDK.
  void MsgInitSDK();
  // Runs on the main thread at every remote-configuration update.
  static void MyOnRemoteConfigsUpdateFunction();

  // One ad event (action, ad type, "top_on", placement text); dropped until the SDK started.
  static void NewAdEvent(engine::analytics::AdAction action, engine::analytics::AdType type,
                         std::string_view placement);

  // One batch of the analytics queue now, if one is due and none is on its way (a page about
  // to be hidden or closed hands it over before it stops).
  static void UploadNow();

  // One fetch of the remote configuration now (also what the refresh routine calls).
  void FetchRemoteConfig();
  bool fetching() const { return fetching_; }

  ~KV_GameAnalytics() override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Unregister();
  engine::Routine RefreshRemoteConfig();
  int initToken_ = 0;
  int updateToken_ = 0;
  bool refreshing_ = false;
  bool fetching_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::unique_ptr<AnalyticsUpload> upload_;
};
