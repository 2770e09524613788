#pragma once
#include <string>
#include <string_view>

#include "engine/Localization.h"

namespace KV_Utility {

// The kit's own table of texts. Its language names are device-language names: it follows the
// device, and the player's choice on the hub while that choice lasts (this run only), so a
// dialog never mixes two languages.
inline constexpr std::string_view kKitLocalizationTable = "KitLocalization";

// The table with its language brought in line with the device's (kept when the table has no
// column for it; English when nothing was chosen yet).
engine::LocalizationTable& KitLocalization();
std::string KitText(std::string_view key);

// The player chose an interface language (a name of the main table: "ChineseSimplified" ...);
// empty goes back to following the device, as at every launch.
void FollowChosenLanguage(std::string_view mainTableLanguage);
// The kit's column name for a main-table language name.
std::string KitLanguageName(std::string_view mainTableLanguage);

}  // namespace KV_Utility
