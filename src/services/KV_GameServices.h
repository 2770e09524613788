#pragma once
#include <functional>
#include <string>
#include <string_view>

// The platform's game services: achievement progress reported by id, fire and forget. No
// backend of this build has such a service; the report is logged and handed to `reporter`
// when one is set (tests, a future platform backend).
namespace KV_GameServices {

inline std::function<void(const std::string& id, double percent)> reporter;

void ReportProgress(std::string_view achievementId, double percent);

}  // namespace KV_GameServices
