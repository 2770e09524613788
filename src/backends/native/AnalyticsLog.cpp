#include "backends/native/AnalyticsLog.h"

#include <filesystem>

#include "engine/Log.h"
#include "engine/analytics/Analytics.h"

namespace backends::native {

using namespace engine;

AnalyticsLog::AnalyticsLog(const std::string& dataDir) {
  if (dataDir.empty()) return;
  path_ = (std::filesystem::path(dataDir) / kFileName).string();
  engine::analytics::Analytics::BindAppender([this](std::string_view line) { Append(line); });
}

AnalyticsLog::~AnalyticsLog() {
  if (!path_.empty()) engine::analytics::Analytics::BindAppender(nullptr);
}

void AnalyticsLog::Append(std::string_view line) {
  if (failed_) return;
  if (!out_.is_open()) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
    out_.open(path_, std::ios::binary | std::ios::app);
    if (!out_) {
      failed_ = true;
      engine::Log::Warning("Analytics log " + path_ + " cannot be written; events are dropped");
      return;
    }
  }
  out_ << line << '\n';
  out_.flush();
  if (!out_) {
    failed_ = true;
    engine::Log::Warning("Analytics log " + path_ + " write failed; further events are dropped");
  }
}

}  // namespace backends::native
