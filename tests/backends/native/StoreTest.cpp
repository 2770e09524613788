#include <gtest/gtest.h>
#include <signal.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include "backends/native/SqliteStore.h"
#include "engine/DateTime.h"
#include "engine/Log.h"
#include "engine/Store.h"
#include "../../support/TempDir.h"

namespace {
namespace fs = std::filesystem;
using engine::BoolMap;
using engine::DateTime;
using engine::LogLevel;
using backends::native::SqliteDatabase;
using namespace std::string_literals;

// ---- DateTime -------------------------------------------------------------------------------

TEST(DateTimeTest, ParsesAndFormatsKnownInstants) {
  // The pairs sit on the edges of the calendar: one second before the epoch is -1, 1900 has no 29
  // February while 1600 and 2000 do, and the years 0000 and 9999 are the ends of what four digits
  // can write.
  const struct {
    const char* text;
    int64_t seconds;
  } cases[] = {
      {"1970-01-01T00:00:00", 0},
      {"1969-12-31T23:59:59", -1},
      {"2024-02-29T12:34:56", 1709210096},
      {"2000-03-01T00:00:00", 951868800},
      {"1900-03-01T00:00:00", -2203891200},
      {"1600-02-29T00:00:00", -11670998400},
      {"2100-03-01T00:00:00", 4107542400},
      {"0000-01-01T00:00:00", -62167219200},
      {"9999-12-31T23:59:59", 253402300799},
  };
  // Each pair is checked in both directions, so a parser and a formatter that share the same error
  // cannot cancel each other out.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DateTime::Parse(c.text), DateTime{c.seconds});
    EXPECT_EQ(DateTime{c.seconds}.ToString(), c.text);
  }
}

TEST(DateTimeTest, RejectsAnythingButTheExactForm) {
  // The s suffix keeps the real length of each literal: the entry ending in \0 is 20 characters
  // long, whereas a plain literal would stop at the NUL and become a valid date. Entries such as
  // the one with a leading space or a plus sign have exactly the 19 characters of a good date, so
  // a length check alone would let them through.
  for (const std::string& bad : {
           ""s, "2024-02-29"s, "2023-02-29T00:00:00"s, "1900-02-29T00:00:00"s, "2024-04-31T00:00:00"s,
           "2024-13-01T00:00:00"s, "2024-00-10T00:00:00"s, "2024-01-00T00:00:00"s, "2024-01-01T24:00:00"s,
           "2024-01-01T23:60:00"s, "2024-01-01T23:59:60"s, "2024-01-01 00:00:00"s, "2024-1-01T00:00:00"s,
           "2024-01-01T00:00:00Z"s, "2024-01-01T00:00:00.5"s, " 2024-01-01T00:00:0"s, "+024-01-01T00:00:00"s,
           "2024-01-01T0a:00:00"s, "2024/01/01T00:00:00"s, "2024-01-01T00:00:00\0"s, "２024-01-01T00:00:0"s}) {
    EXPECT_EQ(DateTime::Parse(bad), std::nullopt) << bad;
  }
}

// Walks the calendar day by day with its own leap rule, so the arithmetic is checked on every date.
TEST(DateTimeTest, EveryDayFrom1599To2401FollowsTheCalendar) {
  // Written out here rather than taken from DateTime, so the test does not check the code against
  // itself.
  auto leap = [](int y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); };
  const int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Only this first value comes from FromCivil; from here on expected moves 86400 seconds in the
  // day loop's own step, so it stays in line with the date across month and year ends.
  int64_t expected = DateTime::FromCivil(1599, 1, 1).seconds;
  for (int y = 1599; y <= 2401; ++y)
    for (int m = 1; m <= 12; ++m)
      for (int d = 1; d <= monthDays[m - 1] + (m == 2 && leap(y)); ++d, expected += 86400) {
        // 23:59:58 is 86398 seconds into the day (86400 - 2), which is the offset added to
        // expected below. A time near midnight also shows up any slip into the neighbouring day.
        const DateTime t = DateTime::FromCivil(y, m, d, 23, 59, 58);
        char text[48];
        std::snprintf(text, sizeof text, "%04d-%02d-%02dT23:59:58", y, m, d);
        // ASSERT rather than EXPECT: one wrong leap rule would shift every later date, and the
        // loop covers over 290,000 days.
        ASSERT_EQ(t.seconds, expected + 86398) << text;
        ASSERT_EQ(t.ToString(), text);
        ASSERT_EQ(DateTime::Parse(text), t);
      }
}

// Fields outside their range carry into the next larger one. Month 0 is the December before, so
// month -11 of 2024 is eleven months before that, January 2023. Likewise 24:60:60 is 24 h + 60 min
// + 60 s, which lands on the next day at 01:01:00.
TEST(DateTimeTest, FromCivilRollsOutOfRangeFields) {
  const struct {
    DateTime given, same;
  } cases[] = {
      {DateTime::FromCivil(2023, 13, 1), DateTime::FromCivil(2024, 1, 1)},
      {DateTime::FromCivil(2024, 0, 1), DateTime::FromCivil(2023, 12, 1)},
      {DateTime::FromCivil(2024, -11, 1), DateTime::FromCivil(2023, 1, 1)},
      {DateTime::FromCivil(2024, 3, 0), DateTime::FromCivil(2024, 2, 29)},
      {DateTime::FromCivil(2023, 2, 29), DateTime::FromCivil(2023, 3, 1)},
      {DateTime::FromCivil(2024, 1, 1, 0, 0, -1), DateTime::FromCivil(2023, 12, 31, 23, 59, 59)},
      {DateTime::FromCivil(2024, 1, 1, 24, 60, 60), DateTime::FromCivil(2024, 1, 2, 1, 1, 0)},
  };
  // Compared as text so that a failure prints two readable dates.
  for (const auto& c : cases) EXPECT_EQ(c.given.ToString(), c.same.ToString());
}

