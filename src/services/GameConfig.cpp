/*
 * Holds the settings that come from JSON and applies each text all or nothing. A text is first
 * checked by a SAX pass, then parsed, then the known keys are type-checked and staged; only when
 * all of them pass do the new values reach the static fields and the Settings object behind the
 * getters. Absent keys keep their present value, so texts can be layered. LoadFromAssets reads
 * config.json and then replays the texts that were applied before it. The getters do not start a
 * load themselves, so EnsureLoaded or another load has to come first.
 */
#include "services/GameConfig.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/Assets.h"
#include "engine/Log.h"

namespace {

using Json = nlohmann::json;

// Checks the text before it becomes a value: bounds the nesting and turns the library's
// messages (which quote the text read, perhaps a secret) into short ones of our own.
class SettingsCheck : public nlohmann::json_sax<Json> {
 public:
  std::string error;

  // The value callbacks just return true, which tells the parser to go on; this pass stores
  // nothing.
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return Enter(); }
  bool key(string_t&) override { return true; }
  bool end_object() override { return Leave(); }
  bool start_array(std::size_t) override { return Enter(); }
  bool end_array() override { return Leave(); }
  bool parse_error(std::size_t offset, const std::string&, const nlohmann::detail::exception& e) override {
    // Why turns the library's message into a fixed phrase, so none of the text read gets into the
    // error.
    error = std::string(Why(e.what())) + " at offset " + std::to_string(offset);
    return false;
  }

 private:
  static constexpr int kMaxDepth = 32;
  int depth_ = 0;

  bool Enter() {
    // The 32nd open level passes and the 33rd stops the parse. Returning false does not lead to
    // parse_error, so the reason is set here.
    if (++depth_ <= kMaxDepth) return true;
    error = "nesting too deep";
    return false;
  }
  bool Leave() {
    --depth_;
    return true;
  }
  // Returns the phrase of the first rule found in the message, so the table order decides.
  // "unexpected end of input" contains "expected end of input"; with those two swapped, a text cut
  // short would be reported as having trailing characters.
  static const char* Why(std::string_view what) {
    struct Rule {
      const char* says;
      const char* why;
    };
    // The most specific first: string faults, then where the parser was.
    static constexpr Rule kRules[] = {
        {"missing closing quote", "unterminated string"},
        {"control character", "control character in a string"},
        {"surrogate", "bad surrogate pair"},
        {"'\\u'", "bad \\u escape"},
        {"after backslash", "bad escape"},
        {"UTF-8", "bad text encoding"},
        {"unexpected end of input", "unexpected end"},  // before its own tail below
        {"expected end of input", "trailing characters"},
        {"object key", "expected a key"},
        {"expected ':'", "expected ':'"},
        {"expected '}'", "expected '}'"},
        {"expected ']'", "expected ']'"},
        {"invalid number", "bad number"},
    };
    for (const Rule& r : kRules)
      if (what.find(r.says) != std::string_view::npos) return r.why;
    return "unexpected character";
  }
};

// Reads the text twice: the first pass can only refuse it, the second builds the value. The second
// does not throw either; a failure there would give a discarded value, which LoadFromJsonText
// refuses as not being an object.
std::optional<Json> ParseSettings(std::string_view text, std::string& error) {
  SettingsCheck check;
  if (!Json::sax_parse(text, &check)) {
    error = check.error;
    return std::nullopt;
  }
  return Json::parse(text, nullptr, /*allow_exceptions=*/false);
}

// ---- the settings that are not fields of GameConfig
struct Settings {
  bool isCnVersion = false;
  std::string reviewUrl, storeUrl, houseAdConfigFolder, privacyUrl, termsUrl, thirdUrl;
  std::string remoteConfigUrl, analyticsUrl;
  int32_t remoteConfigRefreshSeconds = 600;
  int32_t analyticsSessionTimeoutMinutes = 30;
  GameConfig::AdIds ids;
};
Settings& Current() {
  static Settings s;
  return s;
}
// Set by any text that was applied, config.json or not, and cleared by ResetToDefaults.
bool& Loaded() {
  static bool loaded = false;
  return loaded;
}
// Whether config.json was read (or found missing) already, and the texts applied before that,
// so an override given first still wins over the file once the file is read.
bool& AssetsTried() {
  static bool tried = false;
  return tried;
}
std::vector<std::string>& EarlyOverlays() {
  static std::vector<std::string> texts;
  return texts;
}

// One pending change; all are checked before any is applied, so a bad file changes nothing.
class Applier {
 public:
  explicit Applier(std::string& error) : error_(error) {}

