#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine::analytics {

enum class AdAction { Show, Clicked, RewardReceived };
enum class AdType { RewardedVideo, Interstitial, Banner, AppOpen };

const char* AdActionName(AdAction a);
const char* AdTypeName(AdType t);

// The analytics SDK's stand-in: every event becomes one JSON object on one line, handed to
// the appender the app binds (the engine has no file access of its own). Events sent before
// Initialize() are dropped, as the real SDK drops them.
class Analytics {
 public:
  using Appender = std::function<void(std::string_view line)>;
  static void BindAppender(Appender appender);  // empty: events go nowhere
  static void Initialize();
  static bool IsInitialized();
  static void NewAdEvent(AdAction action, AdType type, std::string_view network, std::string_view placement);
  // The line an ad event becomes, stamped with the given local time.
  static std::string AdEventLine(std::string_view time, AdAction action, AdType type, std::string_view network,
                                 std::string_view placement);
  // Events appended since start (dropped ones not counted).
  static int64_t sentCount();
  // Back to a fresh process: not initialized, no appender.
  static void Reset();
};

}  // namespace engine::analytics
