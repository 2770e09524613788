#pragma once
#include <cstddef>
#include <optional>
#include <string>

namespace app {

inline constexpr size_t kMaxConfigBytes = 1u << 20;   // a settings file is a few kilobytes
inline constexpr size_t kMaxScriptBytes = 10u << 20;  // the longest scenario is a few hundred lines

// Reads a file named on the command line, refusing one larger than `maxBytes` before holding
// more than that in memory (a device such as /dev/zero never ends). Nullopt with `error` set.
std::optional<std::string> ReadInputFile(const std::string& path, size_t maxBytes, std::string& error);

}  // namespace app
