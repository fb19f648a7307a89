#pragma once

#include <sqlite3.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "server/SqlConnection.h"

namespace sh::server {

// A connection to one SQLite file in WAL mode, with its prepared statements kept for reuse and
// a busy timeout so writers from other connections wait instead of failing.
class SqliteConnection : public SqlConnection {
 public:
  explicit SqliteConnection(const std::string& path);  // throws StorageError
  ~SqliteConnection() override;
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  std::vector<SqlRow> Run(const std::string& sql, const std::vector<SqlValue>& params) override;
  int64_t Changes() override;
  void Migrate(const std::function<void()>& body) override;
  void Transaction(const std::function<void()>& body) override { Migrate(body); }
  bool SingleWriter() const override { return true; }
  std::string SerialKey() const override { return "INTEGER PRIMARY KEY"; }
  std::string BackupStatement() const override { return "VACUUM INTO $1"; }

 private:
  sqlite3_stmt* Prepare(const std::string& sql);
  void Plain(const char* sql);

  sqlite3* db_ = nullptr;
  std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace sh::server
