#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/InputFile.h"
#include "app/Options.h"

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
    app::Options o;
    EXPECT_EQ(app::ParseOptions({"--ads-delay", c.value}, o), c.accepted ? "" : delayError) << c.value;
    if (c.accepted) {
      ASSERT_TRUE(o.adsDelay.has_value());
      EXPECT_EQ(*o.adsDelay, std::stof(c.value));
    }
  }
}

TEST(InputLimitsTest, FilesNamedOnTheCommandLineAreReadUpToTheirLimit) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("pp-limits-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto file = [&](const char* name, size_t bytes) {
    std::ofstream(dir / name, std::ios::binary) << std::string(bytes, 'x');
    return (dir / name).string();
  };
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
    if (text) EXPECT_EQ(text->size(), fs::file_size(c.path));
  }
  fs::remove_all(dir);
}

}  // namespace