  // An absent key is skipped, but a key with null counts as present and is refused as the wrong
  // type. The staged change holds a copy of the value and a reference to the target, which must
  // still exist at Commit.
  void Bool(const Json& o, std::string_view key, bool& target) {
    if (auto* j = Find(o, key)) {
      if (j->is_boolean()) Stage([&target, v = j->get<bool>()] { target = v; });
      else Wrong(key, "true or false");
    }
  }
  void Int(const Json& o, std::string_view key, int32_t& target) {
    if (auto* j = Find(o, key)) {
      const double d = j->is_number() ? j->get<double>() : 0.5;
      // The range test comes first because casting a double too large for int64 is undefined. 600
      // and 600.0 pass; 600.5 and 2147483648 are refused.
      if (j->is_number() && d >= INT32_MIN && d <= INT32_MAX && d == static_cast<double>(static_cast<int64_t>(d)))
        Stage([&target, v = static_cast<int32_t>(d)] { target = v; });
      else
        Wrong(key, "a whole number");
    }
  }
  void Text(const Json& o, std::string_view key, std::string& target) {
    if (auto* j = Find(o, key)) {
      if (j->is_string()) Stage([&target, v = j->get<std::string>()] { target = v; });
      else Wrong(key, "a text");
    }
  }
  void TextList(const Json& o, std::string_view key, std::vector<std::string>& target) {
    if (auto* j = Find(o, key)) {
      std::vector<std::string> values;
      bool ok = j->is_array();
      // One item that is not a text refuses the whole list. An empty list is valid and empties the
      // target.
      if (ok)
        for (const Json& item : *j) {
          if (!item.is_string()) ok = false;
          else values.push_back(item.get<std::string>());
        }
      if (ok) Stage([&target, v = std::move(values)] { target = v; });
      else Wrong(key, "a list of texts");
    }
  }
  const Json* Section(const Json& o, std::string_view key) {
    // Null means absent or of the wrong type. The second is already recorded by Wrong, so the
    // caller can just skip the section.
    auto* j = Find(o, key);
    if (!j) return nullptr;
    if (j->is_object()) return j;
    Wrong(key, "an object");
    return nullptr;
  }
  void Account(const Json& o, std::string_view key, GameConfig::Account& target) {
    if (auto* j = Find(o, key)) {
      // A value that is not a text becomes an empty string, matches neither name and ends in
      // Wrong. The names are compared exactly, case included.
      const std::string s = j->is_string() ? j->get<std::string>() : std::string();
      if (s == "TOLV") Stage([&target] { target = GameConfig::Account::TOLV; });
      else if (s == "PELK") Stage([&target] { target = GameConfig::Account::PELK; });
      else Wrong(key, "\"TOLV\" or \"PELK\"");
    }
  }

  bool ok() const { return ok_; }
  // Call this after ok() has returned true: good values are staged even when another key was
  // wrong.
  void Commit() {
    for (auto& fn : staged_) fn();
  }

 private:
  static const Json* Find(const Json& o, std::string_view key) {
    auto it = o.find(std::string(key));
    return it == o.end() ? nullptr : &*it;
  }
  void Stage(std::function<void()> fn) { staged_.push_back(std::move(fn)); }
  // Names the key and the expected kind only: the value may be a secret.
  void Wrong(std::string_view key, std::string_view expected) {
    // The first wrong value sets the message; later ones leave it alone.
    if (ok_) error_ = std::string("\"").append(key).append("\" must be ").append(expected);
    ok_ = false;
  }
  std::string& error_;
  std::vector<std::function<void()>> staged_;
  bool ok_ = true;
};

}  // namespace

const char* GameConfig::AccountName(Account a) {
  switch (a) {
    case Account::TOLV: return "TOLV";
    case Account::PELK: return "PELK";
  }
  return "Unknown";
}

const char* GameConfig::ChannelName(Channel c) {
  switch (c) {
    case Channel::GooglePlay: return "GooglePlay";
    case Channel::AppStoreWD: return "AppStoreWD";
    case Channel::AppStoreCN: return "AppStoreCN";
    case Channel::AppStoreTW: return "AppStoreTW";
    case Channel::TapTap: return "TapTap";
    case Channel::HYKB: return "HYKB";
    case Channel::vivo: return "vivo";
  }
  return "Unknown";
}

