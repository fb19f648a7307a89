#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace sh::server {

// The day tables as answered last, kept with the database stamp they were made from: most
// requests read a table that has not changed since, and a stamp costs one small query where
// a table costs a query and its JSON.
class DailyTableCache {
 public:
  static constexpr size_t kMaxTables = 32;

  std::optional<std::string> Find(const std::string& key, const std::string& stamp);
  void Store(const std::string& key, const std::string& stamp, std::string json);

 private:
  struct Table {
    std::string stamp;
    std::string json;
  };
  std::mutex mutex_;
  std::unordered_map<std::string, Table> tables_;
};

}  // namespace sh::server
