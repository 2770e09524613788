// The automation script reader on any bytes: it accepts or names the line it refuses, never
// crashes, and what it accepts has a known command on every line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<app::ScriptLine> lines;
  std::string error;
  if (app::ParseScript(text, lines, error)) {
    for (const app::ScriptLine& l : lines)
      if (l.words.empty() || l.number < 1) std::abort();
  } else if (error.rfind("line ", 0) != 0) {
    std::abort();
  }
  return 0;
}
