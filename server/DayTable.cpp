/*
 * Keeps a day's entries ranked and their rows ready to be joined into answers. An entry is owned
 * by entries_, while the ranked trees and the user index only point at it, so all of them must
 * change together. Add and Put also keep each block's row count in step with its tree, because
 * AppendAllRows walks exactly that many rows from the block's first key.
 */
#include "server/DayTable.h"

#include <charconv>

#include "server/JsonText.h"

namespace sh::server {
namespace {

void AppendNumber(std::string& out, int64_t value) {
  // Room for any int64_t: 19 digits and a sign at most.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

}  // namespace

void AppendGameRow(std::string& out, const DailyEntry& e) {
  out += "{\"result\":";
  AppendNumber(out, e.result);
  out += ",\"depth\":";
  AppendNumber(out, e.depth);
  out += ",\"score\":";
  AppendNumber(out, e.score);
  out += ",\"combinedScore\":";
  AppendNumber(out, e.combinedScore);
  out += ",\"deathtype\":";
  AppendJsonString(out, e.deathtype);
  out += ",\"playername\":";
  AppendJsonString(out, e.username);
  // Members the game added later, which older games pass over: only a proven run can be watched.
  if (e.verification == Verification::verified) {
    out += ",\"verified\":true,\"run\":";
    AppendNumber(out, e.id);
  } else {
    out += ",\"verified\":false";
  }
  out += "}";
}

// As the database lists them (SqlStorage::DailyEntries).
bool DayTable::Lists(Listed listed, const DailyEntry& e) {
  switch (listed) {
    case Listed::all:
      return true;
    case Listed::notSuspect:
      // Leaves out pending entries as well as suspect ones.
      return e.verification == Verification::none || e.verification == Verification::verified;
    case Listed::verified:
      return e.verification == Verification::verified;
  }
  return false;
}

void DayTable::Add(const DailyEntry& entry) {
  auto [it, fresh] = entries_.try_emplace(entry.id);
  if (!fresh) return;
  Stored& stored = it->second;
  // Copied before anything is indexed: the keys and the user index must be built on the table's
  // own copy, since byUser_ holds a view of its userId.
  stored.entry = entry;
  AppendGameRow(stored.row, entry);
  stored.row.shrink_to_fit();
  for (Listed listed : {Listed::all, Listed::notSuspect, Listed::verified})
    if (Lists(listed, entry)) {
      const size_t i = static_cast<size_t>(listed);
      // Keys sort ascending, so the score is negated: 500 points as entry 7 gives (-500, 7), ahead
      // of (-500, 9) and of (-400, 3).
      lists_[i].insert({KeyOf(entry), &stored});
      // Comes after the insert into the tree, because a split finds its middle row there.
      AddToBlock(i, KeyOf(entry));
    }
  // A user's first run added stays the indexed one; a later run by the same user is listed but not
  // found by Find.
  byUser_.try_emplace(stored.entry.userId, &stored);
}

void DayTable::Put(const DailyEntry& entry) {
  const auto found = entries_.find(entry.id);
  if (found == entries_.end()) return Add(entry);
  const DailyEntry& old = found->second.entry;
  // An unchanged entry returns here, so the block texts already made are kept.
  if (old.verification == entry.verification && old.abandoned == entry.abandoned &&
      old.combinedScore == entry.combinedScore && old.userId == entry.userId &&
      old.username == entry.username && old.deathtype == entry.deathtype &&
      old.result == entry.result && old.depth == entry.depth && old.score == entry.score)
    return;
  for (Listed listed : {Listed::all, Listed::notSuspect, Listed::verified})
    if (Lists(listed, old)) {
      const size_t i = static_cast<size_t>(listed);
      // Removed under the old key, as a changed combined score gives the new entry another one.
      lists_[i].erase(KeyOf(old));
      RemoveFromBlock(i, KeyOf(old));
    }
  // Must come before the erase below, as the index key is a view into the entry. The user's index
  // may point at another run, which then stays.
  if (auto user = byUser_.find(old.userId); user != byUser_.end() && user->second == &found->second)
    byUser_.erase(user);
  entries_.erase(found);
  Add(entry);
}

void DayTable::RemoveFromBlock(size_t list, const Key& key) {
  // The block holding a key is the last one starting at or before it. The first block starts at
  // the lowest possible key, so there is always one to step back to.
  auto block = std::prev(blocks_[list].upper_bound(key));
  // Only the table's share is let go; an answer still being sent keeps the old piece alive. A
  // block left with no rows stays in the map.
  block->second.text.reset();
  --block->second.rows;
}

void DayTable::AddToBlock(size_t list, const Key& key) {
  auto& blocks = blocks_[list];
  auto block = std::prev(blocks.upper_bound(key));
  block->second.text.reset();
  if (++block->second.rows <= 2 * kBlockRows) return;
  // Split in two at the middle row; both halves are made again when next asked for.
  const size_t first = lists_[list].order_of_key(block->first);
  // At 513 rows the first 256 stay and the new block takes 257, starting at the row with index
  // 256.
  const size_t half = block->second.rows / 2;
  const Key middle = lists_[list].find_by_order(first + half)->first;
  blocks.emplace_hint(std::next(block), middle, Block{block->second.rows - half, nullptr});
  block->second.rows = half;
}

void DayTable::AppendAllRows(Listed listed, SharedText& out) const {
  static const SharedText::Piece comma = std::make_shared<const std::string>(",");
  const size_t list = static_cast<size_t>(listed);
  // Guards the texts among readers only. Add and Put reset them without it, so they need the table
  // to themselves.
  std::lock_guard lock(*textLock_);
  bool first = true;
  for (const auto& [key, block] : blocks_[list]) {
    // Skipped before the comma is written, or an emptied block would leave two commas in a row.
    if (block.rows == 0) continue;
    if (!block.text) {
      std::string text;
      text.reserve(block.rows * 112);
      // The block's first key may belong to an entry since removed; this then starts at the next
      // row.
      auto it = lists_[list].lower_bound(key);
      for (size_t i = 0; i < block.rows; ++i, ++it) {
        if (i > 0) text += ',';
        text += it->second->row;
      }
      block.text = std::make_shared<const std::string>(std::move(text));
    }
    if (!first) out.Append(comma);
    out.Append(block.text);
    first = false;
  }
}

size_t DayTable::size(Listed listed) const { return Of(listed).size(); }

void DayTable::Each(Listed listed, size_t first, size_t count,
                    const std::function<void(const Stored&)>& visit) const {
  const Ranked& ranked = Of(listed);
  // A start past the end visits nothing, and a count reaching past it is cut short.
  if (first >= ranked.size()) return;
  auto it = ranked.find_by_order(first);
  for (size_t i = 0; i < count && it != ranked.end(); ++i, ++it) visit(*it->second);
}

void DayTable::Visit(Listed listed, size_t first, size_t count,
                     const std::function<void(const DailyEntry&)>& visit) const {
  Each(listed, first, count, [&](const Stored& s) { visit(s.entry); });
}

void DayTable::AppendRows(Listed listed, size_t first, size_t count, std::string& out) const {
  bool comma = false;
  Each(listed, first, count, [&](const Stored& s) {
    if (comma) out += ',';
    out += s.row;
    comma = true;
  });
}

std::optional<DayTable::Own> DayTable::Find(const std::string& userId, Listed listed) const {
  const auto user = byUser_.find(userId);
  if (user == byUser_.end()) return std::nullopt;
  const Stored& stored = *user->second;
  if (!Lists(listed, stored.entry)) return std::nullopt;
  // The rank is the number of keys ahead, plus one. The entry and row point into the table, so
  // they must be used before it changes.
  return Own{Of(listed).order_of_key(KeyOf(stored.entry)) + 1, &stored.entry, stored.row};
}

}  // namespace sh::server