bool GameConfig::IsCnVersion() { return Current().isCnVersion; }
std::string GameConfig::ReviewUrl() { return Current().reviewUrl; }
std::string GameConfig::StoreUrl() { return Current().storeUrl; }
std::string GameConfig::GetDefaultIconAdConfigUrl() {
  const auto& folder = Current().houseAdConfigFolder;
  // The folder is joined as it stands, so it must end with its slash: "ads/" gives
  // "ads/IconAdConfig.txt". Without a folder the result is empty instead of a bare file name.
  return folder.empty() ? std::string() : folder + "IconAdConfig.txt";
}
std::string GameConfig::GetDefaultVideoAdConfigUrl() {
  const auto& folder = Current().houseAdConfigFolder;
  return folder.empty() ? std::string() : folder + "VideoAdConfig.txt";
}
std::string GameConfig::PrivacyUrl() { return Current().privacyUrl; }
std::string GameConfig::TermsUrl() { return Current().termsUrl; }
std::string GameConfig::ThirdUrl() { return Current().thirdUrl; }
// The reference stays good for the whole run, but a later load or reset changes what it shows;
// copy an id that must not change.
const GameConfig::AdIds& GameConfig::Ids() { return Current().ids; }
std::string GameConfig::RemoteConfigUrl() { return Current().remoteConfigUrl; }
// A refresh faster than every 10 s would only load the server.
int32_t GameConfig::RemoteConfigRefreshSeconds() { return std::max<int32_t>(10, Current().remoteConfigRefreshSeconds); }
std::string GameConfig::AnalyticsUrl() { return Current().analyticsUrl; }
int32_t GameConfig::AnalyticsSessionTimeoutMinutes() { return std::max<int32_t>(1, Current().analyticsSessionTimeoutMinutes); }

bool GameConfig::LoadFromJsonText(std::string_view text, std::string* error) {
  std::string why;
  auto root = ParseSettings(text, why);
  const Json* obj = root && root->is_object() ? &*root : nullptr;
  if (root && !obj) why = "the settings must be one JSON object";
  if (!obj) {
    if (error) *error = why;
    return false;
  }

  // The work is done on copies that start from the present values, so a key absent from the text
  // is written back unchanged. With {"IntAdRate": 90} only that rate can differ afterwards.
  Settings next = Current();
  Account account = CurAccount;
  bool debugMode = DebugMode, showReview = ShowReview, useTestId = UseTestId, recordImage = IsRecordImage,
       recordVideo = IsRecordVideo, showMyAd = ShowMyAd, showUpdate = ShowUpdate, forceUpdate = ForceUpdate;
  int32_t intRate = IntAdRate, opnRate = OpnAdRate, bnrRate = BnrAdRate, bnrType = BnrAdType;
  std::string iconUrl = IconAdConfigUrl, videoUrl = VideoAdConfigUrl, version = Version, updateTitle = UpdateTitle,
              updateTips = UpdateTips;

  Applier a(why);
  a.Account(*obj, "CurAccount", account);
  a.Bool(*obj, "DebugMode", debugMode);
  a.Bool(*obj, "ShowReview", showReview);
  a.Bool(*obj, "UseTestId", useTestId);
  a.Bool(*obj, "IsRecordImage", recordImage);
  a.Bool(*obj, "IsRecordVideo", recordVideo);
  a.Bool(*obj, "ShowMyAd", showMyAd);
  a.Text(*obj, "IconAdConfigUrl", iconUrl);
  a.Text(*obj, "VideoAdConfigUrl", videoUrl);
  a.Int(*obj, "IntAdRate", intRate);
  a.Int(*obj, "OpnAdRate", opnRate);
  a.Int(*obj, "BnrAdRate", bnrRate);
  a.Int(*obj, "BnrAdType", bnrType);
  a.Text(*obj, "Version", version);
  a.Bool(*obj, "ShowUpdate", showUpdate);
  a.Text(*obj, "UpdateTitle", updateTitle);
  a.Text(*obj, "UpdateTips", updateTips);
  a.Bool(*obj, "ForceUpdate", forceUpdate);
  a.Bool(*obj, "IsCnVersion", next.isCnVersion);
  a.Text(*obj, "remoteConfigUrl", next.remoteConfigUrl);
  a.Int(*obj, "remoteConfigRefreshSeconds", next.remoteConfigRefreshSeconds);
  a.Text(*obj, "analyticsUrl", next.analyticsUrl);
  a.Int(*obj, "analyticsSessionTimeoutMinutes", next.analyticsSessionTimeoutMinutes);
  if (auto* urls = a.Section(*obj, "urls")) {
    a.Text(*urls, "ReviewUrl", next.reviewUrl);
    a.Text(*urls, "StoreUrl", next.storeUrl);
    a.Text(*urls, "HouseAdConfigFolder", next.houseAdConfigFolder);
    a.Text(*urls, "PrivacyUrl", next.privacyUrl);
    a.Text(*urls, "TermsUrl", next.termsUrl);
    a.Text(*urls, "ThirdUrl", next.thirdUrl);
  }
  if (auto* ids = a.Section(*obj, "adIds")) {
    a.Text(*ids, "appId", next.ids.appId);
    a.Text(*ids, "appKey", next.ids.appKey);
    a.Text(*ids, "opnPlacementId", next.ids.opnPlacementId);
    a.Text(*ids, "homBnrPlacementId", next.ids.homBnrPlacementId);
    a.Text(*ids, "gamBnrPlacementId", next.ids.gamBnrPlacementId);
    a.Text(*ids, "rwdPlacementId", next.ids.rwdPlacementId);
    a.Text(*ids, "intPlacementId", next.ids.intPlacementId);
    a.TextList(*ids, "otherNetworkUnitIds", next.ids.otherNetworkUnitIds);
    a.Text(*ids, "storeClientId", next.ids.storeClientId);
  }
  if (!a.ok()) {
    if (error) *error = why;
    return false;
  }
  // Commit fills only the local copies; the lines below carry them into the shared state. A new
  // static field needs three steps: a copy of its present value, a staging call and an assignment
  // here.
  a.Commit();
  Current() = std::move(next);
  CurAccount = account;
  DebugMode = debugMode;
  ShowReview = showReview;
  UseTestId = useTestId;
  IsRecordImage = recordImage;
  IsRecordVideo = recordVideo;
  ShowMyAd = showMyAd;
  IconAdConfigUrl = std::move(iconUrl);
  VideoAdConfigUrl = std::move(videoUrl);
  IntAdRate = intRate;
  OpnAdRate = opnRate;
  BnrAdRate = bnrRate;
  BnrAdType = bnrType;
  Version = std::move(version);
  ShowUpdate = showUpdate;
  UpdateTitle = std::move(updateTitle);
  UpdateTips = std::move(updateTips);
  ForceUpdate = forceUpdate;
  Loaded() = true;
  // Kept for replay, since config.json is still to be read and could overwrite these values.
  if (!AssetsTried()) EarlyOverlays().emplace_back(text);
  return true;
}

