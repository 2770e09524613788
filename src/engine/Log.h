#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// Plain log lines. They go to stderr and to every attached sink (the log file, tests).
class Log {
 public:
  static void Info(std::string_view line) { Write(LogLevel::Info, line); }
  static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
  static void Error(std::string_view line) { Write(LogLevel::Error, line); }
  static void Write(LogLevel level, std::string_view line);

  using Sink = std::function<void(LogLevel, std::string_view)>;
  // Returns a token for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int token);
  // Stops echoing to stderr (the automation driver keeps stdout for its own output).
  static void SetEcho(bool on);
  // The least level echoed to stderr (default: warnings; the sinks get every line).
  static void SetEchoLevel(LogLevel least);
};

}  // namespace engine
