// The localization table reader on any bytes: no crash, and a reported problem lies in the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/Localization.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::CsvProblem problem;
  const auto rows = engine::ParseCsv(text, &problem);
  size_t lines = 1;
  for (char c : text) lines += c == '\n' || c == '\r';
  if (problem.row < 0 || static_cast<size_t>(problem.row) > lines || (problem.row > 0 && problem.column < 1)) std::abort();
  engine::LocalizationTable table;
  std::string error, warning;
  if (table.LoadCsv(text, &error, &warning)) {
    for (const std::string& key : table.Keys()) static_cast<void>(table.Get(key));
    if (table.languages().empty()) std::abort();
  }
  return 0;
}
