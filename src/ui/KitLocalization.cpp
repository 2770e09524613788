#include "ui/KitLocalization.h"

#include "engine/World.h"

namespace KV_Utility {

engine::LocalizationTable& KitLocalization() {
  engine::LocalizationTable& table = engine::Localization::Table(kKitLocalizationTable);
  engine::World* world = engine::World::Current();
  engine::IDevice* device = world ? world->platform.device : nullptr;
  const std::string language = device ? device->Language() : std::string("English");
  if (table.currentLanguage() != language && !table.SetLanguage(language) && table.currentLanguage().empty())
    table.SetLanguage(table.fallbackLanguage);
  return table;
}

std::string KitText(std::string_view key) { return KitLocalization().Get(key); }

}  // namespace KV_Utility
