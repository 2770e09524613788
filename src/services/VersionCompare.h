#pragma once
#include <array>
#include <optional>
#include <string_view>

// Version numbers: two to four non-negative integers joined by dots. Compared component by
// component; a missing component is lower than any present one (1.2 < 1.2.0 < 1.2.0.0).
namespace VersionCompare {

struct Version {
  std::array<long long, 4> parts{};
  int count = 0;
};
std::optional<Version> Parse(std::string_view text);
// <0, 0, >0 like strcmp; nullopt when either text is not a version number.
std::optional<int> Compare(std::string_view a, std::string_view b);

}  // namespace VersionCompare
