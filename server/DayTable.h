#pragma once
// One day's entries in rank order (combined score descending, earlier upload first), kept in
// memory: an insert, a player's rank and any slice of rows cost O(log n), whatever the size of
// the day. Each listing (every entry, the unsuspected, the verified) is ranked apart. Each entry
// keeps its row of the game's table as JSON text, written once when it is added: answers are
// copied together from those rows, never written out again per request. For the whole day the
// rows are also kept in blocks of a few hundred, each block's text made once and shared until an
// insert falls into it, so a day that changes all the time is not copied whole for every answer.

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "server/SharedText.h"
#include "server/Storage.h"

namespace sh::server {

// One row of the game's table: {"result":..,"depth":..,..,"playername":"..","verified":..}, with
// "run" on a verified row.
void AppendGameRow(std::string& out, const DailyEntry& e);

class DayTable {
 public:
  // Adds an entry the table does not hold yet (an entry number already there is ignored).
  void Add(const DailyEntry& entry);
  // Adds the entry, or puts it in place of the one with its number (a check's outcome changed it).
  void Put(const DailyEntry& entry);
  size_t size(Listed listed) const;
  // Calls `visit` with the entries of ranks first+1 .. first+count, in rank order.
  void Visit(Listed listed, size_t first, size_t count,
             const std::function<void(const DailyEntry&)>& visit) const;
  // Appends the game's rows of ranks first+1 .. first+count to `out`, separated by commas.
  void AppendRows(Listed listed, size_t first, size_t count, std::string& out) const;
  // Every row of the listing, in rank order and separated by commas, as shared pieces.
  void AppendAllRows(Listed listed, SharedText& out) const;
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
  static constexpr Key kFirstKey{std::numeric_limits<int64_t>::min(),
                                 std::numeric_limits<int64_t>::min()};
  // The rows from its first key up to the next block's; a block past twice this is split.
  static constexpr size_t kBlockRows = 256;
  struct Block {
    size_t rows = 0;
    mutable SharedText::Piece text;  // made when first asked for, dropped when the block changes
  };
  using Ranked = __gnu_pbds::tree<Key, const Stored*, std::less<Key>, __gnu_pbds::rb_tree_tag,
                                  __gnu_pbds::tree_order_statistics_node_update>;
  static Key KeyOf(const DailyEntry& e) { return {-e.combinedScore, e.id}; }

  static bool Lists(Listed listed, const DailyEntry& e);
  const Ranked& Of(Listed listed) const { return lists_[static_cast<size_t>(listed)]; }
  void Each(Listed listed, size_t first, size_t count,
            const std::function<void(const Stored&)>& visit) const;

  void AddToBlock(size_t list, const Key& key);
  void RemoveFromBlock(size_t list, const Key& key);

  Ranked lists_[3];  // by Listed
  std::map<Key, Block> blocks_[3]{{{kFirstKey, {}}}, {{kFirstKey, {}}}, {{kFirstKey, {}}}};
  // Readers share the table; the blocks' texts are made by one of them at a time.
  std::unique_ptr<std::mutex> textLock_ = std::make_unique<std::mutex>();
  // Nodes stay where they are: the trees point at the entries, and the users' index at their ids.
  std::unordered_map<int64_t, Stored> entries_;
  std::unordered_map<std::string_view, const Stored*> byUser_;
};

}  // namespace sh::server
