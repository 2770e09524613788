#pragma once
#include <map>
#include <string>
#include <string_view>

#include "engine/Event.h"

namespace engine::analytics {

// The analytics SDK's remote configuration: text values by key, a readiness flag and the event
// that announces an update. The app's fetcher fills it on the main thread.
class RemoteConfigs {
 public:
  // Replaces the values, marks them ready and raises the update event.
  static void Update(std::map<std::string, std::string, std::less<>> values);
  static bool IsReady();
  static std::string GetValueAsString(std::string_view key, std::string_view defaultValue);
  static Event<>& OnUpdated();
  static void Reset();  // a fresh process: nothing ready, no subscribers
};

}  // namespace engine::analytics
