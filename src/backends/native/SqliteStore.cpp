#include "backends/native/SqliteStore.h"

#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include "backends/native/PrivateFiles.h"
#include "backends/native/StoreValues.h"
#include "engine/Log.h"

namespace backends::native {

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, "
    "int_value INTEGER, text_value TEXT) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS savefile(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) "
    "WITHOUT ROWID;";

constexpr const char* kPrefsSelect = "SELECT key, kind, int_value, text_value FROM prefs";
constexpr const char* kSaveSelect = "SELECT key, type, value FROM savefile";

constexpr const char* kStatementSql[] = {
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
    "INSERT OR REPLACE INTO prefs(key, kind, int_value, text_value) VALUES(?1, ?2, ?3, ?4)",
    "DELETE FROM prefs WHERE key = ?1",
    "DELETE FROM prefs",
    "INSERT OR REPLACE INTO savefile(key, type, value) VALUES(?1, ?2, ?3)",
    "DELETE FROM savefile WHERE key = ?1",
};

// Binds without copying; the caller keeps the text alive until the statement is stepped. An empty
// view may have a null data pointer, which SQLite would store as NULL rather than "".
void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  sqlite3_bind_text64(stmt, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string_view ColumnText(sqlite3_stmt* stmt, int column) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return p ? std::string_view(p, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string_view();
}

std::optional<int32_t> ColumnInt32(sqlite3_stmt* stmt, int column) {
  if (sqlite3_column_type(stmt, column) != SQLITE_INTEGER) return std::nullopt;
  const sqlite3_int64 v = sqlite3_column_int64(stmt, column);
  if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(v);
}

// Runs a statement that yields one text row (pragmas); nullopt and `error` set on failure.
std::optional<std::string> QueryText(sqlite3* db, const char* sql, int& rc, std::string& error) {
  sqlite3_stmt* stmt = nullptr;
  rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  std::optional<std::string> out;
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      out = std::string(ColumnText(stmt, 0));
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      out = std::string();
      rc = SQLITE_OK;
    }
  }
  if (rc != SQLITE_OK) error = sqlite3_errmsg(db);
  sqlite3_finalize(stmt);
  return out;
}

// True for a missing or empty file (SQLite starts a new database there) or one that begins with
// SQLite's magic string.
bool HasDatabaseHeader(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) == 0) return true;
  constexpr std::string_view kMagic("SQLite format 3\0", 16);
  char head[16] = {};
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return true;  // let SQLite report why it cannot be opened
  const size_t n = std::fread(head, 1, sizeof head, f);
  std::fclose(f);
  return std::string_view(head, n) == kMagic;
}

// The first ~120 characters on one line, to keep a log message to one line.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  if (text.size() > 120) text = text.substr(0, 117) + "...";
  return text;
}

bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// What a full disk (or one that fails for now) gives at open.
bool IsNoRoom(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_CANTOPEN;
}

// "2024-02-29T13:05:09" -> "20240229-130509"
std::string FileStamp(DateTime t) {
  std::string out;
  for (char c : t.ToString()) {
    if (c == 'T')
      out += '-';
    else if (c != '-' && c != ':')
      out += c;
  }
  return out;
}

// Renames the database and its -wal/-shm companions aside; returns the new name of the database,
// or nullopt with `error` set. The -wal must go too: left beside a fresh file it would be replayed.
std::optional<std::string> MoveAside(const std::string& path, std::string& error) {
  const std::string base = path + ".corrupt-" + FileStamp(DateTime::SystemNow());
  std::string aside = base;
  std::error_code ec;
  for (int n = 2; fs::exists(aside, ec) || fs::exists(aside + "-wal", ec); ++n) aside = base + "-" + std::to_string(n);
  for (const char* suffix : {"", "-wal", "-shm"}) {
    const std::string from = path + suffix;
    if (*suffix && !fs::exists(from, ec)) continue;
    fs::rename(from, aside + suffix, ec);
    if (ec) {
      error = "cannot rename " + from + ": " + ec.message();
      return std::nullopt;
    }
  }
  return aside;
}

