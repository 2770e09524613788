/*
 * Keeps preferences and save data in memory stores and mirrors changes to the page's storage as
 * tagged text. Opening builds both stores and replays the stored entries through Load, which fills
 * memory only. After that, getters read memory, while setters change memory and then the page. The
 * tag before the colon names the type to restore, so the setters and Load must agree on it.
 */
#include "backends/web/WebStore.h"

#include <emscripten/emscripten.h>

#include <charconv>
#include <cstdlib>
#include <optional>

EM_JS(int, pp_store_usable, (), { return Module.ppStore.usable() ? 1 : 0; });
// Every entry under the prefix as "name\x1fvalue\x1e..." in one malloc'd text.
EM_JS(char*, pp_store_load, (const char* prefix), { return Module.ppText(Module.ppStore.load(UTF8ToString(prefix))); });
EM_JS(void, pp_store_set, (const char* name, const char* value),
      { Module.ppStore.set(UTF8ToString(name), UTF8ToString(value)); });
EM_JS(void, pp_store_remove, (const char* name), { Module.ppStore.remove(UTF8ToString(name)); });

namespace backends::web {
namespace {

using engine::BoolMap;
using engine::DateTime;

// The whole text must be a number that fits 32 bits: "-12" is read, while "12x", " 12", "+5" and
// an empty text give nothing.
std::optional<int32_t> ParseInt(std::string_view s) {
  int32_t v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}

// A map as "1key\n0other\n": the flag, then the key (keys never hold a newline here).
std::string EncodeMap(const BoolMap& m) {
  std::string out;
  for (const auto& [k, v] : m) {
    // A newline inside a key would split its record and could make DecodeMap refuse the whole map,
    // so that key alone is left out.
    if (k.find('\n') != std::string::npos) continue;
    out += v ? '1' : '0';
    out += k;
    out += '\n';
  }
  return out;
}

// All or nothing: one bad record refuses the map. For "1ab\n0c\n" the first newline is at 3, so
// characters 1 to 2 give "ab" as true, four characters are cut, and "c" follows as false. An empty
// text is a valid empty map, which is what EncodeMap writes for one.
std::optional<BoolMap> DecodeMap(std::string_view s) {
  BoolMap m;
  while (!s.empty()) {
    size_t nl = s.find('\n');
    if (nl == std::string_view::npos || nl == 0 || (s[0] != '0' && s[0] != '1')) return std::nullopt;
    m[std::string(s.substr(1, nl - 1))] = s[0] == '1';
    s.remove_prefix(nl + 1);
  }
  return m;
}

// Puts the store's prefix before each key on the way to the page, so the stores themselves work
// with plain keys.
class Entries {
 public:
  explicit Entries(std::string prefix) : prefix_(std::move(prefix)) {}
  void Set(std::string_view key, const std::string& value) {
    std::string name = prefix_ + std::string(key);
    pp_store_set(name.c_str(), value.c_str());
  }
  void Remove(std::string_view key) {
    std::string name = prefix_ + std::string(key);
    pp_store_remove(name.c_str());
  }
  const std::string& prefix() const { return prefix_; }

 private:
  std::string prefix_;
};

class WebPrefs final : public engine::IPrefsStore {
 public:
  explicit WebPrefs(std::string prefix) : entries_(std::move(prefix)), mem_(engine::MakeMemoryPrefsStore()) {}
  // Writes to mem_ directly, since this class's own setters would send each entry straight back to
  // the page. An unknown tag or a bad number is dropped, so the key stays absent and the getter's
  // default applies.
  void Load(std::string_view key, std::string_view value) {
    if (value.starts_with("i:")) {
      if (auto v = ParseInt(value.substr(2))) mem_->SetInt(key, *v);
    } else if (value.starts_with("t:")) {
      mem_->SetString(key, value.substr(2));
    }
  }
  int32_t GetInt(std::string_view key, int32_t def) override { return mem_->GetInt(key, def); }
  void SetInt(std::string_view key, int32_t value) override {
    mem_->SetInt(key, value);
    entries_.Set(key, "i:" + std::to_string(value));
  }
  std::string GetString(std::string_view key, std::string_view def) override { return mem_->GetString(key, def); }
  void SetString(std::string_view key, std::string_view value) override {
    mem_->SetString(key, value);
    entries_.Set(key, "t:" + std::string(value));
  }
  bool HasKey(std::string_view key) override { return mem_->HasKey(key); }
  void DeleteKey(std::string_view key) override {
    mem_->DeleteKey(key);
    entries_.Remove(key);
  }
  void DeleteAll() override {
    // The names to remove come from memory, so the page's entries must go before memory is
    // cleared. Only this store's keys are touched; the save file's entries stay.
    for (const auto& e : mem_->All()) entries_.Remove(e.key);
    mem_->DeleteAll();
  }
  std::vector<Entry> All() override { return mem_->All(); }

