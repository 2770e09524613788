#pragma once
#include <fstream>
#include <string>
#include <string_view>

namespace backends::native {

// The analytics SDK's file on the desktop: while an AnalyticsLog lives, every analytics event
// is appended as one JSON line to `<dataDir>/analytics.jsonl` and flushed at once. A folder
// that cannot be written is logged once and the events are dropped; play goes on.
class AnalyticsLog {
 public:
  static constexpr std::string_view kFileName = "analytics.jsonl";

  // Binds the analytics appender; an empty dataDir binds nothing.
  explicit AnalyticsLog(const std::string& dataDir);
  // Unbinds the appender.
  ~AnalyticsLog();
  AnalyticsLog(const AnalyticsLog&) = delete;
  AnalyticsLog& operator=(const AnalyticsLog&) = delete;

  const std::string& path() const { return path_; }

 private:
  void Append(std::string_view line);
  std::string path_;
  std::ofstream out_;
  bool failed_ = false;
};

}  // namespace backends::native
