// The house-ad feed and version readers on any bytes: their answers stay consistent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "services/HouseAdFeed.h"
#include "services/VersionCompare.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const HouseAdFeed::Parsed feed = HouseAdFeed::Parse(text);
  if (feed.rows.size() != feed.lines.size() || feed.valid.size() != feed.lines.size() ||
      feed.priority.size() != feed.lines.size())
    std::abort();
  static_cast<void>(HouseAdFeed::HashName(text));
  // Two versions from one input: split at the first tab.
  const size_t tab = text.find('\t');
  const std::string_view a = text.substr(0, tab), b = tab == std::string_view::npos ? a : text.substr(tab + 1);
  const auto ab = VersionCompare::Compare(a, b), ba = VersionCompare::Compare(b, a);
  if (ab.has_value() != ba.has_value() || (ab && (*ab > 0) != (*ba < 0))) std::abort();
  if (VersionCompare::Parse(a) && VersionCompare::Compare(a, a) != 0) std::abort();
  return 0;
}
