#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Localization.h"
#include "engine/Presentation.h"
#include "engine/Routine.h"

namespace TolvSDK {

// The interface language: chosen from the device language when the start-up object is
// created, switched by the hub's language buttons, never stored.
class MyLanguage : public engine::Component {
 public:
  // The value's name is the language's column name in the table "Localization".
  enum class Languages : int32_t {
    English = 0,
    Russian = 1,
    Spanish = 2,
    Turkish = 3,
    Arabic = 4,
    French = 5,
    Indonesian = 6,
    Ukrainian = 7,
    Vietnamese = 8,
    Thai = 9,
    Portuguese = 10,
    Japanese = 11,
    Korean = 12,
    ChineseSimplified = 13,
    ChineseTraditional = 14,
    Persian = 15,
    Uzbek = 16,
    German = 17,
  };
  static constexpr int kLanguageCount = 18;
  static constexpr std::string_view kTableName = engine::Localization::kGameTable;

  static const std::array<Languages, kLanguageCount>& AllLanguages();
  static const char* LanguageName(Languages language);
  static std::optional<Languages> FromName(std::string_view name);
  // The start-up choice for a device language; English for any language it does not list
  // (Persian and Uzbek included, and Chinese without a script).
  static Languages FromDeviceLanguage(std::string_view deviceLanguage);
  // Chinese in any script, or without one.
  static bool IsChineseDevice(std::string_view deviceLanguage);
  // The language the world's platform reports; "English" when there is no device.
  static std::string DeviceLanguage(engine::World& world);

  Languages curLanguage = Languages::English;

  // Sets curLanguage and the table's current language; the table tells its listeners.
  void SetLanguage(Languages language);
  void ChooseDefaultLanguage();

 protected:
  void Awake() override;
};

// The long-lived start-up object; it holds the language part.
class Tolv : public engine::Component {
 public:
  static inline Tolv* Instance = nullptr;
  MyLanguage* myLanguage = nullptr;

  ~Tolv() override;

 protected:
  void Awake() override;
};

// Reads assets/<fileName> into the named table. A table that already has languages is kept
// (the files are read once per process). False when the file is missing or has no header.
bool LoadLocalizationTable(std::string_view tableName, std::string_view fileName);
// The game's table and the kit's table.
void LoadLocalizationTables();

// A timed splash overlay: its bar fills in `loadingTime` seconds, then it hides itself unless
// the age-tips panel holds it.
class MyLoading : public engine::Component {
 public:
  engine::Node* ageTipsPanel = nullptr;
  engine::Button* ageTipsBtn = nullptr;
  engine::Button* closeAgeTipsBtn = nullptr;
  engine::Slider* slider = nullptr;
  float loadingTime = 2;
  bool shouldEnterGame = true;
  double timer = 0;

  void OnClickAgeTipsBtn();
  void OnClickCloseAgeTipsBtn();
  void EnterGame();
  bool full() const;

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  engine::Routine Fill();
};

}  // namespace TolvSDK