TEST(DateTimeTest, SystemNowIsLocalWallClock) {
  const char* oldTz = std::getenv("TZ");
  // Copied at once, because the setenv calls below may invalidate the pointer getenv returned.
  const std::string saved = oldTz ? oldTz : "";
  // POSIX zones: "XXX-5" is five hours east of UTC, "XXX+3" three hours west.
  for (const auto& [tz, offset] : {std::pair{"UTC0", 0}, std::pair{"XXX-5", 5 * 3600}, std::pair{"XXX+3", -3 * 3600}}) {
    setenv("TZ", tz, 1);
    // Makes the C library read TZ again; local time conversions could otherwise go on using the
    // previous zone.
    tzset();
    const int64_t utc = std::time(nullptr);
    // The difference is local time minus UTC, hence +18000 for the zone written XXX-5. The
    // tolerance of 5 seconds covers the clock moving on between the two readings.
    EXPECT_NEAR(static_cast<double>(DateTime::SystemNow().seconds - utc), offset, 5) << tz;
  }
  // A variable that was not set must be removed again, since an empty TZ is not the same as none.
  if (oldTz)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

// ---- helpers --------------------------------------------------------------------------------

struct TempDir : test_support::TempDir {
  TempDir() : test_support::TempDir("pp-store") {}
  fs::path Db() const { return path / SqliteDatabase::kFileName; }
};

// Collects what is logged during its lifetime. The sink holds the address of this object, so it
// must stay where it was built, and lines is declared before token so that the vector exists by
// the time the sink is registered. Declare it before a store to catch what the store logs while
// closing as well.
struct LogCapture {
  std::vector<std::pair<LogLevel, std::string>> lines;
  int token = engine::Log::AddSink([this](LogLevel l, std::string_view s) { lines.emplace_back(l, s); });
  ~LogCapture() { engine::Log::RemoveSink(token); }
  int Count(LogLevel level) const {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](auto& l) { return l.first == level; }));
  }
  // Each entry gets a line break at its end; a text whose first line break is its last character
  // is therefore a single one-line message.
  std::string Text(LogLevel level) const {
    std::string out;
    for (auto& [l, s] : lines)
      if (l == level) out += s + "\n";
    return out;
  }
};

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Overwrites bytes from position at and leaves the rest of an existing file alone. Opening with in
// and out does not truncate but fails when the file is absent; only then does the second open,
// without in, create it.
void WriteFile(const fs::path& p, std::string_view bytes, std::streamoff at = 0) {
  std::fstream out(p, std::ios::binary | std::ios::in | std::ios::out);
  if (!out) out.open(p, std::ios::binary | std::ios::out);
  out.seekp(at);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<fs::path> CorruptCopies(const fs::path& dir) {
  std::vector<fs::path> out;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().find(".corrupt-") != std::string::npos) out.push_back(e.path());
  // Directory order is unspecified. After sorting, the database copy comes first, because its name
  // is a prefix of the names ending in -shm and -wal.
  std::sort(out.begin(), out.end());
  return out;
}

// '#' in the pattern stands for one digit.
bool MatchesStamp(std::string_view text, std::string_view pattern) {
  if (text.size() != pattern.size()) return false;
  // The cast is needed because isdigit is undefined for negative values, which a plain char holds
  // for bytes above 127.
  for (size_t i = 0; i < text.size(); ++i)
    if (pattern[i] == '#' ? !std::isdigit(static_cast<unsigned char>(text[i])) : text[i] != pattern[i]) return false;
  return true;
}

// ---- the same behaviour from the memory and the SQLite stores ----------------------------------

struct MemoryBackend {
  std::unique_ptr<engine::IPrefsStore> prefs = engine::MakeMemoryPrefsStore();
  std::unique_ptr<engine::ISaveFileStore> save = engine::MakeMemorySaveFileStore();
  // There is no file to come back from, so the same objects carry on. The empty function lets the
  // typed tests call Reopen without knowing which backend they run on.
  void Reopen() {}
  void ExpectQuietLog() const {}
};

// The member order matters. The folder is made first and removed last, and the log is listening
// before the database opens and until after it has closed. The two raw pointers refer to stores
// owned by opened, and give the tests the same b.prefs-> syntax as the memory backend.
struct SqliteBackend {
  TempDir dir;
  LogCapture log;
  backends::native::OpenResult opened = SqliteDatabase::Open(dir.path.string());
  engine::IPrefsStore* prefs = opened.prefs.get();
  engine::ISaveFileStore* save = opened.saveFile.get();
  // Closes the old database before opening the new one, so whatever is read afterwards must have
  // come from the file. The old stores are gone at that point, which is why both pointers are set
  // again.
  void Reopen() {
    opened = {};
    opened = SqliteDatabase::Open(dir.path.string());
    ASSERT_TRUE(opened.persistent);
    prefs = opened.prefs.get();
    save = opened.saveFile.get();
  }
  // A failed write would be healed by the retry of the next one; the log still tells.
  void ExpectQuietLog() const {
    EXPECT_EQ(log.lines.size(), 0u) << log.Text(LogLevel::Error) << log.Text(LogLevel::Warning);
  }
};

template <typename Backend>
class StoreTest : public ::testing::Test {
 protected:
  // Runs after each typed test while the backend is still alive, so every one of them also
  // requires that the SQLite store logged nothing.
  void TearDown() override { b.ExpectQuietLog(); }
  Backend b;
};
using Backends = ::testing::Types<MemoryBackend, SqliteBackend>;
TYPED_TEST_SUITE(StoreTest, Backends);

TYPED_TEST(StoreTest, AbsentKeysGiveTheDefault) {
  auto& p = *this->b.prefs;
  auto& s = *this->b.save;
  EXPECT_EQ(p.GetInt("absent", 7), 7);
  EXPECT_EQ(p.GetString("absent", "dflt"), "dflt");
  EXPECT_FALSE(p.HasKey("absent"));
  // Comes after the lookups on purpose: asking for an absent key must not create it.
  EXPECT_TRUE(p.All().empty());
  EXPECT_EQ(s.GetInt("absent", -3), -3);
  // Asked with both defaults, because a store that simply answered false would pass with only one
  // of them.
  EXPECT_TRUE(s.GetBool("absent", true));
  EXPECT_FALSE(s.GetBool("absent", false));
  EXPECT_EQ(s.GetString("absent", "x"), "x");
  EXPECT_EQ(s.GetDateTime("absent", DateTime{42}), DateTime{42});
  EXPECT_EQ(s.GetMap("absent", BoolMap{{"d", true}}), (BoolMap{{"d", true}}));
  EXPECT_FALSE(s.HasKey("absent"));
}

// A key holds one value of one type. Writing the other type replaces the entry instead of adding a
// second one, and the old type then reads as its default. Reopening after each change checks that
// the file followed the same rule.
TYPED_TEST(StoreTest, PrefsIntAndTextReplaceEachOther) {
  auto& b = this->b;
  b.prefs->SetInt("k", 5);
  b.prefs->SetString("k", "five");
  b.Reopen();
  EXPECT_EQ(b.prefs->GetInt("k", -1), -1);
  EXPECT_EQ(b.prefs->GetString("k", "d"), "five");
  ASSERT_EQ(b.prefs->All().size(), 1u);
  EXPECT_FALSE(b.prefs->All()[0].isInt);

  b.prefs->SetInt("k", 6);
  b.Reopen();
  EXPECT_EQ(b.prefs->GetString("k", "d"), "d");
  EXPECT_EQ(b.prefs->GetInt("k", -1), 6);
  ASSERT_EQ(b.prefs->All().size(), 1u);
  EXPECT_TRUE(b.prefs->All()[0].isInt);
}

