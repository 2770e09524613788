/*
 * Splits dotted texts into numeric components and orders two of them, giving nullopt for malformed
 * input.
 */
#include "services/VersionCompare.h"

#include <charconv>

namespace VersionCompare {

std::optional<Version> Parse(std::string_view text) {
  Version v;
  size_t start = 0;
  for (;;) {
    size_t dot = text.find('.', start);
    std::string_view part = text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    // An empty part rejects "", "1..2" and "1.2."; a count of 4 here means a fifth component has
    // begun.
    if (part.empty() || v.count == 4) return std::nullopt;
    for (char c : part)
      if (c < '0' || c > '9') return std::nullopt;
    long long n = 0;
    auto r = std::from_chars(part.data(), part.data() + part.size(), n);
    // Only digits get this far, so a failure means the number is too large for long long.
    if (r.ec != std::errc()) return std::nullopt;
    v.parts[static_cast<size_t>(v.count++)] = n;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  if (v.count < 2) return std::nullopt;
  return v;
}

std::optional<int> Compare(std::string_view a, std::string_view b) {
  auto va = Parse(a), vb = Parse(b);
  if (!va || !vb) return std::nullopt;
  for (int i = 0; i < 4; ++i) {
    const bool ha = i < va->count, hb = i < vb->count;
    if (!ha && !hb) return 0;
    // For 1.2 against 1.2.0 the first two parts tie, then at i = 2 only b has a part, giving -1.
    if (ha != hb) return ha ? 1 : -1;
    const auto x = va->parts[static_cast<size_t>(i)], y = vb->parts[static_cast<size_t>(i)];
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

}  // namespace VersionCompare
