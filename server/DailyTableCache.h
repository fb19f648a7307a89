#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace sh::server {

// The whole-day answers as made last, kept with the generation of the in-memory table they were
// made from: a whole day is written out once per change, however often it is asked for.
class DailyTableCache {
 public:
  static constexpr size_t kMaxTables = 32;

  // Shared, not copied: a whole day of 100,000 entries is some 10 MB.
  using Json = std::shared_ptr<const std::string>;
  Json Find(const std::string& key, const std::string& stamp);
  void Store(const std::string& key, const std::string& stamp, Json json);

 private:
  struct Table {
    std::string stamp;
    Json json;
  };
  std::mutex mutex_;
  std::unordered_map<std::string, Table> tables_;
};

}  // namespace sh::server
