/*
 * Sets up the long-lived start-up object, picks the interface language and runs the timed splash.
 * On awake the language part loads the game's table, maps the device's language to a supported one
 * and makes that the table's current language. Tolv registers a single instance, and the copies
 * that come later remove themselves and leave the chosen language alone. The splash runs
 * separately: a routine advances its timer, and the age-tips buttons decide whether a full bar may
 * hide it.
 */
#include "core/Tolv.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/Assets.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "ui/KitLocalization.h"
#include "ui/MySound.h"

namespace TolvSDK {

namespace {

using L = MyLanguage::Languages;

// LanguageName indexes this by enum value, so the order must follow Languages exactly. Inserting a
// name in the middle would shift every language after it.
constexpr std::array<const char*, MyLanguage::kLanguageCount> kNames{
    "English",    "Russian",   "Spanish",  "Turkish", "Arabic",     "French",
    "Indonesian", "Ukrainian", "Vietnamese", "Thai",  "Portuguese", "Japanese",
    "Korean",     "ChineseSimplified", "ChineseTraditional", "Persian", "Uzbek", "German"};

// Runs parallel to kNames: FromName finds a position there and returns the value at the same
// position here.
constexpr std::array<L, MyLanguage::kLanguageCount> kAll{
    L::English,    L::Russian,   L::Spanish,    L::Turkish, L::Arabic,     L::French,
    L::Indonesian, L::Ukrainian, L::Vietnamese, L::Thai,    L::Portuguese, L::Japanese,
    L::Korean,     L::ChineseSimplified, L::ChineseTraditional, L::Persian, L::Uzbek, L::German};

struct DeviceEntry {
  std::string_view device;  // lower case
  L value;
};

// The device languages that start in their own language. Everything else starts in English.
constexpr std::array<DeviceEntry, 13> kDeviceNames{{
    {"arabic", L::Arabic},         {"french", L::French},   {"german", L::German},
    {"indonesian", L::Indonesian}, {"japanese", L::Japanese}, {"korean", L::Korean},
    {"portuguese", L::Portuguese}, {"russian", L::Russian}, {"spanish", L::Spanish},
    {"thai", L::Thai},             {"turkish", L::Turkish}, {"ukrainian", L::Ukrainian},
    {"vietnamese", L::Vietnamese},
}};

// The same languages as locale codes ("pt-BR", "de_DE.UTF-8"), which some platforms report.
constexpr std::array<DeviceEntry, 13> kDeviceCodes{{
    {"ar", L::Arabic}, {"fr", L::French}, {"de", L::German}, {"id", L::Indonesian}, {"ja", L::Japanese},
    {"ko", L::Korean}, {"pt", L::Portuguese}, {"ru", L::Russian}, {"es", L::Spanish}, {"th", L::Thai},
    {"tr", L::Turkish}, {"uk", L::Ukrainian}, {"vi", L::Vietnamese},
}};

// Spaces and tabs are dropped as well, so "Chinese (Simplified)" becomes "chinese(simplified)" and
// spacing no longer affects the comparisons. The cast to unsigned char is needed because
// std::tolower is undefined for negative values, which bytes above 127 can give.
std::string Lower(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != ' ' && c != '\t') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// None means Chinese with no recognised script, which is different from NotChinese: the first ends
// the device lookup in English, the second lets it go on.
enum class ChineseScript { NotChinese, None, Simplified, Traditional };

// "Chinese (Simplified)", "ChineseSimplified", "zh-Hans", "zh-CN" and their traditional twins.
ChineseScript ChineseOf(const std::string& s) {
  // Expects text already passed through Lower. A code must be "zh" alone or be followed by a
  // separator, so a longer word that merely begins with those letters does not count.
  const bool named = s.rfind("chinese", 0) == 0;
  const bool coded = s == "zh" || s.rfind("zh-", 0) == 0 || s.rfind("zh_", 0) == 0;
  if (!named && !coded) return ChineseScript::NotChinese;
  // Skips the 7 letters of "chinese" or the 2 of "zh", so the script is sought only in what
  // follows. "zh-tw" leaves "-tw", which gives Traditional; a bare "zh" leaves nothing and gives
  // None.
  const std::string rest = s.substr(named ? 7 : 2);
  if (rest.find("simplified") != std::string::npos || rest.find("hans") != std::string::npos ||
      rest.find("cn") != std::string::npos || rest.find("sg") != std::string::npos)
    return ChineseScript::Simplified;
  if (rest.find("traditional") != std::string::npos || rest.find("hant") != std::string::npos ||
      rest.find("tw") != std::string::npos || rest.find("hk") != std::string::npos ||
      rest.find("mo") != std::string::npos)
    return ChineseScript::Traditional;
  return ChineseScript::None;
}

}  // namespace

// ---------------------------------------------------------------- MyLanguage

const std::array<L, MyLanguage::kLanguageCount>& MyLanguage::AllLanguages() { return kAll; }

const char* MyLanguage::LanguageName(Languages language) {
  // A negative value turns into a huge index, so the one comparison catches values out of range on
  // both sides.
  const auto i = static_cast<size_t>(language);
  return i < kNames.size() ? kNames[i] : "English";
}

// Needs the exact spelling in kNames, case included; unlike the device lookup it reports an
// unknown name instead of falling back to English.
std::optional<L> MyLanguage::FromName(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (name == kNames[i]) return kAll[i];
  return std::nullopt;
}

// Tries Chinese first, then full names, then two-letter codes, and ends in English.
L MyLanguage::FromDeviceLanguage(std::string_view deviceLanguage) {
  const std::string s = Lower(deviceLanguage);
  switch (ChineseOf(s)) {
    case ChineseScript::Simplified: return L::ChineseSimplified;
    case ChineseScript::Traditional: return L::ChineseTraditional;
    case ChineseScript::None: return L::English;
    case ChineseScript::NotChinese: break;
  }
  // A regional variant counts as its language: "Portuguese (Brazil)", "Brazilian Portuguese".
  for (const auto& e : kDeviceNames)
    if (s == e.device || s.rfind(std::string(e.device) + "(", 0) == 0) return e.value;
  if (s.ends_with("portuguese")) return L::Portuguese;
  // Cuts at the first separator: "de_DE.UTF-8" arrives as "de_de.utf-8" and gives "de". Without a
  // separator the search returns npos, which std::min turns into the whole length, so "fr" stays
  // "fr".
  const std::string code = s.substr(0, std::min(s.find_first_of("-_."), s.size()));
  if (code.size() == 2)
    for (const auto& e : kDeviceCodes)
      if (code == e.device) return e.value;
  return L::English;
}

bool MyLanguage::IsChineseDevice(std::string_view deviceLanguage) {
  return ChineseOf(Lower(deviceLanguage)) != ChineseScript::NotChinese;
}

std::string MyLanguage::DeviceLanguage(engine::World& world) {
  engine::IDevice* device = world.platform.device;
  return device ? device->Language() : std::string("English");
}

// curLanguage changes even when the table has no such column; that case only logs a warning, and
// the two can then differ.
void MyLanguage::SetLanguage(Languages language) {
  curLanguage = language;
  auto& table = engine::Localization::Table(kTableName);
  if (!table.SetLanguage(LanguageName(language)))
    engine::Log::Warning(std::string("The table has no column for ") + LanguageName(language));
}

void MyLanguage::ChooseDefaultLanguage() {
  // The table must be loaded before SetLanguage, which looks for the language among its columns.
  LoadLocalizationTable(kTableName, "Localization.csv");
  KV_Utility::FollowChosenLanguage("");  // a launch follows the device again
  SetLanguage(FromDeviceLanguage(DeviceLanguage(world())));
}

void MyLanguage::Awake() {
  // A later copy of the start-up object is on its way out: it must not undo the player's choice.
  if (auto* owner = node()->GetComponent<Tolv>(); owner && Tolv::Instance && Tolv::Instance != owner) return;
  // The two components may awake in either order. If Tolv awoke before this part was on the node,
  // its own lookup found nothing and the link is made here.
  if (auto* owner = node()->GetComponent<Tolv>(); owner && !owner->myLanguage) owner->myLanguage = this;
  ChooseDefaultLanguage();
}

// ---------------------------------------------------------------- Tolv

Tolv::~Tolv() {
  if (Instance == this) Instance = nullptr;
}

// Only the first instance survives scene changes; a duplicate leaves before it changes the frame
// rate or the registration.
void Tolv::Awake() {
  if (Instance && Instance != this) {
    node()->Destroy();
    return;
  }
  Instance = this;
  node()->DontDestroyOnLoad();
  world().SetTargetFrameRate(60);
  myLanguage = node()->GetComponent<MyLanguage>();
}

// ---------------------------------------------------------------- tables

bool LoadLocalizationTable(std::string_view tableName, std::string_view fileName) {
  auto& table = engine::Localization::Table(tableName);
  // Returning here also keeps the table's current language, so a repeated call does not disturb a
  // choice made earlier.
  if (!table.languages().empty()) return true;
  auto text = engine::Assets::ReadText(fileName);
  if (!text) {
    engine::Log::Error("Missing localization file " + std::string(fileName));
    return false;
  }
  std::string error, warning;
  if (!table.LoadCsv(*text, &error, &warning)) {
    engine::Log::Error("Localization file " + std::string(fileName) + " not loaded: " + error);
    return false;
  }
  // A warning does not fail the load: the table is in use and the call still returns true.
  if (!warning.empty()) engine::Log::Warning("Localization file " + std::string(fileName) + ", " + warning);
  return true;
}

void LoadLocalizationTables() {
  LoadLocalizationTable(MyLanguage::kTableName, "Localization.csv");
  LoadLocalizationTable(KV_Utility::kKitLocalizationTable, "KitLocalization.csv");
}

// ---------------------------------------------------------------- MyLoading

void MyLoading::Awake() {
  if (ageTipsBtn) ageTipsBtn->onClick.Subscribe([this] { OnClickAgeTipsBtn(); });
  if (closeAgeTipsBtn) closeAgeTipsBtn->onClick.Subscribe([this] { OnClickCloseAgeTipsBtn(); });
}

// Each activation starts the splash over with an empty bar and a closed panel. loadingTime is set
// to 2 here too, so a value assigned before enabling is overwritten.
void MyLoading::OnEnable() {
  if (ageTipsPanel) ageTipsPanel->SetActive(false);
  shouldEnterGame = true;
  if (slider) slider->SetValue(0);
  loadingTime = 2;
  timer = 0;
  StartCoroutine(Fill());
}

// Adds a fixed 0.02 s per wait, whatever time really passed; at 1.0 of 2 s the bar stands at 0.5.
// While the age-tips panel is open the loop keeps running, so the bar can fill behind it, but the
// splash stays until shouldEnterGame is true again.
engine::Routine MyLoading::Fill() {
  constexpr double kStep = 0.02;
  for (;;) {
    co_await engine::Wait(kStep);
    timer += kStep;
    if (slider) slider->SetValue(static_cast<float>(std::clamp(timer / loadingTime, 0.0, 1.0)));
    if (full() && shouldEnterGame) {
      EnterGame();
      co_return;
    }
  }
}

void MyLoading::OnClickAgeTipsBtn() {
  MySound::PlayBtnSound();
  if (ageTipsPanel) ageTipsPanel->SetActive(true);
  shouldEnterGame = false;
}

void MyLoading::OnClickCloseAgeTipsBtn() {
  MySound::PlayBtnSound();
  if (ageTipsPanel) ageTipsPanel->SetActive(false);
  shouldEnterGame = true;
  // If the bar filled while the panel was open, the splash hides right away instead of at the next
  // step of Fill.
  if (full()) EnterGame();
}

// A hair of slack so that 100 steps of 0.02 s fill a 2 s bar despite rounding.
bool MyLoading::full() const { return loadingTime <= 0 || timer / loadingTime >= 1 - 1e-9; }

// Hides the splash without loading a scene; activating the node again runs OnEnable and a new
// countdown.
void MyLoading::EnterGame() { node()->SetActive(false); }

}  // namespace TolvSDK
