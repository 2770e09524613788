/*
 * Feeds good and bad numbers to the option parser and the script parser, and files of chosen sizes
 * to the input file reader, and checks both the verdict and the message of a refusal. Each test is
 * a table of cases walked by a loop, with the input streamed into the failure text. Only the file
 * test writes to disk, in a folder of its own that it removes at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/InputFile.h"
#include "app/Options.h"
#include "app/Script.h"

namespace {

// Numbers from the command line: only plain finite non-negative ones within reach.
TEST(InputLimitsTest, OptionNumbersMustBeFiniteAndNotNegative) {
  const std::string delayError = "--ads-delay needs a number of seconds from 0 to 3600";
  const struct {
    const char* value;
    bool accepted;
  } cases[] = {
      {"0", true},     {"1.5", true},  {"3600", true},  {"nan", false}, {"NaN", false}, {"inf", false},
      {"-inf", false}, {"infinity", false}, {"-0.5", false}, {"-0", false}, {"3600.5", false}, {"1e300", false},
      {"0x10", false}, {"1s", false},  {"", false},     {" 1", false},
  };
  for (const auto& c : cases) {
    // A fresh Options for each case, so a delay left by an accepted value cannot pass for the next
    // one's.
    app::Options o;
    EXPECT_EQ(app::ParseOptions({"--ads-delay", c.value}, o), c.accepted ? "" : delayError) << c.value;
    if (c.accepted) {
      ASSERT_TRUE(o.adsDelay.has_value());
      EXPECT_EQ(*o.adsDelay, std::stof(c.value));
    }
  }
}

// Numbers in scripts: every command that reads one refuses what is not a finite number in range.
TEST(InputLimitsTest, ScriptNumbersMustBeFiniteAndInRange) {
  const struct {
    const char* line;
    bool accepted;
  } cases[] = {
      {"wait 0.5", true},          {"wait nan", false},         {"wait inf", false},
      {"wait -1", false},          {"wait 1e400", false},       {"wait -nan", false},
      {"tap a 1.5 -2", true},      {"tap a nan 0", false},      {"tap a 0 inf", false},
      {"tap a 1e9 0", false},      {"press a 0 -infinity", false}, {"frames -3", false},
      {"soak 10 7", true},         {"soak -1 7", false},        {"soak 10 nan", false},
      {"pref-int k 2147483648", false}, {"seed -1", false},
  };
  for (const auto& c : cases) {
    std::vector<app::ScriptLine> lines;
    std::string error;
    EXPECT_EQ(app::ParseScript(std::string(c.line) + "\n", lines, error), c.accepted) << c.line << ": " << error;
    if (!c.accepted) {
      // Searching back from position 0 can match only at the start, so this is a prefix test.
      EXPECT_EQ(error.rfind("line 1: ", 0), 0u) << error;
    }
  }
}

TEST(InputLimitsTest, FilesNamedOnTheCommandLineAreReadUpToTheirLimit) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("pp-limits-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto file = [&](const char* name, size_t bytes) {
    // The unnamed stream closes at the end of this statement, so the bytes are in the file before
    // its path is returned.
    std::ofstream(dir / name, std::ios::binary) << std::string(bytes, 'x');
    return (dir / name).string();
  };
  // 1u << 20 is 1048576 bytes: a file of that size is read whole, one byte more is refused.
  // /dev/zero never ends and reports no useful size, so the limit has to hold while reading.
  const struct {
    std::string path;
    size_t limit;
    std::string error;  // empty: read whole
  } cases[] = {
      {file("empty", 0), 1u << 20, ""},
      {file("at-limit", 1u << 20), 1u << 20, ""},
      {file("over-limit", (1u << 20) + 1), 1u << 20, "is larger than 1 MB"},
      {"/dev/zero", 10u << 20, "is larger than 10 MB"},
      {dir.string(), 1u << 20, "is a folder"},
      {(dir / "missing").string(), 1u << 20, "cannot be read (No such file or directory)"},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto text = app::ReadInputFile(c.path, c.limit, error);
    EXPECT_EQ(error, c.error) << c.path;
    EXPECT_EQ(text.has_value(), c.error.empty()) << c.path;
    if (text) {
      EXPECT_EQ(text->size(), fs::file_size(c.path));
    }
  }
  fs::remove_all(dir);
}

}  // namespace
