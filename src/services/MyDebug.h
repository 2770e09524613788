#pragma once
#include <string_view>

namespace KV_Utility {

// The services' step log. Prints only while GameConfig::DebugMode is set; each printed line is
// "vexo===>" + the running count + the text, the count shared by both kinds and raised after
// every printed line. Configured secrets are masked before a line leaves.
class MyDebug {
 public:
  static void Log(std::string_view text);       // to the platform log
  static void LogError(std::string_view text);  // to the error log
  // Lines printed so far in this process.
  static int count();
  static void ResetCount();  // tests
};

}  // namespace KV_Utility
