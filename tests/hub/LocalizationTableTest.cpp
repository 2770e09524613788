#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/AppHost.h"
#include "core/Tolv.h"
#include "engine/Assets.h"
#include "engine/Localization.h"
#include "ui/KitLocalization.h"

namespace {

namespace fs = std::filesystem;

// A problem is reported with EXPECT and a table is returned all the same, because the ASSERT
// macros work only in functions returning void. Callers then fail on their own checks.
engine::LocalizationTable LoadFile(const char* file) {
  app::BindNativeAssets();
  engine::LocalizationTable table;
  auto text = engine::Assets::ReadText(file);
  EXPECT_TRUE(text.has_value()) << file;
  if (text) {
    EXPECT_TRUE(table.LoadCsv(*text)) << file;
  }
  return table;
}

// Every string literal in the game's sources that matches the pattern's first group.
std::set<std::string> LiteralsInSources(const std::regex& pattern) {
  std::set<std::string> found;
  // The sources are looked for in "src" next to the assets folder, so PP_ASSETS_DIR must not end
  // in a slash: parent_path would then give the assets folder itself.
  const fs::path src = fs::path(PP_ASSETS_DIR).parent_path() / "src";
  for (const char* layer : {"core", "ui", "services", "hub", "games"}) {
    // A missing layer is skipped without an error, so a wrong root yields an empty set. The caller
    // has to check that enough was found.
    if (!fs::is_directory(src / layer)) continue;
    for (auto& entry : fs::recursive_directory_iterator(src / layer)) {
      const auto ext = entry.path().extension();
      if (ext != ".cpp" && ext != ".h") continue;
      std::ifstream in(entry.path());
      std::stringstream ss;
      ss << in.rdbuf();
      const std::string text = ss.str();
      // The iterator refers into the text, which therefore needs a name and must outlive the loop.
      // Comments are scanned like code.
      for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) found.insert((*it)[1]);
    }
  }
  return found;
}

TEST(LocalizationTableTest, TheGameTableHasOneColumnPerLanguageInEnumOrder) {
  const auto table = LoadFile("Localization.csv");
  ASSERT_EQ(table.languages().size(), 18u);
  for (size_t i = 0; i < 18; ++i)
    EXPECT_EQ(table.languages()[i], TolvSDK::MyLanguage::LanguageName(TolvSDK::MyLanguage::AllLanguages()[i]));
}

// No cell is left to the English fallback: every language has its own text.
TEST(LocalizationTableTest, EveryRowIsTranslatedIntoEveryLanguage) {
  app::BindNativeAssets();
  for (const char* file : {"Localization.csv", "KitLocalization.csv"}) {
    const auto rows = engine::ParseCsv(engine::Assets::ReadText(file).value_or(""));
    // A table with only its header row would pass the loops below without a single check.
    ASSERT_GT(rows.size(), 1u) << file;
    const size_t columns = rows[0].size();
    // Row 0 holds the language names and column 0 the keys, so both loops start at 1.
    for (size_t r = 1; r < rows.size(); ++r) {
      ASSERT_EQ(rows[r].size(), columns) << file << " row " << r;
      for (size_t c = 1; c < columns; ++c) EXPECT_FALSE(rows[r][c].empty()) << file << ": " << rows[r][0] << " / " << rows[0][c];
    }
  }
}

TEST(LocalizationTableTest, EveryKeyTheCodeLooksUpIsInTheTable) {
  const auto table = LoadFile("Localization.csv");
  // Keys of the game's table are "Area.Name" literals ("Game.Win", "Home.Settings" ...).
  const auto used = LiteralsInSources(std::regex(R"re("([A-Z][A-Za-z0-9]*\.[A-Z0-9][A-Za-z0-9_]*)")re"));
  ASSERT_GT(used.size(), 20u) << "the source scan found too little: is the source tree there?";
  // These keys are required by name, whether or not the scan finds them as literals.
  for (const char* key : {"Game.Win", "Game.Next", "Game.GameOver", "Game.Replay", "Game.Step", "Game.Level",
                          "Game.Classic", "Game.Challenge", "Game.Continue", "Game.NeedHelp", "Game.Good", "Game.Nice",
                          "Game.Beautiful", "Game.Wahoo", "Game.Cool", "Game.NO1"})
    EXPECT_TRUE(table.HasKey(key)) << key;
  // Any literal of this shape counts as a key, whatever it is used for. A file name such as
  // "Localization.csv" does not match, since the part after the dot must start with a capital or a
  // digit.
  for (const auto& key : used) EXPECT_TRUE(table.HasKey(key)) << key << " is used in the code but missing from Localization.csv";
}

