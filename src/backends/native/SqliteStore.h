#pragma once
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace backends::native {

using namespace engine;

struct OpenResult {
  std::unique_ptr<IPrefsStore> prefs;
  std::unique_ptr<ISaveFileStore> saveFile;
  // False when the data folder could not be used and both stores live in memory only.
  bool persistent = false;
  // The saved progress was read but cannot be written: the stores hold it in memory only.
  bool readOnly = false;
  // The database file; empty when neither persistent nor read.
  std::string path;
  // The data folder with the links on the way to it resolved, where every other file of the
  // folder belongs; empty when it could not be made.
  std::string folder;
};

// One SQLite database file holding the prefs and the save-file tables. The two stores that Open
// returns share it and it closes with the last of them. Every table is read into memory at open,
// so reads never touch the file; every write is its own transaction, durable once it returns
// (WAL with synchronous=NORMAL: a killed process loses nothing, a power cut may lose the last
// writes but never corrupts). Write failures are logged once and the value lives on in memory
// and is written again with the next write, at every screen change (Maintain) and once more at
// exit, where whatever still fails is named in the log; the player is told once
// (StoreNotice::SaveFailing). Not thread-safe: use it from the game thread.
class SqliteDatabase {
 public:
  static constexpr std::string_view kFileName = "pocket-puzzles.db";
  // PRAGMA application_id of our files ("PPZL"), so another program's database is told apart.
  static constexpr int32_t kApplicationId = 0x50505A4C;
  static constexpr int32_t kUserVersion = 1;

  // Opens or creates `<dataDir>/pocket-puzzles.db`, creating the folder (0700, the file 0600;
  // a symbolic link in its place is not followed). A damaged file, or another program's
  // database, is moved aside to `pocket-puzzles.db.corrupt-YYYYMMDD-HHMMSS` and a fresh one
  // started. A file that can be read but not written gives its progress in read-only stores; a
  // file that cannot be opened for writing now (a full disk) is read and the stores keep the
  // changes in memory until it can; a folder that cannot be used at all gives empty in-memory
  // stores, so play goes on. Links on the way to the folder are followed, none inside it.
  static OpenResult Open(const std::string& dataDir);

  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

 private:
  class PrefsStore;
  class SaveFileStore;
  enum Statement : int {
    kBegin,
    kCommit,
    kRollback,
    kPrefsUpsert,
    kPrefsDelete,
    kPrefsDeleteAll,
    kSaveUpsert,
    kSaveDelete,
    kStatementCount
  };
  enum class OpenStatus { Ok, Damaged, Failed };

  explicit SqliteDatabase(std::string path) : path_(std::move(path)) {}
  static OpenResult OpenIn(const std::string& folder);
  static OpenResult OpenReadOnly(const std::string& path, const std::string& why);
  static std::optional<OpenResult> OpenForReading(const std::string& path, const std::string& why);
  static std::optional<OpenResult> OpenAt(const std::string& path, bool mayMoveAside, std::string& error,
                                          std::shared_ptr<SqliteDatabase>& opened, int& failedRc);
  // forReading: only checks and reads, writing nothing (not even the -shm).
  OpenStatus Connect(std::string& error, bool forReading = false);
  void CloseFile();
  // Closes the file; the stores keep what they read and write only to memory from now on.
  void Detach();
  // Opened for reading only: opens the file for writing again, at most once per kRetryInterval
  // unless `now`. True when open.
  bool Reconnect(bool now);
  // Opens the file now if need be and writes what both stores kept in memory, if anything.
  void RetryNow();
  sqlite3_stmt* Prepared(Statement s) { return statements_[s]; }
  // Runs `body` (which steps prepared statements) as one transaction, or as the autocommit of its
  // one statement when `single`; false, and logged, on failure.
  template <typename Body>
  bool Transaction(bool single, Body&& body);
  bool Step(sqlite3_stmt* stmt);
  void ReportWrite(bool ok);
  // The last try at exit failed: names every value that is lost.
  void ReportLost(std::string_view store, const std::vector<std::string>& what);

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* statements_[kStatementCount] = {};
  std::string lastError_;
  int failedRc_ = 0;  // of the last Connect that failed
  bool hasTable_[2] = {};  // prefs, savefile
  bool writeFailing_ = false;  // so a run of failing writes logs one line
  bool detached_ = false;
  bool waitingForRoom_ = false;  // read, but not yet open for writing
  static constexpr std::chrono::seconds kRetryInterval{30};
  std::chrono::steady_clock::time_point lastTry_{};
  // The two stores on this file, for RetryNow; each clears its own when it goes.
  PrefsStore* prefsStore_ = nullptr;
  SaveFileStore* saveFileStore_ = nullptr;
};

// `$XDG_DATA_HOME/pocket-puzzles`, else `$HOME/.local/share/pocket-puzzles`.
std::string DefaultDataDir();

}  // namespace backends::native
