#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The house-ad feed: tab-separated text, line 0 the header (field 0 the version), every
// further line one ad of seven fields whose id (field 0) is its own line number.
namespace HouseAdFeed {

constexpr int kFields = 7;
enum Field { kId = 0, kName = 1, kPackage = 2, kPriority = 3, kMediaUrl = 4, kStoreUrl = 5 };
using Row = std::array<std::string, kFields>;

struct Parsed {
  std::vector<std::string> lines;
  // One row per line, index = line number; a refused ad line keeps an empty row.
  std::vector<Row> rows;
  std::vector<bool> valid;  // per line; the header counts as valid when it has a version
  std::vector<int32_t> priority;  // per line; 0 for refused lines and the header
  std::string version;
  // One text per refused line or oddity, for the log, saying what was done about it.
  std::vector<std::string> problems;
};

// Splits and checks a feed. A trailing line feed is dropped; carriage returns before line
// feeds are removed (and reported); a line with fewer than seven fields, an id that is not
// its line number, a priority that is not a whole number or a media or store address that is
// not http(s) is refused and reported.
Parsed Parse(std::string_view text);

// The 32-bit string hash of the runtime over the text's UTF-16 code units; "abc" gives
// 1099313834. Cache files are named by its decimal text.
int32_t StringHash(std::string_view utf8);
std::string HashName(std::string_view utf8);

}  // namespace HouseAdFeed
