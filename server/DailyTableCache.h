#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "server/SharedText.h"

namespace sh::server {

// The whole-day answers as made last, kept with the generation of the in-memory table they were
// made from: a whole day is written out once per change, however often it is asked for, and
// while one request writes it the others asking wait for that one instead of each writing their
// own (a whole day of 100,000 entries is some 10 MB).
class DailyTableCache {
 public:
  static constexpr size_t kMaxTables = 32;

  // Shared, not copied.
  using Json = std::shared_ptr<const SharedText>;

  // Called with the table's lock held, for a table of `generation`: the kept answer when it is
  // at least that new; else null, with `make` set when the caller is to make it (and then hand
  // it to Store or Abandon) and clear when another request is making one (see WaitMade).
  Json Claim(const std::string& key, int64_t generation, bool& make);
  void Store(const std::string& key, int64_t generation, Json json);
  void Abandon(const std::string& key);
  // Called without the table's lock: returns once nobody is making the answer for `key`.
  void WaitMade(const std::string& key);

 private:
  struct Table {
    int64_t generation = -1;
    Json json;
    bool making = false;
  };
  std::mutex mutex_;
  std::condition_variable made_;
  std::unordered_map<std::string, Table> tables_;
};

}  // namespace sh::server
