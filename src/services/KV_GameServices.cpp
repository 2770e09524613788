/*
 * Logs an achievement's progress cut to a whole percent (99.9 appears as 99) and passes the uncut
 * value to reporter if set.
 */
#include "services/KV_GameServices.h"

#include <string>

#include "engine/Log.h"

namespace KV_GameServices {

void ReportProgress(std::string_view achievementId, double percent) {
  const std::string id(achievementId);
  engine::Log::Info("(GameServices)=>ReportProgress(" + id + ", " + std::to_string(static_cast<int>(percent)) + ")");
  if (reporter) reporter(id, percent);
}

}  // namespace KV_GameServices
