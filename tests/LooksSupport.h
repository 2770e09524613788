#pragma once
// What the picture tests share: the real English texts, as a player reads them, and the
// folder the pictures go to.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/AppHost.h"
#include "engine/Assets.h"
#include "engine/Localization.h"

namespace screen_test {

// Binds the shipped assets and loads their text table in English.
inline void UseEnglishTexts() {
  app::BindNativeAssets();
  if (auto csv = engine::Assets::ReadText("Localization.csv")) {
    auto& table = engine::Localization::Table("Localization");
    table.LoadCsv(*csv);
    table.SetLanguage("English");
  }
}

// $PP_SHOTS_DIR, else the test temp folder.
inline std::string ShotsDir() {
  const char* dir = std::getenv("PP_SHOTS_DIR");
  return dir ? dir : ::testing::TempDir();
}

}  // namespace screen_test
