/*
 * Sends a log line to stderr, if echo is on and the level reaches echoLeast, and then to the
 * attached sinks whatever its level, all from one static LogState.
 */
#include "engine/Log.h"

#include <cstdio>
#include <map>

namespace engine {
namespace {
struct LogState {
  std::map<int, Log::Sink> sinks;
  int next = 1;
  bool echo = true;
  LogLevel echoLeast = LogLevel::Warning;
};
LogState& State() {
  static LogState s;
  return s;
}
}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
  auto& s = State();
  if (s.echo && level >= s.echoLeast) {
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    // A string_view need not end in a null byte, so the length is passed explicitly.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
  }
  // Copy so a sink may remove itself while being called.
  auto sinks = s.sinks;
  for (auto& [_, sink] : sinks) sink(level, line);
}

int Log::AddSink(Sink sink) {
  auto& s = State();
  s.sinks[s.next] = std::move(sink);
  // Tokens count up and are not handed out again after removal, so a stale one does not hit a
  // newer sink.
  return s.next++;
}

void Log::RemoveSink(int token) { State().sinks.erase(token); }
void Log::SetEcho(bool on) { State().echo = on; }
void Log::SetEchoLevel(LogLevel least) { State().echoLeast = least; }

}  // namespace engine
