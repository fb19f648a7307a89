#pragma once
// Where the server keeps its data. Two backends (SQLite, PostgreSQL) share the schema and its
// migrations; uniqueness is left to the database so several server processes can share one.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace sh::server {

// Thrown by a backend when the database fails; the text is for the log, never for an answer.
class StorageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// none: not checked (no replay, or checking is off); pending: its replay waits for a free
// checker, in the database so that a restart resumes the queue.
enum class Verification { none = 0, verified = 1, suspect = 2, pending = 3 };

// How answers and the web table name a state.
inline const char* StateName(Verification v) {
  static constexpr const char* kNames[] = {"unverified", "verified", "suspect", "pending"};
  return kNames[static_cast<int>(v)];
}

// Which of a day's entries a table lists.
enum class Listed {
  all,         // every entry (the web table, which marks each one's state)
  notSuspect,  // unchecked or verified: the game's table when suspects are only flagged
  verified,    // only runs whose replay reproduced them
};

struct DailyEntry {
  int64_t id = 0;  // the run's public number, in upload order; set by the storage
  std::string userId;
  std::string date;  // "Y-M-D" without leading zeros
  int result = 0;
  int depth = 0;
  int score = 0;
  int64_t combinedScore = 0;
  std::string deathtype;
  std::string username;
  Verification verification = Verification::none;
  bool abandoned = false;  // its replay shows the run given up from the pause menu
};

// An entry as it last changed, with the day's version that change made.
struct DailyChange {
  int64_t version = 0;
  DailyEntry entry;
};

// A stored daily run with what the web viewer needs of it.
struct DailyRun {
  DailyEntry entry;
  std::string replay;  // empty when none was uploaded
  std::string steps;   // the viewer's board states once made, else empty
};

struct CloudSlot {
  std::string value;
  int64_t version = 0;
};

struct LeaderboardRow {
  int rank = 0;
  std::string userId;
  std::string alias;
  int64_t value = 0;
};

// A services score whose replay waits for a checker.
struct ScoreCheck {
  int64_t id = 0;
  std::string userId;
  std::string board;
  int64_t value = 0;
  std::string replay;
};

class Storage {
 public:
  virtual ~Storage() = default;

  // A query that reads the database (the health check); throws StorageError when it fails.
  virtual void Ping() = 0;
  // Called with the time each statement took, from the thread that ran it. Set before use.
  virtual void ObserveQueries(std::function<void(std::chrono::nanoseconds)> observer) = 0;

  virtual void AddUser(const std::string& id, int64_t createdAt) = 0;
  virtual bool UserExists(const std::string& id) = 0;
  // The alias shown on leaderboards; set at sign-in.
  virtual void SetAlias(const std::string& id, const std::string& alias) = 0;
  virtual std::optional<std::string> Alias(const std::string& id) = 0;

  // The new entry's number, or nullopt when the user already has an entry for that date: the
  // first one stands.
  // The replay is kept with the entry for the web viewer.
  // Each stored entry raises the date's version by one; `dayVersion`, when given, receives the
  // version this insert made.
  virtual std::optional<int64_t> AddDailyEntry(const DailyEntry& entry, const std::string& replay,
                                               int64_t uploadedAt,
                                               int64_t* dayVersion = nullptr) = 0;
  virtual std::optional<DailyRun> FindRun(int64_t id) = 0;
  // The operator's tools. RemoveEntry answers the date the entry was on, or nullopt when there
  // is none; SetBanned answers whether anything changed.
  virtual std::optional<std::string> RemoveEntry(int64_t id) = 0;
  virtual bool SetBanned(const std::string& userId, bool banned, int64_t at) = 0;
  virtual bool IsBanned(const std::string& userId) = 0;
  // A consistent copy of the whole database in `path`; throws StorageError where the backend has
  // its own tools for that (pg_dump).
  virtual void Backup(const std::string& path) = 0;
  virtual std::vector<std::pair<std::string, int64_t>> Stats() = 0;
  virtual void StoreRunSteps(int64_t id, const std::string& steps) = 0;
  // The date's entries in rank order: combined score descending, earlier upload first.
  virtual std::vector<DailyEntry> DailyEntries(const std::string& date, Listed listed) = 0;
  // The date's entries whose last change (an insert, a check's outcome) made a version after
  // `version`, in no particular order. An entry stores the version its change made in the same
  // transaction that raises the day's version, so once a version is read every change it counts
  // is there; a removal leaves no row and a second change hides the first one's version.
  virtual std::vector<DailyChange> DailyChangesAfter(const std::string& date, int64_t version) = 0;
  // Changes whenever an entry is added to the date or its check ends (entries are never
  // removed).
  virtual std::string DailyStamp(const std::string& date) = 0;
  // Entries whose replay waits for a check, oldest first.
  virtual std::vector<DailyRun> PendingRuns(int limit) = 0;
  // The replays waiting for a check in the database, daily runs and scores, of every server.
  virtual int64_t CountPendingChecks() = 0;
  virtual void SetVerification(int64_t id, Verification verification, bool abandoned) = 0;
  // Removes the ids created before `createdBefore` that never uploaded or stored anything;
  // returns how many.
  virtual int64_t RemoveIdleUsers(int64_t createdBefore) = 0;
  // Raised by one with every change to the date's entries, by any process: a key lookup.
  // Whatever changes a day's entries (an insert, a removal, a check's outcome) raises it with
  // BumpDayVersion after the change is committed, so a version read covers every change it
  // counts.
  virtual int64_t DayVersion(const std::string& date) = 0;
  virtual int64_t BumpDayVersion(const std::string& date) = 0;

  virtual std::optional<CloudSlot> Cloud(const std::string& userId, const std::string& key) = 0;
  // Last writer wins; returns the slot's new version.
  virtual int64_t PutCloud(const std::string& userId, const std::string& key,
                           const std::string& value) = 0;

  // Keeps the best (largest) value per user and board; a `verified` one (its replay proved
  // it) also counts on the board of proven scores.
  virtual void SubmitScore(const std::string& userId, const std::string& board, int64_t value,
                           bool verified = false) = 0;
  // Largest first, ties to whoever reached the value first; `verified`: proven scores only.
  virtual std::vector<LeaderboardRow> TopScores(const std::string& board, int limit,
                                                bool verified = false) = 0;
  // The user's row with its rank on that board, wherever it ranks.
  virtual std::optional<LeaderboardRow> ScoreOf(const std::string& board, const std::string& userId,
                                                bool verified = false) = 0;
  // The queue of scores waiting for a check, oldest first; EndScoreCheck takes one off it and,
  // when its replay proved it, counts it as verified.
  virtual void QueueScoreCheck(const ScoreCheck& check, int64_t queuedAt) = 0;
  virtual std::vector<ScoreCheck> PendingScoreChecks(int limit) = 0;
  virtual void EndScoreCheck(const ScoreCheck& check, bool verified) = 0;

  // False when the achievement was already known.
  virtual bool AddAchievement(const std::string& userId, const std::string& name) = 0;
  virtual std::vector<std::string> Achievements(const std::string& userId) = 0;
};

// Opens "sqlite:PATH" or "postgresql://..."; creates or migrates the schema. Null with `error`
// set when the address is not understood or the database cannot be opened.
std::unique_ptr<Storage> OpenStorage(const std::string& address, std::string& error);

}  // namespace sh::server
