#include "engine/analytics/Analytics.h"

#include <cstdio>

#include "engine/JsonText.h"
#include "engine/World.h"

namespace engine::analytics {

namespace {
struct State {
  Analytics::Appender appender;
  bool initialized = false;
  int64_t sent = 0;
};
State& S() {
  static State s;
  return s;
}

}  // namespace

const char* AdActionName(AdAction a) {
  switch (a) {
    case AdAction::Show: return "Show";
    case AdAction::Clicked: return "Clicked";
    case AdAction::RewardReceived: return "RewardReceived";
  }
  // Reached for a value outside the enumerators, such as one cast from an integer.
  return "Undefined";
}

const char* AdTypeName(AdType t) {
  switch (t) {
    case AdType::RewardedVideo: return "RewardedVideo";
    case AdType::Interstitial: return "Interstitial";
    case AdType::Banner: return "Banner";
    case AdType::AppOpen: return "AppOpen";
  }
  return "Undefined";
}

void Analytics::BindAppender(Appender appender) { S().appender = std::move(appender); }
void Analytics::Initialize() { S().initialized = true; }
bool Analytics::IsInitialized() { return S().initialized; }
int64_t Analytics::sentCount() { return S().sent; }

void Analytics::Reset() {
  S().appender = nullptr;
  S().initialized = false;
  S().sent = 0;
}

// The keys are fixed text; every value goes through AppendJsonString, so quotes or line breaks in
// a network or placement name can't break the line.
std::string Analytics::AdEventLine(std::string_view time, AdAction action, AdType type, std::string_view network,
                                   std::string_view placement) {
  std::string line = "{\"time\":";
  AppendJsonString(line, time);
  line += ",\"category\":\"ad\",\"action\":";
  AppendJsonString(line, AdActionName(action));
  line += ",\"adType\":";
  AppendJsonString(line, AdTypeName(type));
  line += ",\"network\":";
  AppendJsonString(line, network);
  line += ",\"placement\":";
  AppendJsonString(line, placement);
  line += '}';
  return line;
}

void Analytics::NewAdEvent(AdAction action, AdType type, std::string_view network, std::string_view placement) {
  State& s = S();
  if (!s.initialized) return;
  World* w = World::Current();
  // The world's clock is used while a world exists, so stamps follow its time; otherwise the
  // system clock is used.
  std::string time = w ? w->Now().ToString() : DateTime::SystemNow().ToString();
  std::string line = AdEventLine(time, action, type, network, placement);
  // Counted before the appender is called, and also when none is bound.
  ++s.sent;
  if (s.appender) s.appender(line);
}

}  // namespace engine::analytics
