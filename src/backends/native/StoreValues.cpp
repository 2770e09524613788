#include "backends/native/StoreValues.h"

namespace backends::native {

using engine::BoolMap;

// A bool map as text: per entry, in key order, the key's byte length in decimal, ':', the key's
// bytes, then '1' or '0'. The length prefix lets keys hold any bytes, separators included.
std::string EncodeMap(const BoolMap& map) {
  std::string out;
  for (const auto& [key, value] : map) {
    out += std::to_string(key.size());
    out += ':';
    out += key;
    out += value ? '1' : '0';
  }
  return out;
}

std::optional<BoolMap> DecodeMap(std::string_view text) {
  BoolMap map;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t length = 0;
    const size_t digitsStart = pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
      if (pos - digitsStart >= 9) return std::nullopt;
      length = length * 10 + static_cast<size_t>(text[pos++] - '0');
    }
    if (pos == digitsStart || pos >= text.size() || text[pos] != ':') return std::nullopt;
    ++pos;
    if (text.size() - pos < length + 1) return std::nullopt;
    const std::string_view key = text.substr(pos, length);
    const char flag = text[pos + length];
    if (flag != '0' && flag != '1') return std::nullopt;
    if (!map.emplace(std::string(key), flag == '1').second) return std::nullopt;
    pos += length + 1;
  }
  return map;
}

}  // namespace backends::native