OpenResult InMemory() {
  return {MakeMemoryPrefsStore(), MakeMemorySaveFileStore(), false, false, {}, {}};
}

}  // namespace

// ---------------------------------------------------------------------------------------------

SqliteDatabase::~SqliteDatabase() {
  for (sqlite3_stmt*& s : statements_) sqlite3_finalize(s);
  sqlite3_close_v2(db_);
}

SqliteDatabase::OpenStatus SqliteDatabase::Connect(std::string& error, bool forReading) {
  failedRc_ = SQLITE_OK;
  auto fail = [&](int rc) {
    if (error.empty()) error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    failedRc_ = rc;
    return IsDamage(rc) ? OpenStatus::Damaged : OpenStatus::Failed;
  };
  // Some other file under our name: leave it untouched for the move aside. SQLite would attach
  // its -shm to it and drop a -wal it cannot read when closing.
  for (const char* suffix : {"", "-wal", "-shm"})
    if (IsSymlink(path_ + suffix)) {
      error = path_ + suffix + " is a symbolic link, which is not followed";
      return OpenStatus::Failed;
    }
  if (!HasDatabaseHeader(path_)) {
    error = "file is not a database";
    return OpenStatus::Damaged;
  }
  // Made (or narrowed) to 0600 before SQLite sees it: its -wal and -shm take the file's mode.
  for (const char* suffix : {"", "-wal", "-shm"}) {
    std::error_code exists;
    if (*suffix && !fs::exists(path_ + suffix, exists)) continue;
    const int fd = OpenPrivateFile(path_ + suffix, O_RDWR | (*suffix ? 0 : O_CREAT));
    if (fd >= 0) ::close(fd);
  }
  int rc = sqlite3_open_v2(path_.c_str(), &db_,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
                           nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_extended_result_codes(db_, 1);
  // Until the file has passed the checks, closing must not fold the -wal into it (and delete it).
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // Another copy of the game may hold the write lock for one short transaction.
  sqlite3_busy_timeout(db_, 2000);
  // Set before the first read, exclusive locking keeps the WAL index in memory: no -shm to make
  // or grow, so a file on a full disk can still be read.
  if (forReading && !QueryText(db_, "PRAGMA locking_mode=EXCLUSIVE", rc, error)) return fail(rc);
  if (!forReading && sqlite3_db_readonly(db_, "main") == 1) {
    error = "the file is read-only";
    return OpenStatus::Failed;
  }

  // Only reads until the file is known to be ours, so a file moved aside is moved as it was.
  const auto check = QueryText(db_, "PRAGMA quick_check", rc, error);
  if (!check) return fail(rc);
  if (*check != "ok") {
    error = "failed the integrity check: " + OneLine(*check);
    return OpenStatus::Damaged;
  }
  // Our mark, or no mark and nothing but our own tables (a file of an earlier version, or new).
  const auto appId = QueryText(db_, "PRAGMA application_id", rc, error);
  if (!appId) return fail(rc);
  const bool marked = *appId == std::to_string(kApplicationId);
  if (!marked && *appId != "0") {
    error = "it is another program's database (application id " + *appId + ")";
    return OpenStatus::Damaged;
  }
  const auto others = QueryText(db_,
                                "SELECT group_concat(name, ', ') FROM sqlite_schema WHERE name NOT IN "
                                "('prefs', 'savefile') AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                                rc, error);
  if (!others) return fail(rc);
  if (!marked && !others->empty()) {
    error = "it is another program's database (tables " + OneLine(*others) + ")";
    return OpenStatus::Damaged;
  }
  int tableIndex = 0;
  for (const auto& [table, select] : {std::pair{"prefs", kPrefsSelect}, std::pair{"savefile", kSaveSelect}}) {
    const std::string exists = "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = '" + std::string(table) + "'";
    const auto found = QueryText(db_, exists.c_str(), rc, error);
    if (!found) return fail(rc);
    hasTable_[tableIndex++] = !found->empty();
    sqlite3_stmt* probe = nullptr;
    rc = found->empty() ? SQLITE_OK : sqlite3_prepare_v2(db_, select, -1, &probe, nullptr);
    sqlite3_finalize(probe);
    if (rc != SQLITE_OK) {
      // Tables of our names but other columns: someone else's data, to be set aside.
      error = std::string("table ") + table + " is not ours: " + sqlite3_errmsg(db_);
      return (rc & 0xff) == SQLITE_ERROR ? OpenStatus::Damaged : fail(rc);
    }
  }

  if (forReading) return OpenStatus::Ok;

  if (!QueryText(db_, "PRAGMA journal_mode=WAL", rc, error)) return fail(rc);
  // WAL+NORMAL: each commit is written to the WAL before it returns, so it survives the process
  // being killed; only an OS crash or power cut can lose the latest commits, never consistency.
  if (!QueryText(db_, "PRAGMA synchronous=NORMAL", rc, error)) return fail(rc);
  if (!QueryText(db_, "PRAGMA journal_size_limit=1048576", rc, error)) return fail(rc);
  // Folding the log into the file costs a few fsyncs; it is done at scene changes (Maintain),
  // and only a very long stay on one screen makes SQLite do it mid-play.
  if (!QueryText(db_, "PRAGMA wal_autocheckpoint=2000", rc, error)) return fail(rc);
  char* message = nullptr;
  rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    error = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return fail(rc);
  }
  hasTable_[0] = hasTable_[1] = true;
  if (!marked) {
    const std::string mark = "PRAGMA application_id=" + std::to_string(kApplicationId) +
                             "; PRAGMA user_version=" + std::to_string(kUserVersion);
    rc = sqlite3_exec(db_, mark.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
  }
  for (int i = 0; i < kStatementCount; ++i) {
    rc = sqlite3_prepare_v3(db_, kStatementSql[i], -1, SQLITE_PREPARE_PERSISTENT, &statements_[i], nullptr);
    if (rc != SQLITE_OK) return fail(rc);
  }
  return OpenStatus::Ok;
}

template <typename Body>
bool SqliteDatabase::Transaction(bool single, Body&& body) {
  auto step = [this](Statement s) { return Step(statements_[s]); };
  if (!db_ && !Reconnect(false)) {
    ReportWrite(false);
    return false;
  }
  // Writes to a file that was deleted or renamed would succeed and vanish at exit: one stat()
  // per write buys an honest failure instead.
  int moved = 0;
  sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved);
  if (moved) {
    lastError_ = "the file was deleted or moved";
    ReportWrite(false);
    return false;
  }
  bool ok = (single || step(kBegin)) && body() && (single || step(kCommit));
  if (!ok && !sqlite3_get_autocommit(db_)) {
    const std::string keep = lastError_;
    step(kRollback);
    lastError_ = keep;
  }
  ReportWrite(ok);
  return ok;
}

bool SqliteDatabase::Step(sqlite3_stmt* stmt) {
  const int rc = sqlite3_step(stmt);
  const bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
  if (!ok) lastError_ = sqlite3_errmsg(db_);
  sqlite3_reset(stmt);
  return ok;
}

void SqliteDatabase::ReportWrite(bool ok) {
  if (ok == !writeFailing_) return;
  writeFailing_ = !ok;
  if (!ok) {
    Log::Error("Could not save to " + path_ + " (" + lastError_ +
               "); changes are kept in memory and retried with the next change");
    StoreNotices::Raise(StoreNotice::SaveFailing);
  } else {
    Log::Info("Saving to " + path_ + " works again");
  }
}

void SqliteDatabase::ReportLost(std::string_view store, const std::vector<std::string>& what) {
  std::string list;
  for (const std::string& w : what) list += (list.empty() ? "" : ", ") + w;
  Log::Error("Could not save to " + path_ + " at exit (" + lastError_ + "); not saved from the " +
             std::string(store) + ": " + list);
}

void SqliteDatabase::CloseFile() {
  for (sqlite3_stmt*& st : statements_) {
    sqlite3_finalize(st);
    st = nullptr;
  }
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

void SqliteDatabase::Detach() {
  CloseFile();
  detached_ = true;
}

bool SqliteDatabase::Reconnect(bool now) {
  if (db_) return true;
  if (!waitingForRoom_) return false;
  const auto at = std::chrono::steady_clock::now();
  if (!now && at - lastTry_ < kRetryInterval) return false;
  lastTry_ = at;
  std::string error;
  if (Connect(error, false) != OpenStatus::Ok) {
    CloseFile();
    lastError_ = error;
    return false;
  }
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  waitingForRoom_ = false;
  return true;
}

// ---------------------------------------------------------------------------------------------

// Runs `read` on every row of `sql`; returns how many rows it refused, or nullopt (with the
// code in rc) if the query itself fails.
template <typename Read>
std::optional<int> ForEachRow(sqlite3* db, const char* sql, int& rc, Read&& read) {
  sqlite3_stmt* stmt = nullptr;
  rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  int skipped = 0;
  while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    rc = SQLITE_OK;
    if (!read(stmt)) ++skipped;
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) return std::nullopt;
  rc = SQLITE_OK;
  return skipped;
}

// Reads go to the in-memory copy; writes go to it and then to the file. A write that fails is kept
// as pending and retried, in one transaction with the next write, so nothing is silently dropped.
class SqliteDatabase::PrefsStore final : public IPrefsStore {
 public:
  explicit PrefsStore(std::shared_ptr<SqliteDatabase> db) : db_(std::move(db)) { db_->prefsStore_ = this; }
  // Writes the changes kept in memory, if any; a batch still open is left to its end.
  void CatchUp() {
    if (batch_ == 0 && (!pending_.empty() || clearPending_)) Flush();
  }
  // The last try; what still cannot be written is named in the log.
  ~PrefsStore() override {
    db_->prefsStore_ = nullptr;
    if (db_->detached_ || (pending_.empty() && !clearPending_)) return;
    db_->Reconnect(true);
    Flush();
    if (pending_.empty() && !clearPending_) return;
    std::vector<std::string> lost;
    if (clearPending_) lost.push_back("(the deletion of every key)");
    for (const auto& [key, row] : pending_) lost.push_back(row ? key : key + " (deleted)");
    db_->ReportLost("preferences", lost);
  }

  // Returns the count of rows it could not read, or nullopt (with the code) if the table fails.
  std::optional<int> Load(int& rc) {
    return ForEachRow(db_->db_, kPrefsSelect, rc, [&](sqlite3_stmt* stmt) {
      const std::string_view key = ColumnText(stmt, 0), kind = ColumnText(stmt, 1);
      const auto intValue = ColumnInt32(stmt, 2);
      if (kind == "int" && intValue)
        cache_->SetInt(key, *intValue);
      else if (kind == "text" && sqlite3_column_type(stmt, 3) == SQLITE_TEXT)
        cache_->SetString(key, ColumnText(stmt, 3));
      else
        return false;
      return true;
    });
  }

  int32_t GetInt(std::string_view key, int32_t def) override { return cache_->GetInt(key, def); }
  std::string GetString(std::string_view key, std::string_view def) override {
    return cache_->GetString(key, def);
  }
  bool HasKey(std::string_view key) override { return cache_->HasKey(key); }
  std::vector<Entry> All() override { return cache_->All(); }

  void SetInt(std::string_view key, int32_t value) override {
    cache_->SetInt(key, value);
    Persist(key, Row{true, value, {}});
  }
  void SetString(std::string_view key, std::string_view value) override {
    cache_->SetString(key, value);
    Persist(key, Row{false, 0, std::string(value)});
  }
  void DeleteKey(std::string_view key) override {
    cache_->DeleteKey(key);
    Persist(key, std::nullopt);
  }
  void DeleteAll() override {
    cache_->DeleteAll();
    pending_.clear();
    if (db_->detached_) return;
    clearPending_ = true;
    if (batch_ == 0) Flush();
  }

 private:
  struct Row {
    bool isInt;
    int32_t intValue;
    std::string textValue;
  };

  bool Write(std::string_view key, const std::optional<Row>& row) {
    if (!row) {
      sqlite3_stmt* del = db_->Prepared(kPrefsDelete);
      BindText(del, 1, key);
      return db_->Step(del);
    }
    sqlite3_stmt* put = db_->Prepared(kPrefsUpsert);
    BindText(put, 1, key);
    BindText(put, 2, row->isInt ? "int" : "text");
    if (row->isInt) {
      sqlite3_bind_int(put, 3, row->intValue);
      sqlite3_bind_null(put, 4);
    } else {
      sqlite3_bind_null(put, 3);
      BindText(put, 4, row->textValue);
    }
    return db_->Step(put);
  }

  void Maintain() override {
    db_->RetryNow();
    if (db_->db_ && !db_->detached_) sqlite3_wal_checkpoint_v2(db_->db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  }
  void BeginBatch() override { ++batch_; }
  void EndBatch() override {
    if (batch_ > 0 && --batch_ == 0 && (!pending_.empty() || clearPending_) && !db_->detached_) Flush();
  }

  void Persist(std::string_view key, std::optional<Row> row) {
    if (db_->detached_) return;
    if (batch_ > 0) {
      pending_.insert_or_assign(std::string(key), std::move(row));
      return;
    }
    const bool caughtUp = pending_.empty() && !clearPending_;
    if (caughtUp && db_->Transaction(true, [&] { return Write(key, row); })) return;
    pending_.insert_or_assign(std::string(key), std::move(row));
    if (!caughtUp) Flush();
  }

  void Flush() {
    const bool single = !clearPending_ && pending_.size() == 1;
    const bool ok = db_->Transaction(single, [&] {
      if (clearPending_ && !db_->Step(db_->Prepared(kPrefsDeleteAll))) return false;
      for (const auto& [key, row] : pending_)
        if (!Write(key, row)) return false;
      return true;
    });
    if (ok) {
      pending_.clear();
      clearPending_ = false;
    }
  }

  std::shared_ptr<SqliteDatabase> db_;
  std::unique_ptr<IPrefsStore> cache_ = MakeMemoryPrefsStore();
  // Writes not yet in the file: a row to put, or nullopt for a deletion.
  std::map<std::string, std::optional<Row>, std::less<>> pending_;
  bool clearPending_ = false;
  int batch_ = 0;
};

class SqliteDatabase::SaveFileStore final : public ISaveFileStore {
 public:
  explicit SaveFileStore(std::shared_ptr<SqliteDatabase> db) : db_(std::move(db)) { db_->saveFileStore_ = this; }
  // Writes the changes kept in memory, if any; a batch still open is left to its end.
  void CatchUp() {
    if (batch_ == 0 && !pending_.empty()) FlushPending();
  }
  ~SaveFileStore() override {
    db_->saveFileStore_ = nullptr;
    if (db_->detached_ || pending_.empty()) return;
    db_->Reconnect(true);
    FlushPending();
    if (pending_.empty()) return;
    std::vector<std::string> lost;
    for (const auto& [key, row] : pending_) lost.push_back(row ? key : key + " (deleted)");
    db_->ReportLost("save file", lost);
  }

  std::optional<int> Load(int& rc) {
    return ForEachRow(db_->db_, kSaveSelect, rc, [&](sqlite3_stmt* stmt) {
      const std::string_view key = ColumnText(stmt, 0), type = ColumnText(stmt, 1);
      const bool isText = sqlite3_column_type(stmt, 2) == SQLITE_TEXT;
      const auto number = ColumnInt32(stmt, 2);
      if (type == "int" && number) {
        cache_->SetInt(key, *number);
      } else if (type == "bool" && number && (*number == 0 || *number == 1)) {
        cache_->SetBool(key, *number == 1);
      } else if (type == "string" && isText) {
        cache_->SetString(key, ColumnText(stmt, 2));
      } else if (auto date = type == "datetime" && isText ? DateTime::Parse(ColumnText(stmt, 2)) : std::nullopt) {
        cache_->SetDateTime(key, *date);
      } else if (auto map = type == "map" && isText ? DecodeMap(ColumnText(stmt, 2)) : std::nullopt) {
        cache_->SetMap(key, *map);
      } else {
        return false;
      }
      return true;
    });
  }

  int32_t GetInt(std::string_view key, int32_t def) override { return cache_->GetInt(key, def); }
  bool GetBool(std::string_view key, bool def) override { return cache_->GetBool(key, def); }
  std::string GetString(std::string_view key, std::string_view def) override {
    return cache_->GetString(key, def);
  }
  DateTime GetDateTime(std::string_view key, DateTime def) override { return cache_->GetDateTime(key, def); }
  BoolMap GetMap(std::string_view key, const BoolMap& def) override { return cache_->GetMap(key, def); }
  bool HasKey(std::string_view key) override { return cache_->HasKey(key); }

  void SetInt(std::string_view key, int32_t value) override {
    cache_->SetInt(key, value);
    Persist(key, Row{"int", false, value, {}});
  }
  void SetBool(std::string_view key, bool value) override {
    cache_->SetBool(key, value);
    Persist(key, Row{"bool", false, value ? 1 : 0, {}});
  }
  void SetString(std::string_view key, std::string_view value) override {
    cache_->SetString(key, value);
    Persist(key, Row{"string", true, 0, std::string(value)});
  }
  void SetDateTime(std::string_view key, DateTime value) override {
    cache_->SetDateTime(key, value);
    Persist(key, Row{"datetime", true, 0, value.ToString()});
  }
  void SetMap(std::string_view key, const BoolMap& value) override {
    cache_->SetMap(key, value);
    Persist(key, Row{"map", true, 0, EncodeMap(value)});
  }
  void DeleteKey(std::string_view key) override {
    cache_->DeleteKey(key);
    Persist(key, std::nullopt);
  }

 private:
  struct Row {
    const char* type;
    bool isText;
    int32_t intValue;       // int and bool
    std::string textValue;  // the others
  };

  bool Write(std::string_view key, const std::optional<Row>& row) {
    if (!row) {
      sqlite3_stmt* del = db_->Prepared(kSaveDelete);
      BindText(del, 1, key);
      return db_->Step(del);
    }
    sqlite3_stmt* put = db_->Prepared(kSaveUpsert);
    BindText(put, 1, key);
    BindText(put, 2, row->type);
    if (row->isText)
      BindText(put, 3, row->textValue);
    else
      sqlite3_bind_int(put, 3, row->intValue);
    return db_->Step(put);
  }

  void BeginBatch() override { ++batch_; }
  void EndBatch() override {
    if (batch_ > 0 && --batch_ == 0 && !pending_.empty() && !db_->detached_) FlushPending();
  }

  void Persist(std::string_view key, std::optional<Row> row) {
    if (db_->detached_) return;
    if (batch_ > 0) {
      pending_.insert_or_assign(std::string(key), std::move(row));
      return;
    }
    const bool caughtUp = pending_.empty();
    if (caughtUp && db_->Transaction(true, [&] { return Write(key, row); })) return;
    pending_.insert_or_assign(std::string(key), std::move(row));
    if (!caughtUp) FlushPending();
  }

  void FlushPending() {
    const bool ok = db_->Transaction(pending_.size() == 1, [&] {
      for (const auto& [k, r] : pending_)
        if (!Write(k, r)) return false;
      return true;
    });
    if (ok) pending_.clear();
  }

  std::shared_ptr<SqliteDatabase> db_;
  std::unique_ptr<ISaveFileStore> cache_ = MakeMemorySaveFileStore();
  std::map<std::string, std::optional<Row>, std::less<>> pending_;
  int batch_ = 0;
};

// ---------------------------------------------------------------------------------------------

void SqliteDatabase::RetryNow() {
  if (detached_ || !Reconnect(true)) return;
  if (prefsStore_) prefsStore_->CatchUp();
  if (saveFileStore_) saveFileStore_->CatchUp();
}

std::optional<OpenResult> SqliteDatabase::OpenAt(const std::string& path, bool mayMoveAside, std::string& error,
                                                 std::shared_ptr<SqliteDatabase>& opened, int& failedRc) {
  // Opens, checks and reads everything; a damaged file gets one move aside and a fresh start.
  for (int attempt = 0;; ++attempt) {
    std::shared_ptr<SqliteDatabase> db(new SqliteDatabase(path));
    error.clear();
    OpenStatus status = db->Connect(error);
    failedRc = db->failedRc_;
    OpenResult result{nullptr, nullptr, true, false, path, {}};
    int skipped = 0;
    if (status == OpenStatus::Ok) {
      auto prefs = std::make_unique<PrefsStore>(db);
      auto saveFile = std::make_unique<SaveFileStore>(db);
      int rc = SQLITE_OK;
      std::optional<int> prefsSkipped = prefs->Load(rc), saveSkipped;
      if (prefsSkipped) saveSkipped = saveFile->Load(rc);
      if (saveSkipped) {
        skipped = *prefsSkipped + *saveSkipped;
        result.prefs = std::move(prefs);
        result.saveFile = std::move(saveFile);
      } else {
        error = sqlite3_errmsg(db->db_);
        failedRc = rc;
        status = IsDamage(rc) ? OpenStatus::Damaged : OpenStatus::Failed;
      }
    }

    if (status == OpenStatus::Ok) {
      sqlite3_db_config(db->db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
      if (skipped > 0) Log::Warning("Ignored " + std::to_string(skipped) + " unreadable saved value(s)");
      opened = db;
      return result;
    }
    db.reset();  // close before renaming or giving up
    if (status == OpenStatus::Damaged && attempt == 0 && mayMoveAside) {
      std::string moveError;
      if (auto aside = MoveAside(path, moveError)) {
        Log::Warning("Saved data " + path + " was unreadable (" + error + "); moved it to " + *aside +
                     " and started with fresh data");
        continue;
      }
      error += "; " + moveError;
    }
    return std::nullopt;
  }
}

OpenResult SqliteDatabase::Open(const std::string& dataDir) {
  std::string error;
  if (!MakePrivateFolder(dataDir, error)) {
    Log::Error("Cannot use the data folder " + dataDir + " (" + error + "); progress will not be saved this session");
    StoreNotices::Raise(StoreNotice::ChangesNotKept);
    return InMemory();
  }
  // Once resolved, no link lies on the way to the folder: SQLite refuses a link anywhere in a
  // database's path, and inside the folder that is what is wanted.
  const std::string folder = ResolveFolder(dataDir, error);
  if (folder.empty()) {
    Log::Error("Cannot use the data folder " + dataDir + " (" + error + "); progress will not be saved this session");
    StoreNotices::Raise(StoreNotice::ChangesNotKept);
    return InMemory();
  }
  OpenResult result = OpenIn(folder);
  result.folder = folder;
  return result;
}

OpenResult SqliteDatabase::OpenIn(const std::string& dataDir) {
  std::string error;
  const std::string path = (fs::path(dataDir) / kFileName).string();
  if (!CanWriteIn(dataDir, path)) {
    std::error_code ec;
    if (fs::exists(path, ec) || IsSymlink(path))
      return OpenReadOnly(path, "the data folder or the file cannot be written");
    Log::Error("Cannot use the data folder " + dataDir + " (it cannot be written); progress will not be saved this session");
    StoreNotices::Raise(StoreNotice::ChangesNotKept);
    return InMemory();
  }
  std::shared_ptr<SqliteDatabase> db;
  int failedRc = SQLITE_OK;
  if (auto result = OpenAt(path, true, error, db, failedRc)) return std::move(*result);
  if (IsNoRoom(failedRc))
    if (auto result = OpenForReading(path, error)) {
      Log::Error("Cannot write the saved data " + path + " (" + error +
                 "); play goes on with the progress read from it, changes are kept in memory and saving is tried "
                 "again later");
      StoreNotices::Raise(StoreNotice::SaveFailing);
      return std::move(*result);
    }
  Log::Error("Cannot use the saved data " + path + " (" + error + "); progress will not be saved this session");
  StoreNotices::Raise(StoreNotice::ChangesNotKept);
  return InMemory();
}

// The file cannot be opened for writing (a full disk): its progress is read with nothing written,
// and the stores keep every change in memory until a later try opens the file for writing.
std::optional<OpenResult> SqliteDatabase::OpenForReading(const std::string& path, const std::string& why) {
  std::shared_ptr<SqliteDatabase> db(new SqliteDatabase(path));
  std::string error;
  if (db->Connect(error, true) != OpenStatus::Ok) return std::nullopt;
  auto prefs = std::make_unique<PrefsStore>(db);
  auto saveFile = std::make_unique<SaveFileStore>(db);
  int rc = SQLITE_OK;
  if ((db->hasTable_[0] && !prefs->Load(rc)) || (db->hasTable_[1] && !saveFile->Load(rc))) return std::nullopt;
  db->CloseFile();
  db->waitingForRoom_ = true;
  db->writeFailing_ = true;  // said above, once
  db->lastError_ = why;
  db->lastTry_ = std::chrono::steady_clock::now();
  return OpenResult{std::move(prefs), std::move(saveFile), true, false, path, {}};
}

// SQLite cannot read a file of ours in a folder it may not write (its -shm is missing there),
// so a copy of the file and its -wal in a temporary folder is read, then removed.
OpenResult SqliteDatabase::OpenReadOnly(const std::string& path, const std::string& why) {
  std::string error;
  std::optional<OpenResult> result;
  std::error_code ec;
  std::string copyDir = (fs::temp_directory_path(ec) / "pp-readonly-XXXXXX").string();
  if (IsSymlink(path) || IsSymlink(path + "-wal")) {
    error = "a symbolic link is not followed";
  } else if (ec || !::mkdtemp(copyDir.data())) {
    error = "no temporary folder to read it in";
    copyDir.clear();
  } else {
    const std::string copy = (fs::path(copyDir) / kFileName).string();
    fs::copy_file(path, copy, ec);
    if (!ec && fs::exists(path + "-wal")) fs::copy_file(path + "-wal", copy + "-wal", ec);
    // The copies take the originals' modes; one of 0400 would make SQLite open it read-only,
    // which the open refuses. The copies are ours to open read-write.
    for (const char* suffix : {"", "-wal"}) {
      std::error_code perm;
      if (!ec && fs::exists(copy + suffix, perm)) fs::permissions(copy + suffix, fs::perms(0600), perm);
    }
    if (ec) {
      error = "cannot be read: " + ec.message();
    } else {
      std::shared_ptr<SqliteDatabase> db;
      int failedRc = SQLITE_OK;
      result = OpenAt(copy, false, error, db, failedRc);
      if (db) db->Detach();
    }
  }
  if (!copyDir.empty()) fs::remove_all(copyDir, ec);
  StoreNotices::Raise(StoreNotice::ChangesNotKept);
  if (!result) {
    Log::Error("Cannot read the saved data " + path + " (" + error + "); progress will not be saved this session");
    return InMemory();
  }
  Log::Warning("Saved data " + path + " can only be read (" + why +
               "); play goes on with it, but changes this session will not be kept");
  result->persistent = false;
  result->readOnly = true;
  result->path = path;
  return std::move(*result);
}

std::string DefaultDataDir() {
  // Relative XDG paths are to be ignored, as the base-directory rules say.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return std::string(xdg) + "/pocket-puzzles";
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    const passwd* pw = getpwuid(getuid());
    home = pw && pw->pw_dir ? pw->pw_dir : ".";
  }
  return std::string(home) + "/.local/share/pocket-puzzles";
}

}  // namespace backends::native
