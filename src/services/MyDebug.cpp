/*
 * Numbers, masks and prints debug lines for the services, and drops them while debug mode is off.
 */
#include "services/MyDebug.h"

#include <string>

#include "engine/Log.h"
#include "services/GameConfig.h"

namespace KV_Utility {
namespace {
int printed = 0;

void Print(engine::LogLevel level, std::string_view text) {
  if (!GameConfig::DebugMode) return;
  // The number is taken before it is raised: the first line, for the text "start", reads
  // vexo===>0start.
  const std::string line = "vexo===>" + std::to_string(printed) + GameConfig::MaskSecrets(text);
  engine::Log::Write(level, line);
  ++printed;
}
}  // namespace

void MyDebug::Log(std::string_view text) { Print(engine::LogLevel::Info, text); }
void MyDebug::LogError(std::string_view text) { Print(engine::LogLevel::Error, text); }
int MyDebug::count() { return printed; }
void MyDebug::ResetCount() { printed = 0; }

}  // namespace KV_Utility