 private:
  Entries entries_;
  std::unique_ptr<engine::IPrefsStore> mem_;
};

class WebSaveFile final : public engine::ISaveFileStore {
 public:
  explicit WebSaveFile(std::string prefix) : entries_(std::move(prefix)), mem_(engine::MakeMemorySaveFileStore()) {}
  void Load(std::string_view key, std::string_view value) {
    // substr(2) throws on a text shorter than 2, so such a value gets an empty body and then
    // matches no tag.
    std::string_view body = value.size() >= 2 ? value.substr(2) : std::string_view();
    if (value.starts_with("i:")) {
      if (auto v = ParseInt(body)) mem_->SetInt(key, *v);
    } else if (value.starts_with("b:")) {
      // Anything but "1" or "0" is dropped, so "b:true" leaves the key absent instead of reading
      // as false.
      if (body == "1" || body == "0") mem_->SetBool(key, body == "1");
    } else if (value.starts_with("t:")) {
      mem_->SetString(key, body);
    } else if (value.starts_with("d:")) {
      if (auto d = DateTime::Parse(body)) mem_->SetDateTime(key, *d);
    } else if (value.starts_with("m:")) {
      if (auto m = DecodeMap(body)) mem_->SetMap(key, *m);
    }
  }
  int32_t GetInt(std::string_view key, int32_t def) override { return mem_->GetInt(key, def); }
  void SetInt(std::string_view key, int32_t value) override {
    mem_->SetInt(key, value);
    entries_.Set(key, "i:" + std::to_string(value));
  }
  bool GetBool(std::string_view key, bool def) override { return mem_->GetBool(key, def); }
  void SetBool(std::string_view key, bool value) override {
    mem_->SetBool(key, value);
    entries_.Set(key, value ? "b:1" : "b:0");
  }
  std::string GetString(std::string_view key, std::string_view def) override { return mem_->GetString(key, def); }
  void SetString(std::string_view key, std::string_view value) override {
    mem_->SetString(key, value);
    entries_.Set(key, "t:" + std::string(value));
  }
  DateTime GetDateTime(std::string_view key, DateTime def) override { return mem_->GetDateTime(key, def); }
  void SetDateTime(std::string_view key, DateTime value) override {
    mem_->SetDateTime(key, value);
    entries_.Set(key, "d:" + value.ToString());
  }
  BoolMap GetMap(std::string_view key, const BoolMap& def) override { return mem_->GetMap(key, def); }
  void SetMap(std::string_view key, const BoolMap& value) override {
    mem_->SetMap(key, value);
    // The map is one entry and is rewritten whole at each change, so keys gone from the map also
    // go from storage.
    entries_.Set(key, "m:" + EncodeMap(value));
  }
  bool HasKey(std::string_view key) override { return mem_->HasKey(key); }
  void DeleteKey(std::string_view key) override {
    mem_->DeleteKey(key);
    entries_.Remove(key);
  }

 private:
  Entries entries_;
  std::unique_ptr<engine::ISaveFileStore> mem_;
};

// Calls `each(name, value)` for every stored entry under `prefix`, the prefix cut off.
template <class F>
void ForEachEntry(const std::string& prefix, F&& each) {
  // "a\x1f5\x1eb\x1f7\x1e" leads to each("a", "5") and each("b", "7"). The views point into this
  // buffer, so the callback must copy what it keeps before the buffer is freed below.
  char* all = pp_store_load(prefix.c_str());
  if (!all) return;
  std::string_view s(all);
  while (!s.empty()) {
    size_t rec = s.find('\x1e');
    std::string_view r = s.substr(0, rec);
    // The first \x1f splits name from value, and later ones stay in the value. A record without
    // one is skipped.
    size_t unit = r.find('\x1f');
    if (unit != std::string_view::npos) each(r.substr(0, unit), r.substr(unit + 1));
    // Ends the loop after a last record with no \x1e. Without this, npos + 1 wraps to 0, nothing
    // is cut, and the loop never ends.
    if (rec == std::string_view::npos) break;
    s.remove_prefix(rec + 1);
  }
  std::free(all);
}

}  // namespace

WebStores OpenWebStores(const std::string& prefix) {
  // The two suffixes keep the stores apart, so the same key in both does not collide.
  auto prefs = std::make_unique<WebPrefs>(prefix + "p.");
  auto save = std::make_unique<WebSaveFile>(prefix + "s.");
  // Without usable storage the loading is skipped, and both stores are still returned, empty and
  // working from memory.
  const bool usable = pp_store_usable() != 0;
  if (usable) {
    ForEachEntry(prefix + "p.", [&](std::string_view k, std::string_view v) { prefs->Load(k, v); });
    ForEachEntry(prefix + "s.", [&](std::string_view k, std::string_view v) { save->Load(k, v); });
  }
  return {std::move(prefs), std::move(save), usable};
}

}  // namespace backends::web
