#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/Store.h"

namespace backends::native {

// A bool map as the save-file table stores it: per entry, in key order, the key's byte length
// in decimal, ':', the key's bytes, then '1' or '0'. The length prefix lets keys hold any bytes.
std::string EncodeMap(const engine::BoolMap& map);
// Nullopt for any text EncodeMap could not have written (a bad length, flag or a repeated key).
std::optional<engine::BoolMap> DecodeMap(std::string_view text);

}  // namespace backends::native
