/*
 * Checks how CSV text with an unclosed quote is read, first in the parser alone and then through
 * loading a localization table. The parser returns the good rows and reports the place of the bad
 * quote in a CsvProblem, from which the loader writes its warning. The second test replaces the
 * global text reader and resets the global tables, and must undo both at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Tolv.h"
#include "engine/Assets.h"
#include "engine/Localization.h"
#include "engine/Log.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// A quote never closed loses only its own row; the rows around it parse as before.
TEST(CsvTest, AQuoteNeverClosedDropsOnlyItsRowAndIsLocated) {
  const struct {
    const char* name;
    std::string text;
    Rows rows;
    int row, column;
  } cases[] = {
      {"closed quotes", "Key,English\na,\"x, y\"\nb,\"two\nlines\"\n", {{"Key", "English"}, {"a", "x, y"}, {"b", "two\nlines"}}, 0, 0},
      {"in the middle", "Key,English\na,\"open\nb,fine\nc,also\n", {{"Key", "English"}, {"b", "fine"}, {"c", "also"}}, 2, 3},
      {"on the last line", "Key,English\na,one\nb,\"open", {{"Key", "English"}, {"a", "one"}}, 3, 3},
      {"after a closed multi-line field", "K,E\na,\"1\n2\"\nb,\"x\r\nc,ok\r\n", {{"K", "E"}, {"a", "1\n2"}, {"c", "ok"}}, 4, 3},
      {"columns count characters", "K,E\nä,ü,\"ö\nz,1\n", {{"K", "E"}, {"z", "1"}}, 2, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::CsvProblem problem;
    EXPECT_EQ(engine::ParseCsv(c.text, &problem), c.rows);
    EXPECT_EQ(problem.row, c.row);
    EXPECT_EQ(problem.column, c.column);
  }
}

TEST(CsvTest, TheLogNamesTheFileTheRowAndTheColumnAndTheTableKeepsTheRest) {
  engine::Localization::Reset();
  // Any path yields this text, so no file is needed.
  engine::Assets::SetTextReader([](std::string_view) -> std::optional<std::string> {
    return std::string("Key,English,German\nHello,Hello,Hallo\nBroken,\"Oops,Hoppla\nBye,Bye,Tschüss\n");
  });
  std::vector<std::string> warnings;
  const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view line) {
    if (level == engine::LogLevel::Warning) warnings.emplace_back(line);
  });
  EXPECT_TRUE(TolvSDK::LoadLocalizationTable("Probe", "Probe.csv"));
  // The sink writes into the local warnings list and must not outlive it.
  engine::Log::RemoveSink(sink);
  ASSERT_EQ(warnings.size(), 1u);
  // "Broken," takes seven characters, which puts the open quote at column 8 of the third line.
  EXPECT_EQ(warnings[0], "Localization file Probe.csv, row 3, column 8: a quoted field is not closed; that row is skipped");
  auto& table = engine::Localization::Table("Probe");
  EXPECT_EQ(table.Get("Bye", "German"), "Tschüss");
  EXPECT_EQ(table.Get("Hello", "German"), "Hallo");
  EXPECT_FALSE(table.HasKey("Broken"));
  engine::Localization::Reset();
  engine::Assets::SetTextReader(nullptr);
}

}  // namespace
