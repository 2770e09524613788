#include <gtest/gtest.h>

#include "services/RemoteValues.h"
#include "services/VersionCompare.h"

namespace {

// Blanks around a value don't matter, but one inside does: "9 0" is refused, not read as 9.
// 2147483647 is the largest int32_t, so one more gives no value instead of wrapping.
TEST(RemoteValuesTest, BooleansAndIntegers) {
  struct B {
    const char* text;
    std::optional<bool> value;
  } bools[] = {{"true", true}, {"TRUE", true}, {" False\t", false}, {"tRuE ", true}, {"yes", std::nullopt},
               {"1", std::nullopt}, {"", std::nullopt}, {"true false", std::nullopt}};
  for (const auto& c : bools) EXPECT_EQ(RemoteValues::ParseBool(c.text), c.value) << c.text;
  struct I {
    const char* text;
    std::optional<int32_t> value;
  } ints[] = {{"90", 90},           {" -5 ", -5},         {"+7", 7},         {"abc", std::nullopt},
              {"9 0", std::nullopt}, {"1.5", std::nullopt}, {"", std::nullopt}, {"+-5", std::nullopt},
              {"2147483647", 2147483647}, {"2147483648", std::nullopt}, {"0x10", std::nullopt}};
  for (const auto& c : ints) EXPECT_EQ(RemoteValues::ParseInt(c.text), c.value) << c.text;
}

TEST(RemoteValuesTest, DocumentsMustBeObjectsOfTexts) {
  struct Case {
    const char* json;
    bool ok;
    const char* error;
    const char* skipped;
  } cases[] = {
      {R"({"ShowMyAd":"TRUE","IntAdRate":"90"})", true, "", ""},
      {R"({"IntAdRate":1.5,"ShowMyAd":"true","x":{"y":1},"n":null,"a":[1]})", true, "", "IntAdRate, a, n, x"},
      {R"(["ShowMyAd","TRUE"])", false, "not a JSON object", ""},
      {R"("text")", false, "not a JSON object", ""},
      {R"({"ShowMyAd":)", false, "not valid JSON", ""},
      {"<html>502</html>", false, "not valid JSON", ""},
      {"", false, "not valid JSON", ""},
  };
  for (const auto& c : cases) {
    std::string error, skipped;
    auto v = RemoteValues::ParseDocument(c.json, error, skipped);
    EXPECT_EQ(v.has_value(), c.ok) << c.json;
    EXPECT_EQ(error, c.error) << c.json;
    EXPECT_EQ(skipped, c.skipped) << c.json;
  }
}

// JSON booleans and whole numbers reach the keys' rules as their text.
TEST(RemoteValuesTest, JsonBooleansAndWholeNumbersReadAsTheirText) {
  std::string error, skipped;
  auto v = RemoteValues::ParseDocument(R"({"ShowMyAd":true,"ForceUpdate":false,"IntAdRate":90,"BnrAdType":-1,)"
                                       R"("OpnAdRate":4294967296,"Version":"2.0"})",
                                       error, skipped);
  ASSERT_TRUE(v.has_value()) << error;
  EXPECT_EQ(skipped, "");
  struct Case {
    const char* key;
    const char* text;
  } cases[] = {{"ShowMyAd", "true"}, {"ForceUpdate", "false"}, {"IntAdRate", "90"},
               {"BnrAdType", "-1"},  {"OpnAdRate", "4294967296"}, {"Version", "2.0"}};
  for (const auto& c : cases) EXPECT_EQ(v->at(c.key), c.text) << c.key;
  EXPECT_EQ(RemoteValues::ParseBool(v->at("ShowMyAd")), true);
  EXPECT_EQ(RemoteValues::ParseInt(v->at("IntAdRate")), 90);
  EXPECT_EQ(RemoteValues::ParseInt(v->at("OpnAdRate")), std::nullopt);  // beyond 32 bits, as its text would be
}

TEST(VersionCompareTest, ComponentsFromTheLeftAndMissingOnesLower) {
  struct Case {
    const char* a;
    const char* b;
    // Sign of a against b; empty when either text isn't two to four number components, so "1" and
    // "1.2.3.4.5" both fail.
    std::optional<int> sign;
  } cases[] = {
      {"2.0", "1.9", 1},     {"1.9", "2.0", -1},   {"1.2", "1.2.0", -1},  {"1.2.0", "1.2.0.0", -1},
      {"1.10", "1.9", 1},    {"1.2.3.4", "1.2.3.4", 0}, {"1.x", "1.0", std::nullopt}, {"1", "1.0", std::nullopt},
      {"1.2.3.4.5", "1.0", std::nullopt}, {"1..2", "1.0", std::nullopt}, {"-1.0", "1.0", std::nullopt},
      {"", "1.0", std::nullopt},
  };
  for (const auto& c : cases) {
    auto r = VersionCompare::Compare(c.a, c.b);
    ASSERT_EQ(r.has_value(), c.sign.has_value()) << c.a << " vs " << c.b;
    if (r) {
      EXPECT_EQ((*r > 0) - (*r < 0), *c.sign) << c.a << " vs " << c.b;
    }
  }
}

}  // namespace
