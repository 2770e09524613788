#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DateTime.h"

namespace engine {

// The preferences store: text keys to 32-bit ints or texts; every read names its default and
// every write is durable when it returns.
class IPrefsStore {
 public:
  virtual ~IPrefsStore() = default;
  virtual int32_t GetInt(std::string_view key, int32_t def) = 0;
  virtual void SetInt(std::string_view key, int32_t value) = 0;
  virtual std::string GetString(std::string_view key, std::string_view def) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual bool HasKey(std::string_view key) = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;

  struct Entry {
    std::string key;
    bool isInt = true;
    int32_t intValue = 0;
    std::string textValue;
  };
  // Every stored value, sorted by key.
  virtual std::vector<Entry> All() = 0;

  // Writes between these go to the file as one transaction when the outermost batch ends:
  // all of them or none survive a crash, and many writes cost one commit. Reads see them at once.
  virtual void BeginBatch() {}
  virtual void EndBatch() {}
  // A quiet moment (a scene change): the store may tidy its file now rather than mid-game.
  virtual void Maintain() {}
};

using BoolMap = std::map<std::string, bool>;

// The save-file store: typed values by key, each read with a default.
class ISaveFileStore {
 public:
  virtual ~ISaveFileStore() = default;
  virtual int32_t GetInt(std::string_view key, int32_t def) = 0;
  virtual void SetInt(std::string_view key, int32_t value) = 0;
  virtual bool GetBool(std::string_view key, bool def) = 0;
  virtual void SetBool(std::string_view key, bool value) = 0;
  virtual std::string GetString(std::string_view key, std::string_view def) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual DateTime GetDateTime(std::string_view key, DateTime def) = 0;
  virtual void SetDateTime(std::string_view key, DateTime value) = 0;
  virtual BoolMap GetMap(std::string_view key, const BoolMap& def) = 0;
  virtual void SetMap(std::string_view key, const BoolMap& value) = 0;
  virtual bool HasKey(std::string_view key) = 0;
  virtual void DeleteKey(std::string_view key) = 0;

  // As the preferences store's: the writes between them are one transaction.
  virtual void BeginBatch() {}
  virtual void EndBatch() {}
};

// In-memory stores for unit tests and for play when the data folder cannot be written.
std::unique_ptr<IPrefsStore> MakeMemoryPrefsStore();
std::unique_ptr<ISaveFileStore> MakeMemorySaveFileStore();

// Static entry points used by the game code, bound by the app to the live stores.
class PlayerPrefs {
 public:
  static void Bind(IPrefsStore* store);
  static IPrefsStore& Store();
  static int32_t GetInt(std::string_view key, int32_t def = 0) { return Store().GetInt(key, def); }
  static void SetInt(std::string_view key, int32_t v) { Store().SetInt(key, v); }
  static std::string GetString(std::string_view key, std::string_view def = "") {
    return Store().GetString(key, def);
  }
  static void SetString(std::string_view key, std::string_view v) { Store().SetString(key, v); }
  static bool HasKey(std::string_view key) { return Store().HasKey(key); }
  static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
};

// Groups the writes of one moment (a board laid out at once) into one durable commit.
class PrefsBatch {
 public:
  PrefsBatch() { PlayerPrefs::Store().BeginBatch(); }
  ~PrefsBatch() { PlayerPrefs::Store().EndBatch(); }
  PrefsBatch(const PrefsBatch&) = delete;
  PrefsBatch& operator=(const PrefsBatch&) = delete;
};

// What the stores tell the player about their file, once a run each: a store raises a notice,
// the game's tip shows it when it can.
enum class StoreNotice {
  ChangesNotKept,  // the saved progress can be read but not written
  SaveFailing,     // writes fail (a full disk); they are kept in memory and retried
};
class StoreNotices {
 public:
  // A notice raised before in this run is not raised again.
  static void Raise(StoreNotice notice);
  // The oldest notice not yet taken, if any.
  static std::optional<StoreNotice> Take();
  static void Reset();
};

class SaveFile {
 public:
  static void Bind(ISaveFileStore* store);
  static ISaveFileStore& Store();
};

// Groups the save-file writes of one moment into one durable commit.
class SaveFileBatch {
 public:
  SaveFileBatch() { SaveFile::Store().BeginBatch(); }
  ~SaveFileBatch() { SaveFile::Store().EndBatch(); }
  SaveFileBatch(const SaveFileBatch&) = delete;
  SaveFileBatch& operator=(const SaveFileBatch&) = delete;
};

}  // namespace engine
