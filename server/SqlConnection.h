#pragma once
// One database connection, as the shared SQL storage sees it. Queries are written once with
// $1, $2 ... placeholders; every value is bound, never spliced into the text.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace sh::server {

using SqlValue = std::variant<int64_t, std::string>;

struct SqlRow {
  std::vector<std::optional<std::string>> columns;
  int64_t Int(size_t i) const;
  std::string Text(size_t i) const;
};

class SqlConnection {
 public:
  virtual ~SqlConnection() = default;
  // Runs one statement (in its own transaction, or in Migrate's) and returns its rows; throws
  // StorageError.
  virtual std::vector<SqlRow> Run(const std::string& sql, const std::vector<SqlValue>& params) = 0;
  // Rows the last statement inserted, changed or deleted.
  virtual int64_t Changes() = 0;
  // Runs `body` in one transaction that also holds the schema lock, so two processes starting
  // on one database do not migrate it at once. `body` runs statements with Run.
  virtual void Migrate(const std::function<void()>& body) = 0;
  // Runs `body` in one transaction (taking the write lock at once where there is one); `body`
  // runs statements with Run. Throws StorageError; nothing of a failed body stays.
  virtual void Transaction(const std::function<void()>& body) = 0;
  // True when the database takes one writer at a time (SQLite): the storage then queues its
  // writers itself instead of leaving them to the busy timeout's sleeps.
  virtual bool SingleWriter() const = 0;
  // What a migration writes for an auto-numbered primary key column.
  virtual std::string SerialKey() const = 0;
  // The statement that writes a consistent copy of the database to the file $1, or empty.
  virtual std::string BackupStatement() const { return ""; }
};

}  // namespace sh::server
