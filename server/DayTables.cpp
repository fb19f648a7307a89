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

std::shared_ptr<DayTables::Day> DayTables::Existing(const std::string& date) {
  std::lock_guard lock(mutex_);
  auto found = days_.find(date);
  return found == days_.end() ? nullptr : found->second;
}

bool DayTables::Explains(const Day& day, int64_t version) {
  if (version <= day.version) return true;
  // Every version is one change: those after the table's are all this process's own inserts.
  const auto own = std::distance(day.own.begin(), day.own.upper_bound(version));
  return version - day.version == own;
}

bool DayTables::Settled(const Day& day, int64_t ticket) {
  return day.inserting.empty() || *day.inserting.begin() > ticket;
}

void DayTables::Advance(Day& day, int64_t version) {
  day.version = std::max(day.version, version);
  day.own.erase(day.own.begin(), day.own.upper_bound(day.version));
}

void DayTables::Done(Day& day, int64_t ticket) { day.inserting.erase(ticket); }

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
  day.reading = !loaded;
  state.unlock();
  try {
    const int64_t version = storage_.DayVersion(date);
    if (loaded) {
      state.lock();
      // An earlier version that waited for this process's inserts, now all in: judged now.
      if (day.unexplained != 0 && Settled(day, day.unexplainedTicket) &&
          Explains(day, day.unexplained)) {
        Advance(day, day.unexplained);
        day.unexplained = 0;
      }
      bool stands = true;
      if (Explains(day, version)) {
        Advance(day, version);
        day.unexplained = 0;
        day.checked = now;
      } else {
        // Perhaps this process's own inserts, committed and a moment from being added: the
        // table stands until every insert announced by the time of the look is in, and the
        // version is judged then.
        if (day.unexplained == 0) {
          day.unexplained = version;
          day.unexplainedTicket = day.tickets;
        }
        stands = !Settled(day, day.unexplainedTicket);
      }
      if (stands) {
        day.rebuilding = false;
        return;
      }
      // Another process changed the day: its changed rows, when they account for every version
      // since the table's, are enough.
      const int64_t base = day.version;
      state.unlock();
      const std::vector<DailyChange> changes = storage_.DailyChangesAfter(date, base);
      state.lock();
      std::vector<int64_t> seen(day.own.begin(), day.own.upper_bound(version));
      for (const DailyChange& c : changes)
        if (c.version > base && c.version <= version) seen.push_back(c.version);
      std::sort(seen.begin(), seen.end());
      seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
      if (static_cast<int64_t>(seen.size()) == version - base) {
        state.unlock();
        {
          std::unique_lock write(day.tableLock);
          for (const DailyChange& c : changes) day.table.Put(c.entry);
          day.generation = ++generations_;
        }
        state.lock();
        ++updates_;
        Advance(day, version);
        day.unexplained = 0;
        day.checked = now;
        day.rebuilding = false;
        return;
      }
      // A removal, or an entry changed twice: the whole day is read again.
      day.reading = true;
      state.unlock();
    }
    // The version is read before the entries: an insert in between is read again next time.
    DayTable table;
    for (const DailyEntry& e : storage_.DailyEntries(date, Listed::all)) table.Add(e);
    ++rebuilds_;
    {
      std::unique_lock write(day.tableLock);
      state.lock();
      // This process's inserts since the read began are in the old table and may not be in the
      // rows read: they are kept, and their versions stay this process's own.
      for (const DailyEntry& e : day.addedWhileReading) table.Add(e);
      day.addedWhileReading.clear();
      day.reading = false;
      day.table = std::move(table);
      day.generation = ++generations_;
    }
    Advance(day, version);
    day.unexplained = 0;
    day.loaded = true;
    day.checked = Clock::now();
    day.rebuilding = false;
    day.loadedOrFailed.notify_all();
  } catch (...) {
    if (!state.owns_lock()) state.lock();
    day.reading = false;
    day.addedWhileReading.clear();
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

int64_t DayTables::Adding(const std::string& date) {
  const auto day = Existing(date);
  if (!day) return 0;
  std::lock_guard state(day->stateLock);
  day->inserting.insert(++day->tickets);
  return day->tickets;
}

void DayTables::NotAdded(const std::string& date, int64_t ticket) {
  if (const auto day = Existing(date)) {
    std::lock_guard state(day->stateLock);
    Done(*day, ticket);
  }
}

void DayTables::Added(const DailyEntry& entry, int64_t version, int64_t ticket) {
  const auto day = Existing(entry.date);
  if (!day) return;  // loaded with the entry when first asked for
  std::unique_lock write(day->tableLock);
  day->table.Add(entry);
  day->generation = ++generations_;
  std::lock_guard state(day->stateLock);
  Done(*day, ticket);
  if (day->reading) day->addedWhileReading.push_back(entry);
  if (version > day->version) day->own.insert(version);
}

}  // namespace sh::server
