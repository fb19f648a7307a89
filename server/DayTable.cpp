#include "server/DayTable.h"

namespace sh::server {

// As the database lists them (SqlStorage::DailyEntries).
bool DayTable::Lists(Listed listed, const DailyEntry& e) {
  switch (listed) {
    case Listed::all:
      return true;
    case Listed::notSuspect:
      return e.verification == Verification::none || e.verification == Verification::verified;
    case Listed::verified:
      return e.verification == Verification::verified;
  }
  return false;
}

void DayTable::Add(const DailyEntry& entry) {
  if (!entries_.try_emplace(entry.id, entry).second) return;
  for (Listed listed : {Listed::all, Listed::notSuspect, Listed::verified})
    if (Lists(listed, entry)) lists_[static_cast<size_t>(listed)].insert(KeyOf(entry));
  byUser_.try_emplace(entry.userId, entry.id);
}

size_t DayTable::size(Listed listed) const { return Of(listed).size(); }

void DayTable::Visit(Listed listed, size_t first, size_t count,
                     const std::function<void(const DailyEntry&)>& visit) const {
  const Ranked& ranked = Of(listed);
  if (first >= ranked.size()) return;
  auto it = ranked.find_by_order(first);
  for (size_t i = 0; i < count && it != ranked.end(); ++i, ++it) visit(entries_.at(it->second));
}

std::optional<std::pair<size_t, const DailyEntry*>> DayTable::Find(const std::string& userId,
                                                                   Listed listed) const {
  const auto user = byUser_.find(userId);
  if (user == byUser_.end()) return std::nullopt;
  const DailyEntry& entry = entries_.at(user->second);
  if (!Lists(listed, entry)) return std::nullopt;
  return std::pair{Of(listed).order_of_key(KeyOf(entry)) + 1, &entry};
}

}  // namespace sh::server
