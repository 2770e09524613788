/*
 * Keeps the kit's table on the right language by checking it at each lookup. FollowChosenLanguage
 * only stores a name; the next KitLocalization or KitText call applies it.
 */
#include "ui/KitLocalization.h"

#include "engine/World.h"

namespace KV_Utility {

namespace {
std::string& Chosen() {
  static std::string chosen;
  return chosen;
}
}  // namespace

std::string KitLanguageName(std::string_view mainTableLanguage) {
  if (mainTableLanguage == "ChineseSimplified") return "Chinese (Simplified)";
  if (mainTableLanguage == "ChineseTraditional") return "Chinese (Traditional)";
  return std::string(mainTableLanguage);
}

void FollowChosenLanguage(std::string_view mainTableLanguage) {
  Chosen() = mainTableLanguage.empty() ? std::string() : KitLanguageName(mainTableLanguage);
}

engine::LocalizationTable& KitLocalization() {
  engine::LocalizationTable& table = engine::Localization::Table(kKitLocalizationTable);
  engine::World* world = engine::World::Current();
  engine::IDevice* device = world ? world->platform.device : nullptr;
  // The player's choice wins, then the device's language, then English when there is no device.
  const std::string language =
      !Chosen().empty() ? Chosen() : device ? device->Language() : std::string("English");
  // When the table refuses the language it keeps its current one; the fallback is set only if it
  // has none yet.
  if (table.currentLanguage() != language && !table.SetLanguage(language) && table.currentLanguage().empty())
    table.SetLanguage(table.fallbackLanguage);
  return table;
}

std::string KitText(std::string_view key) { return KitLocalization().Get(key); }

}  // namespace KV_Utility
