#include "server/DayTables.h"

#include <algorithm>

namespace sh::server {

DayTables::DayTables(Storage& storage, std::chrono::milliseconds recheck)
    : storage_(storage), recheck_(recheck) {}

std::shared_ptr<DayTables::Day> DayTables::DayOf(const std::string& date) {
  std::lock_guard lock(mutex_);
  auto [it, fresh] = days_.try_emplace(date);
  if (fresh) {
    it->second = std::make_shared<Day>();
    // Only a few days are asked for at once: past the bound the one unused longest goes.
    if (days_.size() > kMaxDays) {
      auto oldest = std::min_element(days_.begin(), days_.end(), [&](const auto& a, const auto& b) {
        return (a.first == date ? Clock::time_point::max() : a.second->used) <
               (b.first == date ? Clock::time_point::max() : b.second->used);
      });
      days_.erase(oldest);
    }
  }
  it->second->used = Clock::now();
  return it->second;
}

void DayTables::Refresh(const std::string& date, Day& day) {
  std::unique_lock state(day.stateLock);
  const auto now = Clock::now();
  if (day.loaded && (day.rebuilding || now - day.checked < recheck_)) return;
  if (!day.loaded && day.rebuilding) {
    // The first load of a day: everyone waits for the one that reads it.
    day.loadedOrFailed.wait(state, [&] { return day.loaded || !day.rebuilding; });
    if (day.loaded) return;
  }
  day.rebuilding = true;
  const bool loaded = day.loaded;
  const int64_t expected = day.version + day.ownSince;
  state.unlock();
  try {
    int64_t version = storage_.DayVersion(date);
    if (loaded && version <= expected) {
      state.lock();
      // Nobody else wrote: the table stands (an own insert not yet counted leaves it as is).
      if (version == day.version + day.ownSince) {
        day.version = version;
        day.ownSince = 0;
      }
      day.checked = now;
      day.rebuilding = false;
      return;
    }
    // The version is read before the entries: an insert in between is read again next time.
    DayTable table;
    for (const DailyEntry& e : storage_.DailyEntries(date, Listed::all)) table.Add(e);
    ++rebuilds_;
    {
      std::unique_lock write(day.tableLock);
      day.table = std::move(table);
      day.generation = ++generations_;
    }
    state.lock();
    day.version = version;
    day.ownSince = 0;
    day.loaded = true;
    day.checked = Clock::now();
    day.rebuilding = false;
    day.loadedOrFailed.notify_all();
  } catch (...) {
    state.lock();
    day.rebuilding = false;
    day.loadedOrFailed.notify_all();
    throw;
  }
}

void DayTables::Read(const std::string& date,
                     const std::function<void(const DayTable&, int64_t)>& read) {
  const std::shared_ptr<Day> day = DayOf(date);
  Refresh(date, *day);
  std::shared_lock lock(day->tableLock);
  read(day->table, day->generation);
}

void DayTables::Added(const DailyEntry& entry, int64_t version) {
  std::shared_ptr<Day> day;
  {
    std::lock_guard lock(mutex_);
    auto found = days_.find(entry.date);
    if (found == days_.end()) return;  // loaded with the entry when first asked for
    day = found->second;
  }
  {
    std::unique_lock write(day->tableLock);
    day->table.Add(entry);
    day->generation = ++generations_;
  }
  std::lock_guard state(day->stateLock);
  if (!day->loaded) return;
  ++day->ownSince;
  // In order with the version this process knew: nobody else wrote in between.
  if (version == day->version + day->ownSince) {
    day->version = version;
    day->ownSince = 0;
  }
}

}  // namespace sh::server
