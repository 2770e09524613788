#include "services/GameConfig.h"

#include <cstdlib>
#include <map>
#include <optional>
#include <variant>

#include "engine/Assets.h"
#include "engine/Log.h"

namespace {

// A small JSON reader: enough for the settings file (objects, arrays, strings, numbers,
// booleans, null). Keeps the settings code free of a library the web build would need too.
struct Json;
using JsonObject = std::map<std::string, Json, std::less<>>;
using JsonArray = std::vector<Json>;
struct Json {
  std::variant<std::nullptr_t, bool, double, std::string, JsonArray, JsonObject> v;
};

class JsonParser {
 public:
  explicit JsonParser(std::string_view text) : s_(text) {}

  std::optional<Json> Parse(std::string& error) {
    auto value = Value();
    Skip();
    if (value && pos_ != s_.size()) Fail("trailing characters");
    if (failed_) {
      error = error_ + " at offset " + std::to_string(pos_);
      return std::nullopt;
    }
    return value;
  }

 private:
  static constexpr int kMaxDepth = 32;

  void Fail(const char* why) {
    if (!failed_) error_ = why;
    failed_ = true;
  }
  void Skip() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r')) ++pos_;
  }
  bool Eat(char c) {
    Skip();
    if (pos_ < s_.size() && s_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  bool Word(std::string_view w) {
    if (s_.substr(pos_, w.size()) != w) return false;
    pos_ += w.size();
    return true;
  }

  std::optional<Json> Value() {
    if (failed_) return std::nullopt;
    if (++depth_ > kMaxDepth) {
      Fail("nesting too deep");
      return std::nullopt;
    }
    Skip();
    std::optional<Json> out;
    if (pos_ >= s_.size()) {
      Fail("unexpected end");
    } else if (s_[pos_] == '{') {
      out = Object();
    } else if (s_[pos_] == '[') {
      out = Array();
    } else if (s_[pos_] == '"') {
      if (auto str = String()) out = Json{std::move(*str)};
    } else if (Word("true")) {
      out = Json{true};
    } else if (Word("false")) {
      out = Json{false};
    } else if (Word("null")) {
      out = Json{nullptr};
    } else {
      out = Number();
    }
    --depth_;
    return failed_ ? std::nullopt : out;
  }

  std::optional<Json> Object() {
    ++pos_;  // '{'
    JsonObject obj;
    if (Eat('}')) return Json{std::move(obj)};
    do {
      Skip();
      if (pos_ >= s_.size() || s_[pos_] != '"') {
        Fail("expected a key");
        return std::nullopt;
      }
      auto key = String();
      if (!key) return std::nullopt;
      if (!Eat(':')) {
        Fail("expected ':'");
        return std::nullopt;
      }
      auto value = Value();
      if (!value) return std::nullopt;
      obj.insert_or_assign(std::move(*key), std::move(*value));
    } while (Eat(','));
    if (!Eat('}')) {
      Fail("expected '}'");
      return std::nullopt;
    }
    return Json{std::move(obj)};
  }

  std::optional<Json> Array() {
    ++pos_;  // '['
    JsonArray arr;
    if (Eat(']')) return Json{std::move(arr)};
    do {
      auto value = Value();
      if (!value) return std::nullopt;
      arr.push_back(std::move(*value));
    } while (Eat(','));
    if (!Eat(']')) {
      Fail("expected ']'");
      return std::nullopt;
    }
    return Json{std::move(arr)};
  }

  static void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  std::optional<uint32_t> Hex4() {
    if (pos_ + 4 > s_.size()) return std::nullopt;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = s_[pos_++];
      v <<= 4;
      if (c >= '0' && c <= '9') v |= static_cast<uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f') v |= static_cast<uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') v |= static_cast<uint32_t>(c - 'A' + 10);
      else return std::nullopt;
    }
    return v;
  }

  std::optional<std::string> String() {
    ++pos_;  // '"'
    std::string out;
    while (pos_ < s_.size()) {
      const char c = s_[pos_++];
      if (c == '"') return out;
      if (static_cast<unsigned char>(c) < 0x20) {
        Fail("control character in a string");
        return std::nullopt;
      }
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos_ >= s_.size()) break;
      const char e = s_[pos_++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          auto cp = Hex4();
          if (!cp) {
            Fail("bad \\u escape");
            return std::nullopt;
          }
          if (*cp >= 0xD800 && *cp < 0xDC00) {
            std::optional<uint32_t> low;
            if (Word("\\u")) low = Hex4();
            if (!low || *low < 0xDC00 || *low >= 0xE000) {
              Fail("bad surrogate pair");
              return std::nullopt;
            }
            *cp = 0x10000 + ((*cp - 0xD800) << 10) + (*low - 0xDC00);
          } else if (*cp >= 0xDC00 && *cp < 0xE000) {
            Fail("bad surrogate pair");
            return std::nullopt;
          }
          AppendUtf8(out, *cp);
          break;
        }
        default:
          Fail("bad escape");
          return std::nullopt;
      }
    }
    Fail("unterminated string");
    return std::nullopt;
  }

  std::optional<Json> Number() {
    const size_t start = pos_;
    if (pos_ < s_.size() && s_[pos_] == '-') ++pos_;
    while (pos_ < s_.size() && std::string_view("0123456789.eE+-").find(s_[pos_]) != std::string_view::npos) ++pos_;
    const std::string text(s_.substr(start, pos_ - start));
    if (text.empty() || text == "-") {
      Fail("unexpected character");
      return std::nullopt;
    }
    char* end = nullptr;
    const double d = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) {
      Fail("bad number");
      return std::nullopt;
    }
    return Json{d};
  }

  std::string_view s_;
  size_t pos_ = 0;
  int depth_ = 0;
  bool failed_ = false;
  std::string error_;
};

