#include "server/DailyTableCache.h"

namespace sh::server {

DailyTableCache::Json DailyTableCache::Find(const std::string& key, const std::string& stamp) {
  std::lock_guard lock(mutex_);
  auto found = tables_.find(key);
  if (found == tables_.end() || found->second.stamp != stamp) return nullptr;
  return found->second.json;
}

void DailyTableCache::Store(const std::string& key, const std::string& stamp, Json json) {
  std::lock_guard lock(mutex_);
  // Only a few days are asked for at once; past that the map simply starts again.
  if (tables_.size() >= kMaxTables && !tables_.contains(key)) tables_.clear();
  tables_[key] = Table{stamp, std::move(json)};
}

}  // namespace sh::server
