/*
 * Keeps preferences and save data in in-memory maps, and holds the global pointers through which
 * PlayerPrefs and SaveFile reach their stores. Bind sets such a pointer; Store returns its target,
 * or switches to an in-memory fallback when nothing is bound. Both kinds of store remember the
 * type a value was written with. StoreNotices is a separate first-in, first-out queue that
 * delivers a given notice once until it is reset.
 */
#include <map>
#include <variant>

#include "engine/Store.h"

namespace engine {
namespace {

class MemoryPrefsStore final : public IPrefsStore {
 public:
  int32_t GetInt(std::string_view key, int32_t def) override {
    auto it = values_.find(key);
    return it != values_.end() && it->second.isInt ? it->second.intValue : def;
  }
  void SetInt(std::string_view key, int32_t value) override {
    Value& v = Slot(key);
    v.isInt = true;
    v.intValue = value;
    // The unused half is reset on each write, so All() does not report a leftover text for a key
    // that now holds an int.
    v.textValue.clear();
  }
  std::string GetString(std::string_view key, std::string_view def) override {
    auto it = values_.find(key);
    return it != values_.end() && !it->second.isInt ? it->second.textValue : std::string(def);
  }
  void SetString(std::string_view key, std::string_view value) override {
    Value& v = Slot(key);
    v.isInt = false;
    v.intValue = 0;
    v.textValue.assign(value);
  }
  bool HasKey(std::string_view key) override { return values_.find(key) != values_.end(); }
  void DeleteKey(std::string_view key) override {
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
  }
  void DeleteAll() override { values_.clear(); }
  std::vector<Entry> All() override {
    std::vector<Entry> out;
    out.reserve(values_.size());
    for (const auto& [key, v] : values_) out.push_back({key, v.isInt, v.intValue, v.textValue});
    return out;
  }

 private:
  struct Value {
    bool isInt = true;
    int32_t intValue = 0;
    std::string textValue;
  };
  // Finds or creates the entry for a setter to fill. The reference points into the map, so it must
  // not be kept past an erase of that key.
  Value& Slot(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) it = values_.emplace(std::string(key), Value{}).first;
    return it->second;
  }
  // Ordered so All() comes out sorted; transparent so lookups by string_view do not allocate.
  std::map<std::string, Value, std::less<>> values_;
};

class MemorySaveFileStore final : public ISaveFileStore {
 public:
  int32_t GetInt(std::string_view key, int32_t def) override { return Get(key, def); }
  void SetInt(std::string_view key, int32_t value) override { Set(key, value); }
  bool GetBool(std::string_view key, bool def) override { return Get(key, def); }
  void SetBool(std::string_view key, bool value) override { Set(key, value); }
  // Does its own lookup instead of calling Get, since the default is a string_view and that is not
  // one of the variant's types.
  std::string GetString(std::string_view key, std::string_view def) override {
    auto it = values_.find(key);
    if (it != values_.end())
      if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::string(def);
  }
  void SetString(std::string_view key, std::string_view value) override { Set(key, std::string(value)); }
  DateTime GetDateTime(std::string_view key, DateTime def) override { return Get(key, def); }
  void SetDateTime(std::string_view key, DateTime value) override { Set(key, value); }
  BoolMap GetMap(std::string_view key, const BoolMap& def) override { return Get(key, def); }
  void SetMap(std::string_view key, const BoolMap& value) override { Set(key, value); }
  bool HasKey(std::string_view key) override { return values_.find(key) != values_.end(); }
  void DeleteKey(std::string_view key) override {
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
  }

 private:
  using Value = std::variant<int32_t, bool, std::string, DateTime, BoolMap>;

  // A key read as another type than it was written gives the default, never a conversion.
  template <typename T>
  T Get(std::string_view key, const T& def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    // get_if gives null when the variant holds another type: an int 1 read through GetBool returns
    // def, not true.
    const T* v = std::get_if<T>(&it->second);
    return v ? *v : def;
  }
  template <typename T>
  void Set(std::string_view key, T&& value) {
    // Assigning to an existing entry replaces its type along with its value: after SetInt and then
    // SetBool on one key, GetInt returns its default.
    auto it = values_.find(key);
    if (it == values_.end())
      values_.emplace(std::string(key), Value(std::forward<T>(value)));
    else
      it->second = std::forward<T>(value);
  }

  std::map<std::string, Value, std::less<>> values_;
};

// `raised` remembers what has been raised since the last reset, `pending` what is still to be
// taken. Take shortens `pending` alone, so a notice raised again after delivery is ignored until
// Reset.
struct NoticeState {
  std::vector<StoreNotice> raised, pending;
};
NoticeState& Notices() {
  static NoticeState s;
  return s;
}

// Plain pointers that own nothing: a bound store must stay alive until another one, or null, is
// bound.
IPrefsStore* g_prefs = nullptr;
ISaveFileStore* g_saveFile = nullptr;

}  // namespace

std::unique_ptr<IPrefsStore> MakeMemoryPrefsStore() { return std::make_unique<MemoryPrefsStore>(); }
std::unique_ptr<ISaveFileStore> MakeMemorySaveFileStore() { return std::make_unique<MemorySaveFileStore>(); }

void PlayerPrefs::Bind(IPrefsStore* store) { g_prefs = store; }

IPrefsStore& PlayerPrefs::Store() {
  // Game code may run before the app binds (unit tests, early start-up): play on in memory.
  if (!g_prefs) {
    // One fallback lasts for the whole run, so after Bind(nullptr) its earlier values are found
    // again. Bind copies nothing, so values written here do not move to a store bound later.
    static const std::unique_ptr<IPrefsStore> fallback = MakeMemoryPrefsStore();
    g_prefs = fallback.get();
  }
  return *g_prefs;
}

void StoreNotices::Raise(StoreNotice notice) {
  auto& s = Notices();
  for (StoreNotice n : s.raised)
    if (n == notice) return;
  s.raised.push_back(notice);
  s.pending.push_back(notice);
}

// Removes and returns the oldest pending notice; an empty queue gives nullopt, so callers can loop
// until then.
std::optional<StoreNotice> StoreNotices::Take() {
  auto& s = Notices();
  if (s.pending.empty()) return std::nullopt;
  const StoreNotice n = s.pending.front();
  s.pending.erase(s.pending.begin());
  return n;
}

void StoreNotices::Reset() { Notices() = {}; }

void SaveFile::Bind(ISaveFileStore* store) { g_saveFile = store; }

ISaveFileStore& SaveFile::Store() {
  if (!g_saveFile) {
    static const std::unique_ptr<ISaveFileStore> fallback = MakeMemorySaveFileStore();
    // Storing the fallback in the global makes later calls skip this branch until Bind changes the
    // pointer.
    g_saveFile = fallback.get();
  }
  return *g_saveFile;
}

}  // namespace engine