TEST(LocalizationTableTest, TheKitTableHasTheKitKeysInTheDeviceLanguages) {
  // The columns of this table carry device language names, such as "Chinese (Simplified)", and not
  // the enum names of the game's table.
  const auto table = LoadFile("KitLocalization.csv");
  for (const char* language : {"English", "Chinese", "Chinese (Simplified)", "Chinese (Traditional)", "Japanese", "Russian",
                               "Portuguese", "Arabic", "Thai", "German"})
    EXPECT_TRUE(table.HasLanguage(language)) << language;
  std::set<std::string> keys{"OfflineTitle", "VideoNotReady", "NotEnoughCoin", "NotEnoughDiamond"};
  for (const auto& k : LiteralsInSources(std::regex(R"re(KitText\("([A-Za-z0-9_]+)"\))re"))) keys.insert(k);
  for (const auto& k : LiteralsInSources(std::regex(R"re(KitLocalization\(\)\.(?:Get|HasKey)\("([A-Za-z0-9_]+)")re")))
    keys.insert(k);
  for (const auto& key : keys) {
    ASSERT_TRUE(table.HasKey(key)) << key;
    // A result equal to the key counts as a missing text, as the player would see the bare key.
    for (const auto& language : table.languages()) EXPECT_NE(table.Get(key, language), key) << key << " / " << language;
  }
}

TEST(LocalizationTableTest, AMissingTranslationFallsBackToEnglish) {
  engine::LocalizationTable table;
  // The German cell of Home.Sound is empty, while Home.Yes has its own text, so one row falls back
  // and the other does not.
  ASSERT_TRUE(table.LoadCsv("Key,English,German\nHome.Sound,Sound,\nHome.Yes,Yes,Ja\n"));
  ASSERT_TRUE(table.SetLanguage("German"));
  EXPECT_EQ(table.Get("Home.Sound"), "Sound");
  EXPECT_EQ(table.Get("Home.Yes"), "Ja");
}

TEST(LocalizationTableTest, ChineseTablesUseTheirOwnScripts) {
  const auto table = LoadFile("Localization.csv");
  // Spot checks that the two Chinese columns are not swapped.
  EXPECT_EQ(table.Get("Home.Settings", "ChineseSimplified"), "设置");
  EXPECT_EQ(table.Get("Home.Settings", "ChineseTraditional"), "設定");
  EXPECT_EQ(table.Get("Home.Language", "ChineseTraditional"), "語言");
}

TEST(LocalizationTableTest, APlaceholderTakesTheNumberWhereTheTextPutsIt) {
  struct Case {
    const char* pattern;
    const char* value;
    const char* expected;
  };
  for (const Case& c : {Case{"Steps {0}", "22", "Steps 22"}, Case{"\u7B2C{0}\u5173", "1", "\u7B2C1\u5173"},
                        Case{"%{0}", "5", "%5"}, Case{"{0}{0}", "7", "77"}, Case{"no mark", "3", "no mark"},
                        Case{"{1} {0", "3", "{1} {0"}, Case{"", "3", ""}})
    EXPECT_EQ(engine::FillPlaceholder(c.pattern, c.value), c.expected) << c.pattern;
}

TEST(LocalizationTableTest, NumbersAreWrittenInTheGivenDigits) {
  struct Case {
    long long n;
    const char* digits;
    const char* expected;
  };
  const char* persian = "\u06F0\u06F1\u06F2\u06F3\u06F4\u06F5\u06F6\u06F7\u06F8\u06F9";
  for (const Case& c : {Case{1907, persian, "\u06F1\u06F9\u06F0\u06F7"}, Case{-5, persian, "-\u06F5"},
                        Case{0, "0123456789", "0"}, Case{42, "", "42"}, Case{42, "abc", "42"},
                        Case{42, "\xFF" "123456789", "42"}})  // not ten well-formed characters: Latin digits
    EXPECT_EQ(engine::WriteDigits(c.n, c.digits), c.expected) << c.n << " " << c.digits;
}

// Texts that carry a number: every language keeps the placeholder (once), and English reads
// exactly as the screens always wrote it.
TEST(LocalizationTableTest, CountedTextsPlaceTheirNumberInEveryLanguage) {
  const auto table = LoadFile("Localization.csv");
  struct Case {
    const char* key;
    const char* englishWith7;
  };
  for (const Case& c : {Case{"Game.StepCount", "Steps 7"}, Case{"Game.LevelCount", "Level 7"},
                        Case{"Riddle.LevelBadge", "LV\n7"}, Case{"Loading.Percent", "7 %"}}) {
    ASSERT_TRUE(table.HasKey(c.key)) << c.key;
    EXPECT_EQ(engine::FillPlaceholder(table.Get(c.key, "English"), "7"), c.englishWith7) << c.key;
    for (const auto& language : table.languages()) {
      const std::string text = table.Get(c.key, language);
      const size_t at = text.find("{0}");
      EXPECT_TRUE(at != std::string::npos && text.find("{0}", at + 1) == std::string::npos) << c.key << " / " << language;
    }
  }
  // A digits row other than the Latin one must be ten well-formed characters, or it is ignored.
  for (const auto& language : table.languages()) {
    const std::string digits = table.Get("Number.Digits", language);
    if (digits != "0123456789") {
      EXPECT_NE(engine::WriteDigits(9876543210LL, digits), "9876543210") << language;
    }
  }
}

}  // namespace
