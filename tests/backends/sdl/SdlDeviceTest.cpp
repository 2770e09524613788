/*
 * Checks what the desktop device tells the game and does for it: which language to start in, which
 * addresses may go to a browser, and what gets logged. Parsing rules run through tables of cases,
 * while language choice and browser launching work on the real process environment. The launch
 * test puts its own xdg-open script first on PATH and reads back the file that script writes. Log
 * lines are captured by a temporary sink that refers to a local vector, so it has to be removed
 * before that vector goes away.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "backends/sdl/Device.h"
#include "engine/Log.h"
#include "engine/World.h"

using namespace backends::sdl;

// For Chinese the region or script picks the name: zh_SG gives Simplified, zh_HK and zh-Hant-TW
// give Traditional, and bare zh gives plain Chinese. C, POSIX, an empty string and an unknown code
// fall back to English.
TEST(DesktopDevice, LocaleToLanguageName) {
  struct Case {
    const char* locale;
    const char* name;
  } cases[] = {
      {"pt_BR.UTF-8", "Portuguese"}, {"zh_CN.UTF-8", "Chinese (Simplified)"}, {"zh_SG", "Chinese (Simplified)"},
      {"zh_TW", "Chinese (Traditional)"}, {"zh_HK.UTF-8", "Chinese (Traditional)"}, {"zh-Hant-TW", "Chinese (Traditional)"},
      {"zh", "Chinese"}, {"fa_IR", "Persian"}, {"uz_UZ@cyrillic", "Uzbek"}, {"de_DE.UTF-8", "German"},
      {"en_US.UTF-8", "English"}, {"ar_EG", "Arabic"}, {"th_TH", "Thai"}, {"ja_JP.UTF-8", "Japanese"},
      {"ko_KR", "Korean"}, {"ru_RU", "Russian"}, {"uk_UA", "Ukrainian"}, {"vi_VN", "Vietnamese"},
      {"id_ID", "Indonesian"}, {"tr_TR", "Turkish"}, {"es_MX", "Spanish"}, {"fr_CA", "French"},
      {"it_IT", "Italian"}, {"C", "English"}, {"POSIX", "English"}, {"", "English"}, {"xx_YY", "English"},
  };
  for (const auto& c : cases) EXPECT_EQ(LanguageFromLocale(c.locale), c.name) << c.locale;
}

// The first variable with a value wins, in the order of the columns. An empty one counts as unset,
// so the second row gives German, and of the list fr_FR:en the first entry decides.
TEST(DesktopDevice, LanguageVariablesInOrder) {
  struct Env {
    const char *language, *lcAll, *lcMessages, *lang, *expected;
  } cases[] = {
      {"fr_FR:en", "de_DE", "es_ES", "it_IT", "French"},
      {"", "de_DE", "es_ES", "it_IT", "German"},
      {nullptr, nullptr, "es_ES", "it_IT", "Spanish"},
      {nullptr, nullptr, nullptr, "zh_TW.UTF-8", "Chinese (Traditional)"},
      {nullptr, nullptr, nullptr, nullptr, "English"},
  };
  auto set = [](const char* var, const char* v) { v ? setenv(var, v, 1) : unsetenv(var); };
  for (const auto& c : cases) {
    set("LANGUAGE", c.language);
    set("LC_ALL", c.lcAll);
    set("LC_MESSAGES", c.lcMessages);
    set("LANG", c.lang);
    DesktopDevice d;
    EXPECT_EQ(d.Language(), c.expected);
  }
  // The last row left all four variables unset, which means English, so Korean can only come from
  // SetLanguage.
  DesktopDevice d;
  d.SetLanguage("Korean");
  EXPECT_EQ(d.Language(), "Korean");
}

// An address must start with http or https in either case, have something after the slashes, and
// contain no space or line break.
TEST(DesktopDevice, OnlyWebAddressesAreOpened) {
  struct Case {
    const char* url;
    bool ok;
  } cases[] = {
      {"https://example.com/app", true}, {"http://example.com", true}, {"HTTPS://Example.com", true},
      {"https://", false}, {"file:///etc/passwd", false}, {"javascript:alert(1)", false},
      {"market://details?id=x", false}, {"https://a.com/ b", false}, {"https://a.com/\nx", false},
      {"-https://a.com", false}, {"", false}, {"ftp://a.com", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsOpenableUrl(c.url), c.ok) << c.url;
}

TEST(DesktopDevice, OfflineFlagQuitAndIdentity) {
  engine::World w;
  DesktopDevice d(&w);
  d.SetOffline(true);
  EXPECT_EQ(d.GetReachability(), engine::Reachability::NotReachable);
  EXPECT_EQ(d.PackageId(), "com.pocketpuzzles.app");
  EXPECT_EQ(d.AppVersion(), PP_VERSION);
  d.OpenURL("file:///etc/passwd");  // refused with a log line, nothing runs
  d.Quit();
  EXPECT_TRUE(w.quitRequested);
}

TEST(DesktopHaptics, LogsEachKind) {
  std::vector<std::string> lines;
  int sink = engine::Log::AddSink([&](engine::LogLevel, std::string_view l) { lines.emplace_back(l); });
  DesktopHaptics h;
  h.Trigger(engine::HapticKind::HeavyImpact);
  h.Trigger(engine::HapticKind::Selection);
  engine::Log::RemoveSink(sink);
  EXPECT_EQ(h.count(), 2);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string("(Haptics) ") + engine::HapticName(engine::HapticKind::HeavyImpact));
}

namespace {

// PATH for one scope.
struct PathScope {
  // Member initializers run before the constructor body, so this reads PATH before it is replaced.
  std::string old = std::getenv("PATH") ? std::getenv("PATH") : "";
  explicit PathScope(const std::string& path) { setenv("PATH", path.c_str(), 1); }
  ~PathScope() { setenv("PATH", old.c_str(), 1); }
};

std::vector<std::string> LinesLogged(const std::function<void()>& act) {
  std::vector<std::string> lines;
  int sink = engine::Log::AddSink([&](engine::LogLevel, std::string_view l) { lines.emplace_back(l); });
  act();
  engine::Log::RemoveSink(sink);
  return lines;
}

}  // namespace

TEST(DesktopDevice, AddressesReachTheBrowserLauncherOrSayWhyNot) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("pp-open-" + std::to_string(::getpid()));
  // The wait below takes the existence of opened.txt as its signal, so a leftover from an earlier
  // process with the same id must go.
  fs::remove_all(dir);
  fs::create_directories(dir / "bin");
  fs::path got = dir / "opened.txt";
  {
    // The inner block closes the stream, so the script is fully written before it is run.
    std::ofstream launcher(dir / "bin" / "xdg-open");
    launcher << "#!/bin/sh\nprintf '%s' \"$1\" > '" << got.string() << "'\n";
  }
  fs::permissions(dir / "bin" / "xdg-open", fs::perms::owner_all);
  backends::sdl::DesktopDevice d(nullptr);
  {
    PathScope path((dir / "bin").string() + ":/usr/bin:/bin");
    auto lines = LinesLogged([&] { d.OpenURL("https://example.org/privacy?a=1&b=2"); });
    // The launcher runs as a separate process, so its file is polled for, up to 200 times 10 ms,
    // or about two seconds.
    for (int i = 0; i < 200 && !fs::exists(got); ++i) usleep(10'000);
    std::ifstream in(got);
    std::string url;
    std::getline(in, url);
    EXPECT_EQ(url, "https://example.org/privacy?a=1&b=2");  // one argument, no shell in between
    EXPECT_NE(std::find(lines.begin(), lines.end(), "(Device) opening https://example.org/privacy?a=1&b=2"), lines.end());
  }
  {
    // This directory is never created, so the search for xdg-open finds nothing.
    PathScope path((dir / "empty").string());
    auto lines = LinesLogged([&] { d.OpenURL("https://example.org/"); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "(Device) no browser could be started for https://example.org/: xdg-open is not installed (Debian: xdg-utils)");
  }
  fs::remove_all(dir);
}
