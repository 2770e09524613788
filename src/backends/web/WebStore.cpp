#include "backends/web/WebStore.h"

#include <emscripten/emscripten.h>

#include <charconv>
#include <cstdlib>
#include <optional>

#include "engine/Log.h"

EM_JS(int, pp_store_usable, (), { return Module.ppStore.usable() ? 1 : 0; });
// Every entry under the prefix in one malloc'd block: a 32-bit byte count, then per entry the
// name's and the value's UTF-8 bytes, each after its own 32-bit length (any byte may appear).
EM_JS(uint8_t*, pp_store_load, (const char* prefix), { return Module.ppStore.load(UTF8ToString(prefix)); });
// 0 when the value is no UTF-8 text, which a browser's storage cannot give back as it was.
EM_JS(int, pp_store_set, (const char* name, const char* value, size_t len),
      { return Module.ppStore.set(UTF8ToString(name), HEAPU8.subarray(value, value + len)) ? 1 : 0; });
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

class Entries {
 public:
  explicit Entries(std::string prefix) : prefix_(std::move(prefix)) {}
  // False (and nothing written) for a value the storage cannot hold.
  bool Set(std::string_view key, const std::string& value) {
    std::string name = prefix_ + std::string(key);
    if (pp_store_set(name.c_str(), value.data(), value.size())) return true;
    engine::Log::Warning("(Store) the value of " + std::string(key) + " is not text the browser can keep; it is not saved");
    return false;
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
    if (entries_.Set(key, "t:" + std::string(value))) mem_->SetString(key, value);
  }
  bool HasKey(std::string_view key) override { return mem_->HasKey(key); }
  void DeleteKey(std::string_view key) override {
    mem_->DeleteKey(key);
    entries_.Remove(key);
  }
  void DeleteAll() override {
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
    std::string_view body = value.size() >= 2 ? value.substr(2) : std::string_view();
    if (value.starts_with("i:")) {
      if (auto v = ParseInt(body)) mem_->SetInt(key, *v);
    } else if (value.starts_with("b:")) {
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
    if (entries_.Set(key, "t:" + std::string(value))) mem_->SetString(key, value);
  }
  DateTime GetDateTime(std::string_view key, DateTime def) override { return mem_->GetDateTime(key, def); }
  void SetDateTime(std::string_view key, DateTime value) override {
    mem_->SetDateTime(key, value);
    entries_.Set(key, "d:" + value.ToString());
  }
  BoolMap GetMap(std::string_view key, const BoolMap& def) override { return mem_->GetMap(key, def); }
  void SetMap(std::string_view key, const BoolMap& value) override {
    if (entries_.Set(key, "m:" + EncodeMap(value))) mem_->SetMap(key, value);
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
  uint8_t* all = pp_store_load(prefix.c_str());
  if (!all) return;
  auto u32 = [](const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; };
  std::string_view s(reinterpret_cast<const char*>(all) + 4, u32(all));
  auto next = [&](std::string_view& out) {
    if (s.size() < 4) return false;
    const uint32_t n = u32(reinterpret_cast<const uint8_t*>(s.data()));
    if (s.size() - 4 < n) return false;
    out = s.substr(4, n);
    s.remove_prefix(4 + n);
    return true;
  };
  std::string_view name, value;
  while (next(name) && next(value)) each(name, value);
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
