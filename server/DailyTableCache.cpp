/*
 * Keeps one finished answer per key and lets a single caller at a time make a newer one. Claim
 * returns an answer, gives the caller the job, or tells it that another has the job. The job ends
 * with Store or Abandon, which both wake the callers in WaitMade so they can claim again.
 */
#include "server/DailyTableCache.h"

#include <iterator>

namespace sh::server {

DailyTableCache::Json DailyTableCache::Claim(const std::string& key, int64_t generation,
                                             bool& make) {
  std::lock_guard lock(mutex_);
  make = false;
  auto found = tables_.find(key);
  if (found == tables_.end()) {
    // Only a few days are asked for at once; past that the idle ones go.
    if (tables_.size() >= kMaxTables)
      for (auto it = tables_.begin(); it != tables_.end();)
        it = it->second.making ? std::next(it) : tables_.erase(it);
    found = tables_.try_emplace(key).first;
  }
  Table& table = found->second;
  // A caller needing generation 5 is not given an answer of 4, but 6 will do.
  if (table.json && table.generation >= generation) return table.json;
  if (table.making) return nullptr;
  table.making = make = true;
  return nullptr;
}

void DailyTableCache::Store(const std::string& key, int64_t generation, Json json) {
  {
    std::lock_guard lock(mutex_);
    Table& table = tables_[key];
    // A result no newer than the kept one is dropped, yet the job still ends below.
    if (generation > table.generation) {
      table.generation = generation;
      table.json.swap(json);  // the one replaced is let go below, outside the lock
    }
    table.making = false;
  }
  made_.notify_all();
}

void DailyTableCache::Abandon(const std::string& key) {
  {
    std::lock_guard lock(mutex_);
    if (auto found = tables_.find(key); found != tables_.end()) found->second.making = false;
  }
  made_.notify_all();
}

void DailyTableCache::WaitMade(const std::string& key) {
  std::unique_lock lock(mutex_);
  made_.wait(lock, [&] {
    // An entry swept out by Claim has no maker, so there is nothing to wait for.
    auto found = tables_.find(key);
    return found == tables_.end() || !found->second.making;
  });
}

}  // namespace sh::server