TYPED_TEST(StoreTest, PrefsListSortedAndDelete) {
  auto& b = this->b;
  // Three characters with a NUL in the middle. Code that treated keys as C strings would cut it to
  // "a" and mix it up with the separate key "a" below.
  const std::string nulKey = "a\0b"s;
  b.prefs->SetString("b", "");
  b.prefs->SetInt(nulKey, INT32_MIN);
  // A default-built view has a null data pointer and length 0; it has to be kept as the empty key.
  b.prefs->SetInt(std::string_view{}, INT32_MAX);
  b.prefs->SetString("a", "ünï✓\n");
  b.prefs->SetInt("gone", 1);
  b.prefs->DeleteKey("gone");
  // Deleting a key that does not exist is allowed and, as the quiet-log check at the end shows, is
  // not reported as an error.
  b.prefs->DeleteKey("never-there");
  b.Reopen();

  const auto all = b.prefs->All();
  // Must be ASSERT, since the lines below index four entries.
  ASSERT_EQ(all.size(), 4u);
  const std::vector<std::string> keys = {all[0].key, all[1].key, all[2].key, all[3].key};
  // Plain string order, where a prefix sorts before anything longer: the empty key, "a", "a\0b",
  // "b".
  EXPECT_EQ(keys, (std::vector<std::string>{"", "a", nulKey, "b"}));
  EXPECT_EQ(all[0].intValue, INT32_MAX);
  EXPECT_EQ(all[1].textValue, "ünï✓\n");
  EXPECT_EQ(all[2].intValue, INT32_MIN);
  EXPECT_FALSE(all[3].isInt);
  // A stored empty string is a value and must not be answered with the default.
  EXPECT_EQ(b.prefs->GetString("b", "d"), "");
  EXPECT_TRUE(b.prefs->HasKey("b"));
  EXPECT_FALSE(b.prefs->HasKey("gone"));

  b.prefs->DeleteAll();
  EXPECT_TRUE(b.prefs->All().empty());
  // Written after the clearing, so the reopened file must show both the DeleteAll and this later
  // write, in that order.
  b.prefs->SetInt("after", 2);
  b.Reopen();
  ASSERT_EQ(b.prefs->All().size(), 1u);
  EXPECT_EQ(b.prefs->GetInt("after", 0), 2);
}

TYPED_TEST(StoreTest, SaveFileValuesRoundTripByType) {
  auto& b = this->b;
  // Many of these keys imitate the stored form of a map, which is key length, colon, key, then 1
  // or 0. The key "3:x" with true would be written as 3:3:x1 and can only be read back by trusting
  // the length and not by searching for a colon. The 300-character key needs a length of three
  // digits.
  const BoolMap awkward = {{"", true},       {":", false},      {"3:x", true},         {"0", false},
                           {"01", true},     {"\0"s, true},     {"1:a0 2:bb1"s, false}, {"line\nbreak", true},
                           {"ünï✓", false}, {std::string(300, 'k'), true}};
  auto set = [&](engine::ISaveFileStore& s) {
    s.SetInt("int.min", INT32_MIN);
    s.SetInt("int.max", INT32_MAX);
    s.SetBool("bool.t", true);
    s.SetBool("bool.f", false);
    s.SetString("str.empty", "");
    s.SetString("str.nul", "a\0b"s);
    s.SetString(std::string_view{}, "empty key");  // a view with a null data pointer
    s.SetDateTime("date.leap", DateTime::FromCivil(2024, 2, 29, 23, 59, 59));
    s.SetDateTime("date.old", DateTime{-1});
    s.SetMap("map.awkward", awkward);
    s.SetMap("map.empty", {});
    s.SetInt("replaced", 9);
    s.SetString("replaced", "now text");
    s.SetBool("deleted", true);
    s.DeleteKey("deleted");
  };
  // Kept as a function so that exactly the same expectations run on the live store and again after
  // reopening. The defaults differ from the stored values; a lost entry could otherwise pass as a
  // correct one.
  auto check = [&](engine::ISaveFileStore& s) {
    EXPECT_EQ(s.GetInt("int.min", 0), INT32_MIN);
    EXPECT_EQ(s.GetInt("int.max", 0), INT32_MAX);
    EXPECT_TRUE(s.GetBool("bool.t", false));
    EXPECT_FALSE(s.GetBool("bool.f", true));
    EXPECT_EQ(s.GetString("str.empty", "d"), "");
    EXPECT_EQ(s.GetString("str.nul", "d"), "a\0b"s);
    EXPECT_EQ(s.GetString("", "d"), "empty key");
    EXPECT_EQ(s.GetDateTime("date.leap", {}), DateTime::FromCivil(2024, 2, 29, 23, 59, 59));
    EXPECT_EQ(s.GetDateTime("date.old", {}), DateTime{-1});
    EXPECT_EQ(s.GetMap("map.awkward", {}), awkward);
    EXPECT_TRUE(s.HasKey("map.empty"));
    // An empty map that was stored counts as present, so the default with its one entry must not
    // appear.
    EXPECT_EQ(s.GetMap("map.empty", {{"d", true}}), BoolMap{});
    EXPECT_EQ(s.GetString("replaced", "d"), "now text");
    EXPECT_FALSE(s.HasKey("deleted"));
    // Read as another type than written: the default, never a conversion.
    EXPECT_EQ(s.GetInt("replaced", 3), 3);
    // A stored true must not turn into the number 1.
    EXPECT_EQ(s.GetInt("bool.t", 3), 3);
    EXPECT_FALSE(s.GetBool("int.max", false));
    EXPECT_EQ(s.GetString("date.leap", "d"), "d");
    // The stored value is an empty text, which must neither count as a date nor replace the
    // default.
    EXPECT_EQ(s.GetDateTime("str.empty", DateTime{5}), DateTime{5});
    EXPECT_EQ(s.GetMap("int.min", {{"d", false}}), (BoolMap{{"d", false}}));
  };
  set(*b.save);
  check(*b.save);
  b.Reopen();
  check(*b.save);
}

// With nothing bound, the static calls work on built-in memory stores. Binding only switches where
// calls go: the 3 written at the start is hidden while another store is bound and is found again
// once that store is unbound.
TEST(PlayerPrefsTest, UnboundStoresPlayInMemoryAndBindRedirects) {
  engine::PlayerPrefs::Bind(nullptr);
  engine::SaveFile::Bind(nullptr);
  engine::PlayerPrefs::SetInt("pp.test", 3);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("pp.test"), 3);
  engine::SaveFile::Store().SetBool("pp.test", true);
  EXPECT_TRUE(engine::SaveFile::Store().GetBool("pp.test", false));

  auto prefs = engine::MakeMemoryPrefsStore();
  auto save = engine::MakeMemorySaveFileStore();
  engine::PlayerPrefs::Bind(prefs.get());
  engine::SaveFile::Bind(save.get());
  // The bound store is new and empty, so finding the key here would mean the call still went to
  // the built-in store.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("pp.test"));
  engine::PlayerPrefs::SetString("pp.test", "bound");
  EXPECT_EQ(prefs->GetString("pp.test", ""), "bound");
  EXPECT_EQ(&engine::SaveFile::Store(), save.get());

  // Unbinding has to happen before prefs and save go out of scope, or the globals would keep
  // pointing at destroyed stores.
  engine::PlayerPrefs::Bind(nullptr);
  engine::SaveFile::Bind(nullptr);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("pp.test"), 3);
  EXPECT_TRUE(engine::SaveFile::Store().GetBool("pp.test", false));
}

