#include <gtest/gtest.h>

#include "services/HouseAdFeed.h"

namespace {

// The input is UTF-8 but the hash runs over UTF-16 units. Plain ASCII cannot tell the two apart,
// so the last two rows matter most: é is two bytes but one unit, and the emoji is four bytes but
// two units.
TEST(HouseAdFeedTest, StringHashOverUtf16Units) {
  struct Case {
    const char* text;
    int32_t hash;
  } cases[] = {
      {"abc", 1099313834},   {"", 371857150},           {"a", 372029373},   // an unpaired last unit
      {"ab", 1093630535},    {"abcd", -1664220650},     {"hello", -327419862},
      {"\xC3\xA9", 372029253},                         // é: one unit
      {"\xF0\x9F\x98\x80x", 1131360249},               // a surrogate pair and one more unit
  };
  for (const auto& c : cases) EXPECT_EQ(HouseAdFeed::StringHash(c.text), c.hash) << c.text;
  // The name is the signed hash in decimal, minus sign included.
  EXPECT_EQ(HouseAdFeed::HashName("abcd"), "-1664220650");
}

constexpr const char* kHeader = "v3\tx\tx\tx\tx\tx\tx";
// Builds a valid seven-field line without a line end, so callers add their own. Ad(1) fits only
// right after the header, because its id must match its line.
std::string Ad(int id, const char* priority = "5", const char* media = "http://h/m.png") {
  return std::to_string(id) + "\tName" + std::to_string(id) + "\tcom.other\t" + priority + "\t" + media +
         "\thttps://store/x\tz";
}

TEST(HouseAdFeedTest, GoodAndRefusedLines) {
  struct Case {
    std::string text;
    size_t lines;
    std::vector<bool> valid;        // per line
    const char* problem;            // part of the first problem, "" for none
    const char* outcome = "that line is left out";  // what the first problem says was done
  } cases[] = {
      {std::string(kHeader) + "\n" + Ad(1) + "\n" + Ad(2), 3, {true, true, true}, ""},
      {std::string(kHeader) + "\n" + Ad(1) + "\n", 2, {true, true}, ""},  // trailing line feed dropped
      {std::string(kHeader) + "\r\n" + Ad(1) + "\r\n" + Ad(2), 3, {true, true, true}, "carriage returns",
       "the lines are read without them"},
      {std::string(kHeader) + "\n1\tName\tcom.other\t5\thttp://h/m.png\thttps://s", 2, {true, false}, "fewer than 7"},
      {std::string(kHeader) + "\n" + Ad(2), 2, {true, false}, "is not the line number"},
      {std::string(kHeader) + "\nx" + Ad(1).substr(1), 2, {true, false}, "is not the line number"},
      {std::string(kHeader) + "\n" + Ad(1, "high"), 2, {true, false}, "priority 'high'"},
      {std::string(kHeader) + "\n" + Ad(1, "5", "file:///etc/passwd"), 2, {true, false}, "media address"},
      {std::string(kHeader) + "\n" + Ad(1, "5", "javascript:alert(1)"), 2, {true, false}, "media address"},
      {"", 0, {}, ""},
      {kHeader, 1, {true}, ""},
      {"\tx\tx\tx\tx\tx\tx\n" + Ad(1), 2, {false, true}, "no version", "its ads are read all the same"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto p = HouseAdFeed::Parse(c.text);
    EXPECT_EQ(p.lines.size(), c.lines);
    EXPECT_EQ(p.valid, c.valid);
    if (*c.problem) {
      ASSERT_FALSE(p.problems.empty());
      EXPECT_NE(p.problems[0].find(c.problem), std::string::npos) << p.problems[0];
      EXPECT_NE(p.problems[0].find(c.outcome), std::string::npos) << p.problems[0];
      EXPECT_EQ(p.problems[0].find(c.outcome == std::string_view("that line is left out") ? "read" : "left out"),
                std::string::npos)
          << p.problems[0];
    } else {
      EXPECT_TRUE(p.problems.empty()) << p.problems[0];
    }
  }
}

TEST(HouseAdFeedTest, RowsKeepSevenFieldsAndTheHeaderVersion) {
  // The ad line has nine fields and ends in CR LF, so the surplus fields and the line end are both
  // tested behind the seventh field.
  auto p = HouseAdFeed::Parse(std::string(kHeader) + "\n" + Ad(1, "-3") + "\textra\tmore\r\n");
  EXPECT_EQ(p.version, "v3");
  ASSERT_EQ(p.rows.size(), 2u);
  EXPECT_EQ(p.rows[1][HouseAdFeed::kName], "Name1");
  EXPECT_EQ(p.rows[1][6], "z");  // fields after the seventh are ignored, the CR is gone
  EXPECT_EQ(p.priority[1], -3);
}

}  // namespace
