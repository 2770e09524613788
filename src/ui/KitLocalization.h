#pragma once
#include <string>
#include <string_view>

#include "engine/Localization.h"

namespace KV_Utility {

// The kit's own table of texts. Its language names are device-language names and the game
// never sets it: it follows the device.
inline constexpr std::string_view kKitLocalizationTable = "KitLocalization";

// The table with its language brought in line with the device's (kept when the table has no
// column for it; English when nothing was chosen yet).
engine::LocalizationTable& KitLocalization();
std::string KitText(std::string_view key);

}  // namespace KV_Utility