// ---- SQLite file handling -----------------------------------------------------------------------

TEST(SqliteStoreTest, DefaultDataDirFollowsXdg) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  // Both old values are copied before setenv can invalidate them; optional keeps "not set" apart
  // from "set to an empty text" for the restore at the end.
  const std::optional<std::string> oldXdg = xdg ? std::optional<std::string>(xdg) : std::nullopt;
  const std::optional<std::string> oldHome = home ? std::optional<std::string>(home) : std::nullopt;
  setenv("HOME", "/home/player", 1);
  setenv("XDG_DATA_HOME", "/data/xdg", 1);
  EXPECT_EQ(backends::native::DefaultDataDir(), "/data/xdg/pocket-puzzles");
  // The XDG rules tell programs to ignore a relative path here, so the result falls back to the
  // folder under HOME, the same as when the variable is not set.
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_EQ(backends::native::DefaultDataDir(), "/home/player/.local/share/pocket-puzzles");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(backends::native::DefaultDataDir(), "/home/player/.local/share/pocket-puzzles");
  for (const auto& [name, value] : {std::pair{"HOME", oldHome}, std::pair{"XDG_DATA_HOME", oldXdg}}) {
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
}

TEST(SqliteStoreTest, CreatesMissingFoldersAndReportsThePath) {
  TempDir dir;
  // Neither a nor b exists yet, so Open has to create more than one level.
  const fs::path nested = dir.path / "a" / "b";
  LogCapture log;
  auto opened = SqliteDatabase::Open(nested.string());
  EXPECT_TRUE(opened.persistent);
  EXPECT_EQ(fs::path(opened.path), nested / SqliteDatabase::kFileName);
  EXPECT_TRUE(fs::is_regular_file(opened.path));
  EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0) << log.Text(LogLevel::Error);
}

