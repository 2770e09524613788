#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Routine.h"

namespace engine {
class World;
}

// Sends the analytics log (one JSON event a line, appended by the analytics SDK) to the
// analytics server in batches. What has been acknowledged with a 2xx is remembered as a byte
// offset in its own file, written only after the answer. The range of the batch on its way is
// written before it leaves: until it is acknowledged every try sends exactly that range again
// under the same Idempotency-Key (after a crash too), so a server that took it but whose answer
// was lost drops the copy; events logged meanwhile wait for the next batch. Nothing leaves the
// log file.
class AnalyticsUpload {
 public:
  static constexpr std::string_view kLogFile = "analytics.jsonl";
  static constexpr std::string_view kSentFile = "analytics.sent";
  static constexpr std::string_view kPendingFile = "analytics.pending";  // "offset end" on its way
  static constexpr int kMaxBatch = 100;
  static constexpr double kIntervalSeconds = 30;

  explicit AnalyticsUpload(std::string url);
  ~AnalyticsUpload();

  // At once, then every kIntervalSeconds of real time: one batch if any is waiting.
  engine::Routine Run(engine::World& world);
  // One batch now unless one is on its way; false when nothing was sent.
  bool TryUpload(engine::World& world);
  bool busy() const { return *busy_; }

  // The batch after `offset` in `log`: up to kMaxBatch complete lines; `end` is the offset
  // after them (equal to `offset` when no complete line waits).
  static std::string_view NextBatch(std::string_view log, uint64_t offset, uint64_t& end);

 private:
  std::string url_;
  std::shared_ptr<bool> busy_ = std::make_shared<bool>(false);
};
