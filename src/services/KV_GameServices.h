#pragma once
#include <functional>
#include <string>
#include <string_view>

// The platform's game services: achievement progress reported by id, fire and forget. No
// backend of this build has such a service; the report is logged and handed to `reporter`
// when one is set (tests, a future platform backend).
namespace KV_GameServices {

// The three Wood 2048 achievements (1024, 2048, 4096), 18-character ids of the game services.
inline std::string achievement1024Id = "CgkIw2048Ach1024AA";
inline std::string achievement2048Id = "CgkIw2048Ach2048AA";
inline std::string achievement4096Id = "CgkIw2048Ach4096AA";

inline std::function<void(const std::string& id, double percent)> reporter;

void ReportProgress(std::string_view achievementId, double percent);

}  // namespace KV_GameServices