TEST(SqliteStoreTest, DamagedFileIsMovedAsideAndPlayStartsFresh) {
  // A real database whose table pages were overwritten after it was closed cleanly.
  auto damagedDatabase = [](const TempDir& dir) {
    {
      // 200 rows of 500 characters are 100,000 bytes of values, far more than the 12,288 bytes
      // overwritten below, so the damage falls inside the file instead of extending it.
      auto opened = SqliteDatabase::Open(dir.path.string());
      for (int i = 0; i < 200; ++i) opened.saveFile->SetString("row" + std::to_string(i), std::string(500, 'v'));
    }
    // Written at offset 4096, the junk covers bytes 4096 to 16383. The SQLite header at the very
    // start stays intact, so the file still looks like a database until its content is checked.
    std::string junk(3 * 4096, '\xA5');
    WriteFile(dir.Db(), junk, 4096);
  };
  const struct {
    const char* name;
    std::function<void(const TempDir&)> damage;
  } cases[] = {
      {"garbage bytes", [](const TempDir& dir) { WriteFile(dir.Db(), std::string(10000, 'G') + "not sqlite"); }},
      {"garbage with a wal file",
       [](const TempDir& dir) {
         // One character away from the real SQLite signature, which has a 3 where this has a 2.
         WriteFile(dir.Db(), "SQLite format 2\0 and then nothing useful"s);
         WriteFile(dir.path / (std::string(SqliteDatabase::kFileName) + "-wal"), std::string(5000, 'W'));
       }},
      {"overwritten pages", damagedDatabase},
      {"another program's tables",
       [](const TempDir& dir) {
         // The table has a name the store uses itself but other columns, so a check by table name
         // alone would accept it.
         sqlite3* db = nullptr;
         sqlite3_open(dir.Db().c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE prefs(name, score); INSERT INTO prefs VALUES('x', 1);", nullptr, nullptr,
                      nullptr);
         sqlite3_close(db);
       }},
      // Valid SQLite files that are not ours must not get our tables added to them.
      {"another program's database",
       [](const TempDir& dir) {
         sqlite3* db = nullptr;
         sqlite3_open(dir.Db().c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE contacts(name, phone); INSERT INTO contacts VALUES('Ann', '555');", nullptr,
                      nullptr, nullptr);
         sqlite3_close(db);
       }},
      {"our tables under another program's mark",
       [](const TempDir& dir) {
         // The temporary result is destroyed at the end of this statement, which closes the
         // database before the raw connection changes it.
         SqliteDatabase::Open(dir.path.string()).prefs->SetInt("x", 1);
         sqlite3* db = nullptr;
         sqlite3_open(dir.Db().c_str(), &db);
         // The checkpoint and the switch to DELETE journalling bring the changed mark into the
         // main file and leave no -wal behind, so the copy compared later contains everything.
         sqlite3_exec(db, "PRAGMA application_id=42; PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE",
                      nullptr, nullptr, nullptr);
         sqlite3_close(db);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    c.damage(dir);
    // Taken before Open touches anything; the copy set aside must match these bytes exactly.
    const std::string before = ReadFile(dir.Db());
    const fs::path wal = dir.path / (std::string(SqliteDatabase::kFileName) + "-wal");
    const bool hadWal = fs::exists(wal);
    const std::string walBefore = hadWal ? ReadFile(wal) : "";

    // Created after the damage was done, so lines logged while preparing the case are not counted.
    LogCapture log;
    auto opened = SqliteDatabase::Open(dir.path.string());
    ASSERT_TRUE(opened.persistent) << log.Text(LogLevel::Error);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Text(LogLevel::Error);
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    // In the overwritten database row1 used to hold 500 letters v. Getting the default shows that
    // nothing was salvaged into the new file.
    EXPECT_EQ(opened.saveFile->GetString("row1", "fresh"), "fresh");
    EXPECT_TRUE(opened.prefs->All().empty());

    // The database and whatever -wal/-shm it had, renamed together and unchanged.
    const auto copies = CorruptCopies(dir.path);
    ASSERT_FALSE(copies.empty());
    const std::string aside = copies[0].filename().string();
    // Eight digits, a hyphen and six digits follow the fixed part of the name.
    EXPECT_TRUE(MatchesStamp(aside, "pocket-puzzles.db.corrupt-########-######")) << aside;
    EXPECT_NE(log.Text(LogLevel::Warning).find(copies[0].string()), std::string::npos) << log.Text(LogLevel::Warning);
    // The first line break being the last character means the warning is one line.
    EXPECT_EQ(log.Text(LogLevel::Warning).find('\n'), log.Text(LogLevel::Warning).size() - 1);
    EXPECT_TRUE(ReadFile(copies[0]) == before);  // not EQ: a mismatch would print megabytes
    // Companion files must carry the very same stamp as the database, so that SQLite would still
    // recognise them as belonging together.
    for (size_t i = 1; i < copies.size(); ++i) {
      const std::string name = copies[i].filename().string();
      EXPECT_TRUE(name == aside + "-wal" || name == aside + "-shm") << name;
    }
    if (hadWal) {
      EXPECT_TRUE(ReadFile(copies[0].string() + "-wal") == walBefore);
    }

    // The replacement must be an ordinary working database: it keeps a value over a reopen, and
    // that second Open neither moves anything aside nor warns again.
    opened.prefs->SetInt("level", 4);
    opened = {};
    opened = SqliteDatabase::Open(dir.path.string());
    EXPECT_EQ(opened.prefs->GetInt("level", 0), 4);
    EXPECT_EQ(CorruptCopies(dir.path).size(), copies.size());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  }
}

// Rows another version or a hand edit could leave: each bad one reads as absent, the rest load.
TEST(SqliteStoreTest, UnreadableRowsAreSkippedWithOneWarning) {
  TempDir dir;
  SqliteDatabase::Open(dir.path.string()).prefs->SetInt("good", 1);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(dir.Db().c_str(), &db), SQLITE_OK);
  // 4294967296 is 2^32, too large for a 32-bit int, and 2 is no valid bool. In '3:ab1' the length
  // 3 swallows "ab1" and leaves no flag; '1:a2' has a flag that is neither 0 nor 1; ':a1' has no
  // length; '1:a11:a0' names the key a twice. The good row '1:a11:b0' splits into 1:a with flag 1
  // and 1:b with flag 0.
  const char* rows =
      "INSERT INTO prefs VALUES('p.kind', 'float', 1, NULL), ('p.range', 'int', 4294967296, NULL),"
      " ('p.null', 'text', NULL, NULL);"
      "INSERT INTO savefile VALUES('s.bool', 'bool', 2), ('s.int', 'int', 'seven'),"
      " ('s.date', 'datetime', '2023-02-29T00:00:00'), ('s.len', 'map', '3:ab1'), ('s.flag', 'map', '1:a2'),"
      " ('s.digits', 'map', ':a1'), ('s.dup', 'map', '1:a11:a0'), ('s.good', 'map', '1:a11:b0');";
  ASSERT_EQ(sqlite3_exec(db, rows, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);

  LogCapture log;
  auto opened = SqliteDatabase::Open(dir.path.string());
  ASSERT_TRUE(opened.persistent);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  // Three bad rows in prefs and seven in savefile, counted together in a single message.
  EXPECT_NE(log.Text(LogLevel::Warning).find("Ignored 10 "), std::string::npos) << log.Text(LogLevel::Warning);
  // Bad rows are not treated as a damaged file, so the database stays where it is.
  EXPECT_TRUE(CorruptCopies(dir.path).empty());
  EXPECT_EQ(opened.prefs->GetInt("good", 0), 1);
  for (const char* key : {"p.kind", "p.range", "p.null"}) EXPECT_FALSE(opened.prefs->HasKey(key)) << key;
  for (const char* key : {"s.bool", "s.int", "s.date", "s.len", "s.flag", "s.digits", "s.dup"})
    EXPECT_FALSE(opened.saveFile->HasKey(key)) << key;
  EXPECT_EQ(opened.saveFile->GetMap("s.good", {}), (BoolMap{{"a", true}, {"b", false}}));
}

TEST(SqliteStoreTest, UnusableFolderGivesMemoryStoresAndOneError) {
  const struct {
    const char* name;
    std::function<fs::path(const TempDir&)> prepare;
  } cases[] = {
      {"parent is a regular file",
       [](const TempDir& dir) {
         // A regular file cannot contain a folder, so the data folder cannot be created.
         WriteFile(dir.path / "file", "x");
         return dir.path / "file" / "pocket-puzzles";
       }},
      {"database name taken by a folder",
       [](const TempDir& dir) {
         // The folder is usable here, but a directory already sits under the database's own name.
         fs::create_directories(dir.Db() / "inside");
         return dir.path;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path dataDir = c.prepare(dir);
    LogCapture log;
    auto opened = SqliteDatabase::Open(dataDir.string());
    EXPECT_FALSE(opened.persistent);
    // An empty path goes with memory stores; there is no file to point to.
    EXPECT_EQ(opened.path, "");
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_NE(log.Text(LogLevel::Error).find(dataDir.string()), std::string::npos) << log.Text(LogLevel::Error);
    // Callers get two usable stores even after a failure, so they need no null check; the lines
    // below prove that both hold values.
    ASSERT_TRUE(opened.prefs && opened.saveFile);
    opened.prefs->SetInt("still", 1);
    opened.saveFile->SetMap("plays", {{"on", true}});
    EXPECT_EQ(opened.prefs->GetInt("still", 0), 1);
    EXPECT_EQ(opened.saveFile->GetMap("plays", {}), (BoolMap{{"on", true}}));
    // The folder in the way must not be renamed as if it were a corrupt database.
    EXPECT_TRUE(CorruptCopies(dir.path).empty());
  }
}

// Runs `body` in a child process, which ends it (kill, _exit); returns the wait status and whatever
// the child wrote to `report` (a failure description, empty when all went well).
std::pair<int, std::string> InChild(const std::function<void(int report)>& body) {
  // The child works on a copy of this process, so a gtest failure recorded there would not reach
  // the parent's results. That is why bodies speak through the pipe, the exit code or the signal
  // that ends them.
  int fds[2];
  if (pipe(fds) != 0) return {-1, "pipe failed"};
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    body(fds[1]);
    // Ends the child without running exit handlers or flushing output buffers copied from the
    // parent, which would print their content twice.
    _exit(0);
  }
  // The parent has to give up its own write end, or the read loop below would never see the end of
  // the pipe.
  close(fds[1]);
  std::string report;
  char buf[256];
  // Read to the end before waiting: a child with a long report could block on a full pipe, and a
  // parent already waiting for it would then wait forever.
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return {status, report};
}

// Fills the disk for this process: no file may grow, and the write says so instead of a
// signal. Gives back the limit that was, to make room again.
rlimit FillTheDisk() {
  // The default action of this signal kills the process. Ignored, the write fails with an error
  // that the store can handle.
  signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  // Only the soft limit drops to 0. Keeping the hard limit lets the same process raise the soft
  // one again without special rights. The limit concerns files and not pipes, so Report still
  // works.
  const rlimit full{0, limit.rlim_max};
  setrlimit(RLIMIT_FSIZE, &full);
  return limit;
}

void Report(int fd, const std::string& what) {
  const std::string line = what + "\n";
  // An empty report means success, so a report that could not be sent must show up as an exit code
  // instead.
  if (write(fd, line.data(), line.size()) < 0) _exit(3);
}

TEST(SqliteStoreTest, KillRightAfterWritesLosesNothing) {
  TempDir dir;
  auto [status, report] = InChild([&](int) {
    auto opened = SqliteDatabase::Open(dir.path.string());
    for (int i = 1; i <= 50; ++i) opened.prefs->SetInt("moves", i);
    opened.prefs->SetString("name", "Ann");
    opened.saveFile->SetMap("solved", {{"p1", true}, {"p2", false}});
    opened.saveFile->SetDateTime("last", DateTime::FromCivil(2025, 1, 2, 3, 4, 5));
    raise(SIGKILL);  // no destructors, no close
  });
  // Checks that the child died by the kill itself; had it crashed or left earlier, the writes
  // might not all have been made.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << report;
  // Still in the log, not yet copied into the main file: reopening must replay it.
  EXPECT_GT(fs::file_size(dir.path / (std::string(SqliteDatabase::kFileName) + "-wal")), 0u);

  auto opened = SqliteDatabase::Open(dir.path.string());
  EXPECT_EQ(opened.prefs->GetInt("moves", 0), 50);
  EXPECT_EQ(opened.prefs->GetString("name", ""), "Ann");
  EXPECT_EQ(opened.saveFile->GetMap("solved", {}), (BoolMap{{"p1", true}, {"p2", false}}));
  EXPECT_EQ(opened.saveFile->GetDateTime("last", {}), DateTime::FromCivil(2025, 1, 2, 3, 4, 5));
}

TEST(SqliteStoreTest, ABatchIsSavedWholeOrNotAtAll) {
  TempDir dir;
  // Killed inside the batch: none of it reaches the file; killed after it: all of it does.
  for (bool killInside : {true, false}) {
    auto [status, report] = InChild([&](int) {
      auto opened = SqliteDatabase::Open(dir.path.string());
      opened.prefs->SetInt("before", 1);
      opened.prefs->BeginBatch();
      for (int k = 0; k < 99; ++k) opened.prefs->SetInt("mine" + std::to_string(k), k);
      if (opened.prefs->GetInt("mine98", -1) != 98) _exit(4);  // reads see the batch at once
      opened.prefs->Maintain();  // a scene change inside the batch writes none of it
      opened.saveFile->BeginBatch();
      opened.saveFile->SetString("reviewed", "1.0");
      opened.saveFile->SetInt("denied", 0);
      if (!killInside) opened.prefs->EndBatch(), opened.saveFile->EndBatch();
      raise(SIGKILL);
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << report;
    auto opened = SqliteDatabase::Open(dir.path.string());
    EXPECT_EQ(opened.prefs->GetInt("before", 0), 1);
    EXPECT_EQ(opened.prefs->HasKey("mine0"), !killInside);
    EXPECT_EQ(opened.prefs->HasKey("mine98"), !killInside);
    EXPECT_EQ(opened.saveFile->HasKey("reviewed"), !killInside);
    EXPECT_EQ(opened.saveFile->HasKey("denied"), !killInside);
  }
}

// A full disk is made with a file-size limit in a child process, so the limit stays there.
TEST(SqliteStoreTest, FailedWritesStayInMemoryLogOnceAndAreRetried) {
  TempDir dir;
  auto [status, report] = InChild([&](int fd) {
    LogCapture log;
    auto opened = SqliteDatabase::Open(dir.path.string());
    // Reaches the file while there is still room. If the failed DeleteAll were forgotten later,
    // this key would come back on reopening.
    opened.prefs->SetInt("before", 1);
    const rlimit limit = FillTheDisk();

    opened.prefs->SetInt("during", 2);
    opened.prefs->SetString("before", "replaced");
    opened.saveFile->SetMap("map", {{"k", true}});
    opened.prefs->DeleteAll();
    opened.prefs->SetInt("after.clear", 3);
    if (opened.prefs->GetInt("after.clear", 0) != 3 || opened.prefs->HasKey("during"))
      Report(fd, "memory copy is wrong while failing");
    if (opened.saveFile->GetMap("map", {}) != BoolMap{{"k", true}}) Report(fd, "save-file value lost while failing");
    // Five changes have failed by now, yet only the first may be logged.
    if (log.Count(LogLevel::Error) != 1) Report(fd, "expected one error line, got:\n" + log.Text(LogLevel::Error));

    setrlimit(RLIMIT_FSIZE, &limit);
    // Room is back, so from here on the file has to receive these two values and also the changes
    // that failed before.
    opened.prefs->SetInt("recovered", 4);
    opened.saveFile->SetBool("flag", true);
    if (log.Count(LogLevel::Error) != 1) Report(fd, "error logged again after recovery");
    _exit(0);  // without closing: what reached the file must stand on its own
  });
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(report, "");

  auto opened = SqliteDatabase::Open(dir.path.string());
  std::vector<std::string> keys;
  for (const auto& e : opened.prefs->All()) keys.push_back(e.key);
  // The keys before and during must be absent, as the clearing came after them; after.clear must
  // be there, as it was written after the clearing. A retry has to respect that order.
  EXPECT_EQ(keys, (std::vector<std::string>{"after.clear", "recovered"}));
  EXPECT_EQ(opened.prefs->GetInt("after.clear", 0), 3);
  EXPECT_EQ(opened.saveFile->GetMap("map", {}), (BoolMap{{"k", true}}));
  EXPECT_TRUE(opened.saveFile->GetBool("flag", false));
}

TEST(SqliteStoreTest, WritesAfterTheFileIsDeletedFailLoudlyAndStayInMemory) {
  TempDir dir;
  auto opened = SqliteDatabase::Open(dir.path.string());
  opened.prefs->SetInt("before", 1);
  // On POSIX systems an open file stays writable after its name is removed, so writes could appear
  // to succeed while going to a file nobody can open again. The store is expected to notice and
  // report it.
  fs::remove_all(dir.path);
  LogCapture log;
  opened.prefs->SetInt("after", 2);
  opened.saveFile->SetDateTime("when", DateTime{7});
  opened.prefs->DeleteKey("before");
  // Two writes and one deletion fail, with one error line between them.
  EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.Text(LogLevel::Error);
  EXPECT_EQ(opened.prefs->GetInt("after", 0), 2);
  EXPECT_FALSE(opened.prefs->HasKey("before"));
  EXPECT_EQ(opened.saveFile->GetDateTime("when", {}), DateTime{7});
}

}  // namespace

namespace {

// Files of earlier versions carry no mark: they are ours when they hold nothing but our tables,
// and get marked; a fresh file is marked from the start.
TEST(SqliteStoreTest, OurFilesAreMarkedAndUnmarkedOnesOfOursAreKept) {
  TempDir dir;
  // Reads through a connection of its own, so the answer comes from the database and not from the
  // store's memory. Gives -1 when no row comes back.
  auto pragma = [&](const char* name) {
    sqlite3* db = nullptr;
    sqlite3_open(dir.Db().c_str(), &db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, (std::string("PRAGMA ") + name).c_str(), -1, &st, nullptr);
    const int v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return v;
  };
  SqliteDatabase::Open(dir.path.string()).prefs->SetInt("coins", 7);
  EXPECT_EQ(pragma("application_id"), SqliteDatabase::kApplicationId);
  EXPECT_EQ(pragma("user_version"), SqliteDatabase::kUserVersion);
  {
    sqlite3* db = nullptr;
    sqlite3_open(dir.Db().c_str(), &db);
    // 0 is what SQLite reports for both values in a file where they were never set, so this turns
    // the file into an unmarked one.
    sqlite3_exec(db, "PRAGMA application_id=0; PRAGMA user_version=0", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  LogCapture log;
  auto opened = SqliteDatabase::Open(dir.path.string());
  EXPECT_EQ(opened.prefs->GetInt("coins", 0), 7);
  EXPECT_TRUE(CorruptCopies(dir.path).empty());
  // Accepting and marking such a file is routine and must not log anything.
  EXPECT_TRUE(log.lines.empty()) << log.Text(LogLevel::Warning);
  opened = {};
  EXPECT_EQ(pragma("application_id"), SqliteDatabase::kApplicationId);
}

// The player may read the folder but not write it (a root test run reads as "nobody").
std::pair<int, std::string> AsReader(const TempDir& dir, const std::function<void(int report)>& body) {
  // Permission bits do not stop root, so a root run keeps the files readable for others and lets
  // the child become another user. A normal user only has to lose the write bits.
  const bool root = geteuid() == 0;
  std::vector<fs::path> files{dir.path};
  for (auto& e : fs::directory_iterator(dir.path)) files.push_back(e.path());
  for (const fs::path& f : files)
    fs::permissions(f, fs::is_directory(f) ? (root ? fs::perms(0755) : fs::perms(0555)) : (root ? fs::perms(0644) : fs::perms(0444)));
  auto result = InChild([&](int fd) {
    // The group goes first: once the user id is given up, the process no longer has the right to
    // change its group.
    if (root && (setgid(65534) != 0 || setuid(65534) != 0)) Report(fd, "cannot drop to nobody");
    body(fd);
  });
  // Deleting the entries needs write permission on the folder, so the owner gets it back for the
  // clean-up.
  fs::permissions(dir.path, fs::perms(0700));
  return result;
}

TEST(SqliteStoreTest, AFolderThatCannotBeWrittenStillGivesItsProgressOnceReadOnly) {
  TempDir dir;
  // The last writes still in the -wal, as a killed run leaves them.
  auto [killed, why] = InChild([&](int) {
    auto opened = SqliteDatabase::Open(dir.path.string());
    opened.prefs->SetInt("PassPrivacy", 1);
    opened.prefs->SetInt("coins", 120);
    opened.saveFile->SetMap("solved", {{"p1", true}});
    raise(SIGKILL);
  });
  ASSERT_TRUE(WIFSIGNALED(killed)) << why;
  // The main file's bytes and the size of the log are noted here to show later that a read-only
  // session left both alone.
  const std::string before = ReadFile(dir.Db());
  const auto walSize = fs::file_size(dir.path / (std::string(SqliteDatabase::kFileName) + "-wal"));

  auto [status, report] = AsReader(dir, [&](int fd) {
    // The notices are shared by the whole process and the child inherits them by fork, so old ones
    // are cleared first.
    engine::StoreNotices::Reset();
    LogCapture log;
    auto opened = SqliteDatabase::Open(dir.path.string());
    if (!opened.readOnly || opened.persistent) Report(fd, "not opened read-only");
    if (opened.prefs->GetInt("PassPrivacy", 0) != 1 || opened.prefs->GetInt("coins", 0) != 120)
      Report(fd, "progress not read");
    if (opened.saveFile->GetMap("solved", {}) != BoolMap{{"p1", true}}) Report(fd, "save file not read");
    opened.prefs->SetInt("coins", 80);
    opened.saveFile->SetBool("new", true);
    if (opened.prefs->GetInt("coins", 0) != 80 || !opened.saveFile->GetBool("new", false))
      Report(fd, "changes not kept in memory");
    // Closing happens while the log is still captured: the unsaved changes must not add an error
    // to the one warning from opening.
    opened = {};
    if (log.Count(LogLevel::Warning) != 1 || log.Count(LogLevel::Error) != 0 ||
        log.Text(LogLevel::Warning).find("changes this session will not be kept") == std::string::npos)
      Report(fd, "expected one warning, got:\n" + log.Text(LogLevel::Warning) + log.Text(LogLevel::Error));
    // The first Take hands out the notice, the second must come back empty.
    if (engine::StoreNotices::Take() != engine::StoreNotice::ChangesNotKept || engine::StoreNotices::Take())
      Report(fd, "the player is not told once");
  });
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(report, "");
  EXPECT_TRUE(ReadFile(dir.Db()) == before);
  EXPECT_EQ(fs::file_size(dir.path / (std::string(SqliteDatabase::kFileName) + "-wal")), walSize);
  auto opened = SqliteDatabase::Open(dir.path.string());
  // 120 is the value from the killed run. The 80 set during the read-only session lived in memory
  // only.
  EXPECT_EQ(opened.prefs->GetInt("coins", 0), 120);
  EXPECT_FALSE(opened.saveFile->HasKey("new"));
}

// A database file the player may only read, in a folder of theirs: the progress shows, read-only.
// As root the check runs as "nobody", who then owns the folder (root could write the file).
TEST(SqliteStoreTest, AFileThatCannotBeWrittenInAWritableFolderGivesItsProgressReadOnly) {
  TempDir dir;
  {
    auto opened = SqliteDatabase::Open(dir.path.string());
    opened.prefs->SetInt("moneyCount", 345);
    opened.saveFile->SetMap("solved", {{"p1", true}});
  }
  const bool root = geteuid() == 0;
  const uid_t nobody = 65534;
  if (root) {
    ASSERT_EQ(chown(dir.path.c_str(), nobody, nobody), 0);
    for (auto& e : fs::directory_iterator(dir.path)) ASSERT_EQ(chown(e.path().c_str(), nobody, nobody), 0);
  }
  fs::permissions(dir.Db(), fs::perms(0400));
  auto [status, report] = InChild([&](int fd) {
    if (root && (setgid(nobody) != 0 || setuid(nobody) != 0)) Report(fd, "cannot become nobody");
    engine::StoreNotices::Reset();
    auto opened = SqliteDatabase::Open(dir.path.string());
    if (!opened.readOnly || opened.persistent) Report(fd, "not opened read-only");
    if (opened.prefs->GetInt("moneyCount", 0) != 345) Report(fd, "progress not shown");
    if (opened.saveFile->GetMap("solved", {}) != BoolMap{{"p1", true}}) Report(fd, "save file not shown");
    if (engine::StoreNotices::Take() != engine::StoreNotice::ChangesNotKept) Report(fd, "the player is not told");
  });
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(report, "");
  EXPECT_EQ(fs::status(dir.Db()).permissions(), fs::perms(0400)) << "the player's file is left as it is";
}

// The value of one prefs key as the file holds it, read by a connection of its own.
std::optional<int> IntInFile(const fs::path& db, const char* key) {
  sqlite3* h = nullptr;
  std::optional<int> out;
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "SELECT int_value FROM prefs WHERE key = ?1", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
    if (sqlite3_step(st) == SQLITE_ROW) out = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
  }
  sqlite3_close(h);
  return out;
}

// A disk that is full at launch: what the file holds is shown and played with, the player is
// told once, and the changes reach the file once there is room again, later in the same run.
// The disk is a tiny tmpfs where this machine lets a test mount one (in a mount namespace of
// its own), and always a file-size limit of 0 bytes. The run before ended cleanly (no -shm is
// left, and making one needs room) or was killed (its -wal and -shm stay).
TEST(SqliteStoreTest, ADiskFullAtLaunchShowsTheProgressAndSavesOnceThereIsRoom) {
  enum class Full { TinyTmpfs, FileSizeLimit };
  const struct {
    const char* name;
    Full how;
    bool killedBefore;
  } cases[] = {
      {"tiny tmpfs, clean exit before", Full::TinyTmpfs, false},
      {"tiny tmpfs, killed before", Full::TinyTmpfs, true},
      {"file size limit, clean exit before", Full::FileSizeLimit, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Full how = c.how;
    TempDir dir;
    const fs::path filler = dir.path / "filler";
    auto [status, report] = InChild([&](int fd) {
      if (how == Full::TinyTmpfs &&
          (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
           mount("tmpfs", dir.path.c_str(), "tmpfs", 0, "size=256k,mode=0700") != 0)) {
        Report(fd, "no tmpfs");
        _exit(0);
      }
      auto [ended, why] = InChild([&](int) {
        auto opened = SqliteDatabase::Open(dir.path.string());
        opened.prefs->SetInt("PassPrivacy", 1);
        opened.prefs->SetInt("moneyCount", 345);
        opened.saveFile->SetMap("solved", {{"p1", true}});
        if (c.killedBefore) raise(SIGKILL);
      });
      if (WIFSIGNALED(ended) != c.killedBefore) Report(fd, "setup failed: " + why);
      rlimit limit{};
      if (how == Full::TinyTmpfs) {
        std::ofstream fill(filler, std::ios::binary);
        const std::string block(4096, 'x');
        while (fill.write(block.data(), static_cast<std::streamsize>(block.size())) && fill.flush()) {
        }
      } else {
        limit = FillTheDisk();
      }
      engine::StoreNotices::Reset();
      LogCapture log;
      auto opened = SqliteDatabase::Open(dir.path.string());
      if (!opened.persistent || opened.readOnly) Report(fd, "not opened as the data folder");
      if (opened.prefs->GetInt("PassPrivacy", 0) != 1 || opened.prefs->GetInt("moneyCount", 0) != 345)
        Report(fd, "stored progress not shown");
      if (opened.saveFile->GetMap("solved", {}) != BoolMap{{"p1", true}}) Report(fd, "save file not shown");
      opened.prefs->SetInt("moneyCount", 445);
      opened.saveFile->SetBool("reviewed", true);
      if (opened.prefs->GetInt("moneyCount", 0) != 445) Report(fd, "a change is not kept in memory");
      if (engine::StoreNotices::Take() != engine::StoreNotice::SaveFailing || engine::StoreNotices::Take())
        Report(fd, "the player is not told once");
      if (log.Count(LogLevel::Error) != 1) Report(fd, "expected one error line, got:\n" + log.Text(LogLevel::Error));
      if (c.killedBefore && !fs::exists(dir.path / (std::string(SqliteDatabase::kFileName) + "-shm")))
        Report(fd, "the killed run left no -shm");

      if (how == Full::TinyTmpfs)
        fs::remove(filler);
      else
        setrlimit(RLIMIT_FSIZE, &limit);
      opened.prefs->Maintain();  // a scene change
      if (IntInFile(dir.Db(), "moneyCount") != 445) Report(fd, "not written once there was room");
      opened.prefs->SetInt("moneyCount", 545);
      if (IntInFile(dir.Db(), "moneyCount") != 545) Report(fd, "a later change is not written at once");
      raise(SIGKILL);  // what is in the file must stand without a clean exit
    });
    if (report == "no tmpfs\n") {
      std::printf("[ NOTE     ] no tmpfs can be mounted here; the file size limit stands for the full disk\n");
      continue;
    }
    ASSERT_TRUE(WIFSIGNALED(status)) << status << "\n" << report;
    EXPECT_EQ(report, "");
    if (how == Full::TinyTmpfs) continue;  // the tmpfs went with the child's mount namespace
    auto opened = SqliteDatabase::Open(dir.path.string());
    EXPECT_EQ(opened.prefs->GetInt("moneyCount", 0), 545);
    EXPECT_TRUE(opened.saveFile->GetBool("reviewed", false));
    EXPECT_EQ(opened.saveFile->GetMap("solved", {}), (BoolMap{{"p1", true}}));
  }
}

// A full disk through the whole run: the exit's last try fails too and says what is lost; with
// space back by the exit, the last try saves everything.
TEST(SqliteStoreTest, ExitTriesOnceMoreAndNamesWhatCouldNotBeWritten) {
  for (bool spaceAtExit : {false, true}) {
    SCOPED_TRACE(spaceAtExit ? "space at exit" : "full at exit");
    TempDir dir;
    auto [status, report] = InChild([&](int fd) {
      engine::StoreNotices::Reset();
      LogCapture log;
      auto opened = SqliteDatabase::Open(dir.path.string());
      // Saved while there is room, so that its deletion below is a change the file has not seen
      // yet.
      opened.prefs->SetInt("kept", 1);
      const rlimit limit = FillTheDisk();
      opened.prefs->SetInt("coins", 5);
      opened.prefs->DeleteKey("kept");
      opened.saveFile->SetString("board", "abc");
      if (engine::StoreNotices::Take() != engine::StoreNotice::SaveFailing) Report(fd, "no notice for the player");
      if (spaceAtExit) setrlimit(RLIMIT_FSIZE, &limit);
      // Destroying the stores triggers the last attempt to write. With the limit still in place it
      // fails and has to list the lost keys; with the limit lifted it must save them.
      opened = {};
      const std::string errors = log.Text(LogLevel::Error);
      // Keys are listed per store, and a deletion that was not saved is marked as such.
      const bool named = errors.find("not saved from the preferences: coins, kept (deleted)") != std::string::npos &&
                         errors.find("not saved from the save file: board") != std::string::npos;
      // The names must appear exactly when there is no space, so the two flags have to differ;
      // being equal is the failure in both rounds.
      if (named == spaceAtExit) Report(fd, "exit log wrong:\n" + errors);
      _exit(0);
    });
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(report, "");
    auto opened = SqliteDatabase::Open(dir.path.string());
    EXPECT_EQ(opened.prefs->GetInt("coins", 0), spaceAtExit ? 5 : 0);
    // When the deletion was lost, the key written before the disk filled up is still in the file.
    EXPECT_EQ(opened.prefs->HasKey("kept"), !spaceAtExit);
    EXPECT_EQ(opened.saveFile->GetString("board", ""), spaceAtExit ? "abc" : "");
  }
}

}  // namespace
