// The store's readers of saved texts on any bytes: whatever they accept must write back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "backends/native/StoreValues.h"
#include "engine/DateTime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto map = backends::native::DecodeMap(text)) {
    const std::string again = backends::native::EncodeMap(*map);
    if (backends::native::DecodeMap(again) != map) std::abort();
  }
  if (auto date = engine::DateTime::Parse(text)) {
    if (date->ToString() != text) std::abort();
  }
  return 0;
}
