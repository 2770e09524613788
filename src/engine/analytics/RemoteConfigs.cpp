/*
 * Keeps one process-wide table of text settings that Update replaces as a whole.
 */
#include "engine/analytics/RemoteConfigs.h"

namespace engine::analytics {

namespace {
struct State {
  std::map<std::string, std::string, std::less<>> values;
  bool ready = false;
  Event<> updated;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

void RemoteConfigs::Update(std::map<std::string, std::string, std::less<>> values) {
  S().values = std::move(values);
  S().ready = true;
  // Raised last, so subscribers already see the new values and IsReady() true.
  S().updated.Invoke();
}
bool RemoteConfigs::IsReady() { return S().ready; }
// A missing key gives the default, also before the first Update; a key stored with empty text
// gives that empty text.
std::string RemoteConfigs::GetValueAsString(std::string_view key, std::string_view defaultValue) {
  auto it = S().values.find(key);
  return it == S().values.end() ? std::string(defaultValue) : it->second;
}
Event<>& RemoteConfigs::OnUpdated() { return S().updated; }
void RemoteConfigs::Reset() {
  S().values.clear();
  S().ready = false;
  S().updated.Clear();
}

}  // namespace engine::analytics