// ---- the settings that are not fields of GameConfig
struct Settings {
  bool isCnVersion = false;
  std::string reviewUrl, storeUrl, houseAdConfigFolder, privacyUrl, termsUrl, thirdUrl;
  GameConfig::AdIds ids;
};
Settings& Current() {
  static Settings s;
  return s;
}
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

  void Bool(const JsonObject& o, std::string_view key, bool& target) {
    if (auto* j = Find(o, key)) {
      if (auto* b = std::get_if<bool>(&j->v)) Stage([&target, v = *b] { target = v; });
      else Wrong(key, "true or false");
    }
  }
  void Int(const JsonObject& o, std::string_view key, int32_t& target) {
    if (auto* j = Find(o, key)) {
      auto* d = std::get_if<double>(&j->v);
      if (d && *d == static_cast<double>(static_cast<int64_t>(*d)) && *d >= INT32_MIN && *d <= INT32_MAX)
        Stage([&target, v = static_cast<int32_t>(*d)] { target = v; });
      else
        Wrong(key, "a whole number");
    }
  }
  void Text(const JsonObject& o, std::string_view key, std::string& target) {
    if (auto* j = Find(o, key)) {
      if (auto* s = std::get_if<std::string>(&j->v)) Stage([&target, v = *s] { target = v; });
      else Wrong(key, "a text");
    }
  }
  void TextList(const JsonObject& o, std::string_view key, std::vector<std::string>& target) {
    if (auto* j = Find(o, key)) {
      auto* arr = std::get_if<JsonArray>(&j->v);
      std::vector<std::string> values;
      bool ok = arr != nullptr;
      if (arr)
        for (auto& item : *arr) {
          auto* s = std::get_if<std::string>(&item.v);
          if (!s) ok = false;
          else values.push_back(*s);
        }
      if (ok) Stage([&target, v = std::move(values)] { target = v; });
      else Wrong(key, "a list of texts");
    }
  }
  const JsonObject* Section(const JsonObject& o, std::string_view key) {
    auto* j = Find(o, key);
    if (!j) return nullptr;
    if (auto* obj = std::get_if<JsonObject>(&j->v)) return obj;
    Wrong(key, "an object");
    return nullptr;
  }
  void Account(const JsonObject& o, std::string_view key, GameConfig::Account& target) {
    if (auto* j = Find(o, key)) {
      auto* s = std::get_if<std::string>(&j->v);
      if (s && *s == "TOLV") Stage([&target] { target = GameConfig::Account::TOLV; });
      else if (s && *s == "PELK") Stage([&target] { target = GameConfig::Account::PELK; });
      else Wrong(key, "\"TOLV\" or \"PELK\"");
    }
  }

  bool ok() const { return ok_; }
  void Commit() {
    for (auto& fn : staged_) fn();
  }

 private:
  static const Json* Find(const JsonObject& o, std::string_view key) {
    auto it = o.find(key);
    return it == o.end() ? nullptr : &it->second;
  }
  void Stage(std::function<void()> fn) { staged_.push_back(std::move(fn)); }
  // Names the key and the expected kind only: the value may be a secret.
  void Wrong(std::string_view key, std::string_view expected) {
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
  return folder.empty() ? std::string() : folder + "IconAdConfig.txt";
}
std::string GameConfig::GetDefaultVideoAdConfigUrl() {
  const auto& folder = Current().houseAdConfigFolder;
  return folder.empty() ? std::string() : folder + "VideoAdConfig.txt";
}
std::string GameConfig::PrivacyUrl() { return Current().privacyUrl; }
std::string GameConfig::TermsUrl() { return Current().termsUrl; }
std::string GameConfig::ThirdUrl() { return Current().thirdUrl; }
const GameConfig::AdIds& GameConfig::Ids() { return Current().ids; }

bool GameConfig::LoadFromJsonText(std::string_view text, std::string* error) {
  std::string why;
  JsonParser parser(text);
  auto root = parser.Parse(why);
  const JsonObject* obj = root ? std::get_if<JsonObject>(&root->v) : nullptr;
  if (root && !obj) why = "the settings must be one JSON object";
  if (!obj) {
    if (error) *error = why;
    return false;
  }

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
  if (!AssetsTried()) EarlyOverlays().emplace_back(text);
  return true;
}

bool GameConfig::LoadFromAssets() {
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
  for (const auto& overlay : overlays) LoadFromJsonText(overlay);
  return ok;
}

void GameConfig::EnsureLoaded() {
  if (!AssetsTried()) LoadFromAssets();
}

bool GameConfig::loaded() { return Loaded(); }

std::vector<std::string> GameConfig::SecretValues() {
  std::vector<std::string> out;
  if (!Current().ids.appKey.empty()) out.push_back(Current().ids.appKey);
  return out;
}

std::string GameConfig::MaskSecrets(std::string_view text) {
  std::string out(text);
  for (const auto& secret : SecretValues()) {
    size_t at = 0;
    while ((at = out.find(secret, at)) != std::string::npos) {
      out.replace(at, secret.size(), "***");
      at += 3;
    }
  }
  return out;
}

void GameConfig::ResetToDefaults() {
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
  AssetsTried() = false;
  EarlyOverlays().clear();
}
