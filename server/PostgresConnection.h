#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "server/SqlConnection.h"

namespace sh::server {

// A libpqxx connection. Statements are prepared once per connection; each runs on its own as
// one implicit transaction, or inside Migrate's explicit one.
class PostgresConnection : public SqlConnection {
 public:
  explicit PostgresConnection(const std::string& address);  // throws StorageError
  ~PostgresConnection() override;

  std::vector<SqlRow> Run(const std::string& sql, const std::vector<SqlValue>& params) override;
  int64_t Changes() override { return changes_; }
  void Migrate(const std::function<void()>& body) override;
  void Transaction(const std::function<void()>& body) override;
  bool SingleWriter() const override { return false; }
  std::string SerialKey() const override { return "BIGSERIAL PRIMARY KEY"; }

 private:
  struct Link;  // the libpqxx connection and the open migration, if any
  std::unique_ptr<Link> link_;
  std::unordered_map<std::string, std::string> prepared_;  // statement text -> name
  int64_t changes_ = 0;
};

}  // namespace sh::server
