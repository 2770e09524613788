/*
 * Checks the analytics lines from their text to the file they end up in. One test looks at the
 * escaping of a single line; the other sends events through the static Analytics while log objects
 * come and go, then reads the file back. An event is stored only when analytics has been started
 * and a log is bound at that moment.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "backends/native/AnalyticsLog.h"
#include "engine/analytics/Analytics.h"

namespace {

namespace fs = std::filesystem;
using engine::analytics::AdAction;
using engine::analytics::AdType;
using engine::analytics::Analytics;

TEST(AnalyticsTest, AnAdEventIsOneJsonLineWithItsTextEscaped) {
  EXPECT_EQ(Analytics::AdEventLine("2026-01-01T10:00:00", AdAction::RewardReceived, AdType::RewardedVideo, "top_on",
                                   "AddTipsNum"),
            R"({"time":"2026-01-01T10:00:00","category":"ad","action":"RewardReceived","adType":"RewardedVideo",)"
            R"("network":"top_on","placement":"AddTipsNum"})");
  // The placement holds a quote, a backslash, a line end and the control byte 1. Each must come
  // out escaped, since a raw line end would split the event over two lines.
  const std::string odd =
      Analytics::AdEventLine("t", AdAction::Show, AdType::Banner, "top_on", "a\"b\\c\nd\x01");
  EXPECT_NE(odd.find(R"("placement":"a\"b\\c\nd\u0001")"), std::string::npos) << odd;
  EXPECT_EQ(odd.find('\n'), std::string::npos);
}

TEST(AnalyticsTest, EventsAreAppendedToTheDataFolderOnlyOnceStarted) {
  std::string tmpl = (fs::temp_directory_path() / "pp-analytics-XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  const fs::path dir = tmpl;
  // Analytics is static, so a start made by an earlier test is undone first.
  Analytics::Reset();
  {
    backends::native::AnalyticsLog log(dir.string());
    Analytics::NewAdEvent(AdAction::Show, AdType::Banner, "top_on", "hom_bnr");  // before the start: dropped
    Analytics::Initialize();
    Analytics::NewAdEvent(AdAction::Show, AdType::Interstitial, "top_on", "int_default");
    Analytics::NewAdEvent(AdAction::Clicked, AdType::Interstitial, "top_on", "int_default");
  }
  Analytics::NewAdEvent(AdAction::Show, AdType::AppOpen, "top_on", "opn_default");  // unbound: goes nowhere
  {
    // No second Initialize is needed: the started state outlives the log object.
    backends::native::AnalyticsLog again(dir.string());  // a later launch appends
    Analytics::NewAdEvent(AdAction::Show, AdType::AppOpen, "top_on", "opn_default");
  }
  std::ifstream in(dir / backends::native::AnalyticsLog::kFileName);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  // Five events were sent; the one before the start and the one without a log are missing, which
  // leaves three in the order sent.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find(R"("action":"Show","adType":"Interstitial")"), std::string::npos);
  EXPECT_NE(lines[1].find(R"("action":"Clicked")"), std::string::npos);
  EXPECT_NE(lines[2].find(R"("placement":"opn_default")"), std::string::npos);

  // A folder that cannot be written drops the events without stopping play.
  const fs::path blocked = dir / "file-not-folder";
  // With a plain file where a parent folder is needed, the path below it cannot be created.
  std::ofstream(blocked) << "x";
  {
    backends::native::AnalyticsLog bad((blocked / "sub").string());
    Analytics::NewAdEvent(AdAction::Show, AdType::Banner, "top_on", "hom_bnr");
    Analytics::NewAdEvent(AdAction::Show, AdType::Banner, "top_on", "hom_bnr");
  }
  EXPECT_FALSE(fs::exists(blocked / "sub"));
  Analytics::Reset();
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
