/*
 * Hooks itself into the analytics module as its line appender and passes each line to a LineFile
 * that is opened on first use. A failed open is final, while a failed write is tried again with
 * the next line.
 */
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
  // The bound lambda holds this, so it must go before the object does.
  if (!path_.empty()) engine::analytics::Analytics::BindAppender(nullptr);
}

void AnalyticsLog::Append(std::string_view line) {
  if (unusable_) return;
  std::string error;
  if (!out_.is_open()) {
    std::string folderError;
    if (!MakePrivateFolder(std::filesystem::path(path_).parent_path().string(), folderError) ||
        !out_.Open(path_, LineFile::Mode::Append, error)) {
      unusable_ = true;
      // folderError wins when the folder failed, since Open was then not reached and error is
      // empty.
      engine::Log::Warning("Analytics log " + path_ + " cannot be written (" +
                           (folderError.empty() ? error : folderError) + "); events are dropped");
      return;
    }
  }
  if (out_.Append(line, error)) {
    if (failing_) engine::Log::Info("Analytics log " + path_ + " is written again");
    failing_ = false;
    return;
  }
  ++dropped_;
  if (!failing_) engine::Log::Warning("Analytics log " + path_ + " write failed (" + error + "); the event is dropped");
  failing_ = true;
}

}  // namespace backends::native
