#pragma once
// One day's entries in rank order (combined score descending, earlier upload first), kept in
// memory: an insert, a player's rank and any slice of rows cost O(log n), whatever the size of
// the day. Each listing (every entry, the unsuspected, the verified) is ranked apart.

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "server/Storage.h"

namespace sh::server {

class DayTable {
 public:
  // Adds an entry the table does not hold yet (an entry number already there is ignored).
  void Add(const DailyEntry& entry);
  size_t size(Listed listed) const;
  // Calls `visit` with the entries of ranks first+1 .. first+count, in rank order.
  void Visit(Listed listed, size_t first, size_t count,
             const std::function<void(const DailyEntry&)>& visit) const;
  // The 1-based rank and entry of a user's run, if the user has one on the table.
  std::optional<std::pair<size_t, const DailyEntry*>> Find(const std::string& userId,
                                                           Listed listed) const;

 private:
  using Key = std::pair<int64_t, int64_t>;  // (-combined score, entry number)
  using Ranked =
      __gnu_pbds::tree<Key, __gnu_pbds::null_type, std::less<Key>, __gnu_pbds::rb_tree_tag,
                       __gnu_pbds::tree_order_statistics_node_update>;
  static Key KeyOf(const DailyEntry& e) { return {-e.combinedScore, e.id}; }

  static bool Lists(Listed listed, const DailyEntry& e);
  const Ranked& Of(Listed listed) const { return lists_[static_cast<size_t>(listed)]; }

  Ranked lists_[3];  // by Listed
  std::unordered_map<int64_t, DailyEntry> entries_;
  std::unordered_map<std::string, int64_t> byUser_;
};

}  // namespace sh::server
