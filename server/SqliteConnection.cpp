/*
 * Runs SQL on one SQLite handle and returns each row as optional strings, with NULL as an empty
 * optional. Run gets its statement from Prepare, which compiles a text once and keeps it in
 * statements_ until the destructor finalizes it. Failures of SQLite calls become StorageError
 * carrying SQLite's message. The handle is opened without SQLite's own mutex, so only one thread
 * may use a connection at a time.
 */
#include "server/SqliteConnection.h"

#include "server/Storage.h"

namespace sh::server {

SqliteConnection::SqliteConnection(const std::string& path) {
  if (sqlite3_open_v2(path.c_str(), &db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    // A failed open usually still yields a handle, which holds the message and has to be closed;
    // it is null only when memory ran out.
    std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw StorageError("cannot open " + path + ": " + message);
  }
  sqlite3_busy_timeout(db_, 5000);
  try {
    Plain("PRAGMA journal_mode=WAL");
    Plain("PRAGMA synchronous=NORMAL");
  } catch (...) {
    // The destructor does not run when a constructor throws, so the handle must be closed here.
    sqlite3_close_v2(db_);
    throw;
  }
}

SqliteConnection::~SqliteConnection() {
  for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
  statements_.clear();
  // A plain close that finds a statement still open returns BUSY and leaves the file open, with
  // its write-ahead log beside it; close_v2 closes as soon as the last statement is gone.
  sqlite3_close_v2(db_);
}

void SqliteConnection::Plain(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    std::string text = message ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    throw StorageError(std::string(sql) + ": " + text);
  }
}

sqlite3_stmt* SqliteConnection::Prepare(const std::string& sql) {
  if (auto found = statements_.find(sql); found != statements_.end()) return found->second;
  // SQLite reads ?N where PostgreSQL reads $N.
  std::string local = sql;
  // Replaces every dollar sign, even inside a quoted literal, so statements must use it for
  // parameters only. The cache key stays the original text.
  for (char& c : local)
    if (c == '$') c = '?';
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db_, local.c_str(), -1, &statement, nullptr) != SQLITE_OK)
    throw StorageError("prepare failed: " + std::string(sqlite3_errmsg(db_)) + " in " + sql);
  statements_.emplace(sql, statement);
  return statement;
}

std::vector<SqlRow> SqliteConnection::Run(const std::string& sql,
                                          const std::vector<SqlValue>& params) {
  sqlite3_stmt* statement = Prepare(sql);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  for (size_t i = 0; i < params.size(); ++i) {
    const int index = static_cast<int>(i + 1);
    int rc = SQLITE_OK;
    if (const auto* number = std::get_if<int64_t>(&params[i]))
      rc = sqlite3_bind_int64(statement, index, *number);
    else {
      const std::string& text = std::get<std::string>(params[i]);
      // SQLITE_TRANSIENT makes SQLite copy the text, so the binding does not depend on how long
      // params lives.
      rc = sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                             SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK) throw StorageError("bind failed: " + std::string(sqlite3_errmsg(db_)));
  }
  std::vector<SqlRow> rows;
  for (;;) {
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) {
      // Copied before the reset, because later SQLite calls may overwrite the message.
      std::string message = sqlite3_errmsg(db_);
      sqlite3_reset(statement);
      throw StorageError("query failed: " + message + " in " + sql);
    }
    SqlRow row;
    const int count = sqlite3_column_count(statement);
    for (int c = 0; c < count; ++c) {
      if (sqlite3_column_type(statement, c) == SQLITE_NULL) {
        row.columns.emplace_back();
        continue;
      }
      // The text call comes before the byte count, because it may convert the value, an integer
      // for example, and the count must be that of the converted text.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
      row.columns.emplace_back(
          std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, c))));
    }
    rows.push_back(std::move(row));
  }
  sqlite3_reset(statement);
  return rows;
}

// SELECT statements leave this count alone, so it is meaningful only right after a write.
int64_t SqliteConnection::Changes() { return sqlite3_changes64(db_); }

void SqliteConnection::Migrate(const std::function<void()>& body) {
  // IMMEDIATE takes the write lock first, so two processes opening one file migrate in turn.
  Plain("BEGIN IMMEDIATE");
  try {
    body();
    // COMMIT is inside the try so that a failed commit is rolled back as well. The result of
    // ROLLBACK is ignored to let the first error reach the caller.
    Plain("COMMIT");
  } catch (...) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

}  // namespace sh::server
