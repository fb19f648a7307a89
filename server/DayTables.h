#pragma once
// The ranked tables of the days being asked for, kept in memory beside the database. This
// process's uploads go straight in; another process's show in the day's version row, which is
// looked at now and then (a key lookup, not a count), and then the day is read again, once,
// while the requests meanwhile answer from the table they have.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <string>
#include <vector>

#include "server/DayTable.h"
#include "server/Storage.h"

namespace sh::server {

class DayTables {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr size_t kMaxDays = 16;
  DayTables(Storage& storage, std::chrono::milliseconds recheck);

  // Calls `read` with the day's table (current to within the recheck interval) and a number
  // that changes whenever the table does, under a shared lock.
  void Read(const std::string& date,
            const std::function<void(const DayTable& table, int64_t generation)>& read);
  // This process is about to store an entry of `date`: until its Added (or NotAdded), a day
  // version the table cannot account for may be that insert's, not another process's. Returns
  // the insert's ticket for those two.
  int64_t Adding(const std::string& date);
  // This process stored `entry`; `version` is the day's version its insert made.
  void Added(const DailyEntry& entry, int64_t version, int64_t ticket);
  // The insert announced by Adding stored nothing (already stored, or it failed).
  void NotAdded(const std::string& date, int64_t ticket);
  // Rebuilds so far (each a read of a whole day from the database), and updates (a read of the
  // entries another process changed).
  int64_t rebuilds() const { return rebuilds_; }
  int64_t updates() const { return updates_; }

 private:
  struct Day {
    std::shared_mutex tableLock;  // the table itself: shared to read, alone to change
    DayTable table;
    int64_t generation = 0;
    std::mutex stateLock;  // what follows
    std::condition_variable loadedOrFailed;
    bool loaded = false;
    bool rebuilding = false;  // a look at the version, or a whole read, is under way
    bool reading = false;     // a whole read is under way: entries added meanwhile are kept
    std::vector<DailyEntry> addedWhileReading;
    int64_t version = 0;            // the database's version the table is known to match...
    std::set<int64_t> own;          // ...and the later versions this process's own inserts made
    int64_t tickets = 0;            // inserts announced so far
    std::set<int64_t> inserting;    // the tickets of those not yet added (or given up)
    int64_t unexplained = 0;        // a version seen while inserts were under way...
    int64_t unexplainedTicket = 0;  // ...which may be theirs, up to this ticket
    Clock::time_point checked;
    Clock::time_point used;
  };

  std::shared_ptr<Day> DayOf(const std::string& date);
  std::shared_ptr<Day> Existing(const std::string& date);
  // Whether the table accounts for every change up to `version` (stateLock held).
  static bool Explains(const Day& day, int64_t version);
  // Whether the inserts up to `ticket` have all been added or given up (stateLock held).
  static bool Settled(const Day& day, int64_t ticket);
  static void Done(Day& day, int64_t ticket);
  // The table accounts for every change up to `version`: the own versions before it are done.
  static void Advance(Day& day, int64_t version);
  // Brings the day up to date if it is due for a look; returns once a table can be read.
  void Refresh(const std::string& date, Day& day);

  Storage& storage_;
  std::chrono::milliseconds recheck_;
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<Day>> days_;
  std::atomic<int64_t> rebuilds_ = 0;
  std::atomic<int64_t> updates_ = 0;
  // Generations count across all days, so a day dropped and read again never repeats one.
  std::atomic<int64_t> generations_ = 0;
};

}  // namespace sh::server