bool GameConfig::LoadFromAssets() {
  // Set before any text is applied; otherwise LoadFromJsonText would store config.json and the
  // replayed texts as early ones again.
  AssetsTried() = true;
  const auto overlays = std::move(EarlyOverlays());
  EarlyOverlays().clear();
  bool ok = false;
  if (auto text = engine::Assets::ReadText("config.json"); !text) {
    engine::Log::Warning("GameConfig: config.json is missing; addresses and ids stay empty");
  } else if (std::string error; !LoadFromJsonText(*text, &error)) {
    engine::Log::Error("GameConfig: config.json was not applied: " + error);
  } else {
    ok = true;
  }
  // Replayed in the order they first came, so the last one wins where they share a key. The return
  // value speaks for config.json alone.
  for (const auto& overlay : overlays) LoadFromJsonText(overlay);
  return ok;
}

void GameConfig::EnsureLoaded() {
  // One try is enough: a missing or refused file is not read again on each call.
  if (!AssetsTried()) LoadFromAssets();
}

bool GameConfig::loaded() { return Loaded(); }

std::vector<std::string> GameConfig::SecretValues() {
  std::vector<std::string> out;
  // An empty secret must stay out: MaskSecrets would find it at every position and never finish.
  if (!Current().ids.appKey.empty()) out.push_back(Current().ids.appKey);
  return out;
}

std::string GameConfig::MaskSecrets(std::string_view text) {
  std::string out(text);
  for (const auto& secret : SecretValues()) {
    size_t at = 0;
    while ((at = out.find(secret, at)) != std::string::npos) {
      out.replace(at, secret.size(), "***");
      // The search continues behind the inserted stars. With the secret "k9", "a k9 b" becomes "a
      // *** b" and the search goes on at index 5.
      at += 3;
    }
  }
  return out;
}

void GameConfig::ResetToDefaults() {
  // These values repeat the initialisers in the header and have to be changed together with them.
  CurAccount = Account::TOLV;
  DebugMode = false;
  ShowReview = false;
  UseTestId = false;
  IsRecordImage = false;
  IsRecordVideo = false;
  ShowMyAd = false;
  IconAdConfigUrl.clear();
  VideoAdConfigUrl.clear();
  IntAdRate = 180;
  OpnAdRate = 300;
  BnrAdRate = 420;
  BnrAdType = 0;
  Version.clear();
  ShowUpdate = false;
  UpdateTitle.clear();
  UpdateTips.clear();
  ForceUpdate = false;
  Current() = Settings{};
  Loaded() = false;
  // With the try forgotten, the next EnsureLoaded reads config.json again.
  AssetsTried() = false;
  EarlyOverlays().clear();
}
