#pragma once
#include <string>
#include <string_view>

#include "backends/native/PrivateFiles.h"

namespace backends::native {

// The analytics SDK's file on the desktop: while an AnalyticsLog lives, every analytics event
// is appended as one JSON line to `<dataDir>/analytics.jsonl` at once. A line that cannot be
// written (a full disk) is dropped whole, logged once, and later lines are tried again; the
// file keeps every line written before. Play goes on.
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
  int dropped() const { return dropped_; }

 private:
  void Append(std::string_view line);
  std::string path_;
  LineFile out_;
  bool unusable_ = false;  // the file cannot be opened at all
  bool failing_ = false;   // so a run of failed lines logs one warning
  int dropped_ = 0;
};

}  // namespace backends::native
