#pragma once
// One day's entries in rank order (combined score descending, earlier upload first), kept in
// memory: an insert, a player's rank and any slice of rows cost O(log n), whatever the size of
// the day. Each listing (every entry, the unsuspected, the verified) is ranked apart. Each entry
// keeps its row of the game's table as JSON text, written once when it is added: answers are
// copied together from those rows, never written out again per request.

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "server/Storage.h"

namespace sh::server {

// One row of the game's table: {"result":..,"depth":..,..,"playername":".."}.
void AppendGameRow(std::string& out, const DailyEntry& e);

class DayTable {
 public:
  // Adds an entry the table does not hold yet (an entry number already there is ignored).
  void Add(const DailyEntry& entry);
  size_t size(Listed listed) const;
  // Calls `visit` with the entries of ranks first+1 .. first+count, in rank order.
  void Visit(Listed listed, size_t first, size_t count,
             const std::function<void(const DailyEntry&)>& visit) const;
  // Appends the game's rows of ranks first+1 .. first+count to `out`, separated by commas.
  void AppendRows(Listed listed, size_t first, size_t count, std::string& out) const;
  // The bytes AppendRows writes for the whole listing.
  size_t RowBytes(Listed listed) const { return rowBytes_[static_cast<size_t>(listed)]; }
  // The 1-based rank, entry and game's row of a user's run, if the user has one on the table.
  struct Own {
    size_t rank;
    const DailyEntry* entry;
    std::string_view row;
  };
  std::optional<Own> Find(const std::string& userId, Listed listed) const;

 private:
  struct Stored {
    DailyEntry entry;
    std::string row;
  };
  using Key = std::pair<int64_t, int64_t>;  // (-combined score, entry number)
  using Ranked = __gnu_pbds::tree<Key, const Stored*, std::less<Key>, __gnu_pbds::rb_tree_tag,
                                  __gnu_pbds::tree_order_statistics_node_update>;
  static Key KeyOf(const DailyEntry& e) { return {-e.combinedScore, e.id}; }

  static bool Lists(Listed listed, const DailyEntry& e);
  const Ranked& Of(Listed listed) const { return lists_[static_cast<size_t>(listed)]; }
  void Each(Listed listed, size_t first, size_t count,
            const std::function<void(const Stored&)>& visit) const;

  Ranked lists_[3];  // by Listed
  size_t rowBytes_[3] = {0, 0, 0};
  // Nodes stay where they are: the trees point at the entries, and the users' index at their ids.
  std::unordered_map<int64_t, Stored> entries_;
  std::unordered_map<std::string_view, const Stored*> byUser_;
};

}  // namespace sh::server
