// The settings reader on any bytes: a refused text changes nothing, an accepted one reads back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "services/GameConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  GameConfig::ResetToDefaults();
  const int32_t before = GameConfig::IntAdRate;
  std::string error;
  const bool ok = GameConfig::LoadFromJsonText(text, &error);
  if (!ok && (error.empty() || GameConfig::IntAdRate != before)) std::abort();
  static_cast<void>(GameConfig::ReviewUrl());
  static_cast<void>(GameConfig::Ids());
  return 0;
}
