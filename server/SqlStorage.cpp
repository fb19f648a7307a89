/*
 * Keeps players, daily entries, leaderboards, cloud slots and achievements in an SQL database,
 * over connections borrowed from a pool of idle ones. Single statements go through Run or Write,
 * groups that must succeed together through Transact; Write and Transact queue on writers_ when
 * the database takes one writer at a time. The constructor brings the schema up to date before any
 * other query can run. Adding a daily entry or changing its verification raises the day's version
 * and stamps the entry with it, which lets DailyChangesAfter return just what is newer than a
 * known version.
 */
#include "server/SqlStorage.h"

#include <chrono>

#include "server/Migrations.h"

namespace sh::server {
namespace {

// Wall-clock time, because the value is stored as reached_at and compared with rows from earlier
// runs; a steady clock has no meaning across restarts.
int64_t NowMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

SqlStorage::SqlStorage(Connect connect) : connect_(std::move(connect)) {
  // The first connection migrates the schema, answers the questions about the database and then
  // becomes the pool's first idle one. If migrating throws, no storage object comes into being.
  auto first = connect_();
  MigrateSchema(*first);
  singleWriter_ = first->SingleWriter();
  backup_ = first->BackupStatement();
  idle_.push_back(std::move(first));
}

// The pool has no upper bound. With one idle connection and three queries at once, two more are
// opened, and all three are idle afterwards.
std::unique_ptr<SqlConnection> SqlStorage::Acquire() {
  {
    std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      auto connection = std::move(idle_.back());
      idle_.pop_back();
      return connection;
    }
  }
  // Connecting happens after the lock is gone, so a slow connect does not hold up threads that
  // take or return a connection.
  return connect_();
}

// Reached only after a statement or transaction succeeded. On an exception the unique_ptr closes
// the connection instead, and a later Acquire opens a new one.
void SqlStorage::Release(std::unique_ptr<SqlConnection> connection) {
  std::lock_guard lock(mutex_);
  idle_.push_back(std::move(connection));
}

std::vector<SqlRow> SqlStorage::Run(const std::string& sql, const std::vector<SqlValue>& params,
                                    int64_t* changes) {
  // The measured time includes Acquire, and so a new connect, but not a wait for writers_, which
  // Write takes before calling here. A statement that throws is not reported.
  const auto start = std::chrono::steady_clock::now();
  auto connection = Acquire();
  // A connection that failed mid-statement may be broken (a lost PostgreSQL link): drop it.
  auto rows = connection->Run(sql, params);
  if (observer_) observer_(std::chrono::steady_clock::now() - start);
  // Read before Release: the count belongs to this connection's last statement, and another thread
  // could run one as soon as it is back in the pool.
  if (changes) *changes = connection->Changes();
  Release(std::move(connection));
  return rows;
}

std::vector<SqlRow> SqlStorage::Write(const std::string& sql, const std::vector<SqlValue>& params,
                                      int64_t* changes) {
  if (!singleWriter_) return Run(sql, params, changes);
  // Held until Run returns, so the next writer starts after this statement has ended.
  std::lock_guard lock(writers_);
  return Run(sql, params, changes);
}

void SqlStorage::Ping() {
  // A table, not a constant: the answer must come from the database's files.
  if (Run("SELECT version FROM schema_version", {}).empty())
    throw StorageError("the schema has no version");
}

// Run and Transact read observer_ without a lock, so it has to be set before other threads start
// querying.
void SqlStorage::ObserveQueries(std::function<void(std::chrono::nanoseconds)> observer) {
  observer_ = std::move(observer);
}

void SqlStorage::AddUser(const std::string& id, int64_t createdAt) {
  Write("INSERT INTO users (id, created_at) VALUES ($1, $2)", {id, createdAt});
}

bool SqlStorage::UserExists(const std::string& id) {
  return !Run("SELECT 1 FROM users WHERE id = $1", {id}).empty();
}

// An unknown id matches no row: nothing changes and nothing is reported.
void SqlStorage::SetAlias(const std::string& id, const std::string& alias) {
  Write("UPDATE users SET alias = $2 WHERE id = $1", {id, alias});
}

std::optional<std::string> SqlStorage::Alias(const std::string& id) {
  auto rows = Run("SELECT alias FROM users WHERE id = $1", {id});
  if (rows.empty()) return std::nullopt;
  return rows.front().Text(0);
}

// `body` must use the connection it is given. Calling Run on the storage from inside would borrow
// another connection, whose statements stand outside this transaction.
void SqlStorage::Transact(const std::function<void(SqlConnection&)>& body) {
  std::unique_lock<WriterQueue> writer(writers_, std::defer_lock);
  // Locked before the clock starts and before Acquire, so a waiting writer neither counts as query
  // time nor holds a connection.
  if (singleWriter_) writer.lock();
  const auto start = std::chrono::steady_clock::now();
  auto connection = Acquire();
  // If `body` throws, the transaction is undone, Release is skipped so the connection is closed,
  // and `writer` frees the queue on the way out.
  connection->Transaction([&] { body(*connection); });
  if (observer_) observer_(std::chrono::steady_clock::now() - start);
  Release(std::move(connection));
}

namespace {

// Inserts or raises in one statement: a day without a row gets version 1, the next raise returns
// 2. The prefix in day_versions.version names the value already stored.
constexpr const char* kBumpDay =
    "INSERT INTO day_versions (day, version) VALUES ($1, 1) ON CONFLICT (day) DO UPDATE"
    " SET version = day_versions.version + 1 RETURNING version";

}  // namespace

// The first entry of a user for a day wins. A second one returns no id, keeps the stored row as it
// is and leaves *dayVersion untouched.
std::optional<int64_t> SqlStorage::AddDailyEntry(const DailyEntry& e, const std::string& replay,
                                                 int64_t uploadedAt, int64_t* dayVersion) {
  // The order is that of $1 to $12 in both statements below; a new column has to be added in all
  // three places.
  const std::vector<SqlValue> values{
      e.userId,         e.date,           int64_t{e.result},
      int64_t{e.depth}, int64_t{e.score}, e.combinedScore,
      e.deathtype,      e.username,       static_cast<int64_t>(e.verification),
      uploadedAt,       replay,           int64_t{e.abandoned ? 1 : 0}};
  std::optional<int64_t> seq;
  int64_t version = 0;
  // When the user already has an entry, `v` yields no row, the SELECT from it inserts nothing and
  // `rows` is empty. The ON CONFLICT clause covers an upload that slips in between.
  if (!singleWriter_) {
    // One statement: the day's row stays locked from its raise to the commit, so versions are
    // taken in the order they commit. A first upload of the day only (a second one racing it
    // may still raise the version in vain: a server then reads the day again).
    const auto rows = Run(
        "WITH v AS (INSERT INTO day_versions (day, version) SELECT $2::text, 1 WHERE NOT EXISTS"
        " (SELECT 1 FROM daily_scores WHERE user_id = $1::text AND day = $2::text)"
        " ON CONFLICT (day) DO UPDATE SET version = day_versions.version + 1 RETURNING version)"
        " INSERT INTO daily_scores (user_id, day, result, depth, score, combined_score, deathtype,"
        " username, verification, uploaded_at, replay, abandoned, changed_at_version)"
        " SELECT $1::text, $2::text, $3::integer, $4::integer, $5::integer, $6::bigint, $7::text,"
        " $8::text, $9::integer, $10::bigint, $11::text, $12::integer, v.version FROM v"
        " ON CONFLICT (user_id, day) DO NOTHING RETURNING seq, changed_at_version",
        values);
    if (!rows.empty()) {
      seq = rows.front().Int(0);
      version = rows.front().Int(1);
    }
  } else {
    // Insert, raise, stamp, in one transaction. With the day at version 4, the new row gets its
    // seq, the raise returns 5 and the row is marked 5, so DailyChangesAfter(date, 4) finds it.
    Transact([&](SqlConnection& db) {
      const auto rows = db.Run(
          "INSERT INTO daily_scores (user_id, day, result, depth, score, combined_score,"
          " deathtype, username, verification, uploaded_at, replay, abandoned)"
          " VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12)"
          " ON CONFLICT (user_id, day) DO NOTHING RETURNING seq",
          values);
      // A duplicate ends here, before the raise, so the day's version does not move for it.
      if (rows.empty()) return;
      seq = rows.front().Int(0);
      const auto raised = db.Run(kBumpDay, {e.date});
      // Throwing undoes the insert too, so no entry is left without a version.
      if (raised.empty()) throw StorageError("a day's version returned nothing");
      version = raised.front().Int(0);
      db.Run("UPDATE daily_scores SET changed_at_version = $2 WHERE seq = $1", {*seq, version});
    });
  }
  // Reached after the commit; a failed transaction has thrown by then, so the caller never gets
  // the number of an entry that was undone.
  if (seq && dayVersion) *dayVersion = version;
  return seq;
}

int64_t SqlStorage::BumpDayVersion(const std::string& date) {
  const auto rows = Write(kBumpDay, {date});
  if (rows.empty()) throw StorageError("a day's version returned nothing");
  return rows.front().Int(0);
}

// 0 means that the day has no version yet, since counting starts at 1.
int64_t SqlStorage::DayVersion(const std::string& date) {
  const auto rows = Run("SELECT version FROM day_versions WHERE day = $1", {date});
  return rows.empty() ? 0 : rows.front().Int(0);
}

// `listed` is compared by number: 0 returns all states, 1 the states 0 and 1, 2 just the verified.
// The enum's values must keep matching this query. Equal scores are ordered by seq, the lower one
// first.
std::vector<DailyEntry> SqlStorage::DailyEntries(const std::string& date, Listed listed) {
  const auto rows =
      Run("SELECT user_id, day, result, depth, score, combined_score, deathtype, username,"
          " verification, seq, abandoned FROM daily_scores WHERE day = $1 AND ($2 = 0"
          " OR ($2 = 1 AND verification IN (0, 1)) OR ($2 = 2 AND verification = 1))"
          " ORDER BY combined_score DESC, seq ASC",
          {date, static_cast<int64_t>(listed)});
  std::vector<DailyEntry> entries;
  entries.reserve(rows.size());
  for (const SqlRow& row : rows) entries.push_back(EntryOf(row));
  return entries;
}

// No state is filtered out and no order is promised. A removed entry cannot show up: after a
// delete raises the day from 5 to 6, asking for changes after 5 may return nothing, although
// DayVersion says 6.
std::vector<DailyChange> SqlStorage::DailyChangesAfter(const std::string& date, int64_t version) {
  const auto rows =
      Run("SELECT user_id, day, result, depth, score, combined_score, deathtype, username,"
          " verification, seq, abandoned, changed_at_version FROM daily_scores"
          " WHERE day = $1 AND changed_at_version > $2",
          {date, version});
  std::vector<DailyChange> changes;
  changes.reserve(rows.size());
  // Column 11 is changed_at_version; the eleven before it are what EntryOf reads.
  for (const SqlRow& row : rows) changes.push_back({row.Int(11), EntryOf(row)});
  return changes;
}

// Reads by position, so a query that feeds it must select these eleven columns in this order and
// put its extra ones behind them.
DailyEntry SqlStorage::EntryOf(const SqlRow& row) {
  DailyEntry e;
  e.userId = row.Text(0);
  e.date = row.Text(1);
  e.result = static_cast<int>(row.Int(2));
  e.depth = static_cast<int>(row.Int(3));
  e.score = static_cast<int>(row.Int(4));
  e.combinedScore = row.Int(5);
  e.deathtype = row.Text(6);
  e.username = row.Text(7);
  // The enum's number is what the table holds: renumbering Verification would give stored rows
  // another meaning.
  e.verification = static_cast<Verification>(row.Int(8));
  e.id = row.Int(9);
  e.abandoned = row.Int(10) != 0;
  return e;
}

std::optional<DailyRun> SqlStorage::FindRun(int64_t id) {
  const auto rows =
      Run("SELECT user_id, day, result, depth, score, combined_score, deathtype, username,"
          " verification, seq, abandoned, replay, run_steps FROM daily_scores WHERE seq = $1",
          {id});
  if (rows.empty()) return std::nullopt;
  const SqlRow& row = rows.front();
  // A NULL replay or step list becomes an empty string, so the caller cannot tell it from a stored
  // empty one.
  return DailyRun{EntryOf(row), row.columns[11].value_or(""), row.columns[12].value_or("")};
}

// Lowest seq first. Fetching does not claim a run: it stays pending, and comes back on the next
// call, until SetVerification changes its state. The steps are not selected and stay empty.
std::vector<DailyRun> SqlStorage::PendingRuns(int limit) {
  const auto rows =
      Run("SELECT user_id, day, result, depth, score, combined_score, deathtype, username,"
          " verification, seq, abandoned, replay FROM daily_scores WHERE verification = $1"
          " ORDER BY seq LIMIT $2",
          {static_cast<int64_t>(Verification::pending), int64_t{limit}});
  std::vector<DailyRun> runs;
  for (const SqlRow& row : rows) runs.push_back({EntryOf(row), row.columns[11].value_or(""), ""});
  return runs;
}

// Adds up both queues, daily runs and leaderboard scores.
int64_t SqlStorage::CountPendingChecks() {
  const auto rows =
      Run("SELECT (SELECT COUNT(*) FROM daily_scores WHERE verification = $1)"
          " + (SELECT COUNT(*) FROM leaderboard_checks)",
          {static_cast<int64_t>(Verification::pending)});
  return rows.empty() ? 0 : rows.front().Int(0);
}

void SqlStorage::SetVerification(int64_t id, Verification verification, bool abandoned) {
  // The day's tables list the entry differently now: its day's version is raised with it.
  const std::vector<SqlValue> values{id, static_cast<int64_t>(verification),
                                     int64_t{abandoned ? 1 : 0}};
  // With an unknown id the inner SELECT finds no day, so `v` is empty and neither the version nor
  // an entry changes.
  if (!singleWriter_) {
    Run("WITH v AS (INSERT INTO day_versions (day, version) SELECT day, 1 FROM daily_scores"
        " WHERE seq = $1::bigint ON CONFLICT (day) DO UPDATE"
        " SET version = day_versions.version + 1 RETURNING version)"
        " UPDATE daily_scores SET verification = $2::integer, abandoned = $3::integer,"
        " changed_at_version = v.version FROM v WHERE seq = $1::bigint",
        values);
    return;
  }
  // The same change in three statements. The UPDATE comes first because it returns the day to
  // raise; an unknown id returns no row and ends it there.
  Transact([&](SqlConnection& db) {
    const auto rows = db.Run(
        "UPDATE daily_scores SET verification = $2, abandoned = $3 WHERE seq = $1 RETURNING day",
        values);
    if (rows.empty()) return;
    const auto raised = db.Run(kBumpDay, {rows.front().Text(0)});
    if (raised.empty()) throw StorageError("a day's version returned nothing");
    db.Run("UPDATE daily_scores SET changed_at_version = $2 WHERE seq = $1",
           {id, raised.front().Int(0)});
  });
}

// Removes ids older than the limit that own no row in the four tables named below; an alias alone
// does not keep an id. A new table of player data needs its own NOT EXISTS here, or its owners can
// be removed.
int64_t SqlStorage::RemoveIdleUsers(int64_t createdBefore) {
  int64_t changes = 0;
  Write(
      "DELETE FROM users WHERE created_at < $1"
      " AND NOT EXISTS (SELECT 1 FROM daily_scores d WHERE d.user_id = users.id)"
      " AND NOT EXISTS (SELECT 1 FROM leaderboard l WHERE l.user_id = users.id)"
      " AND NOT EXISTS (SELECT 1 FROM cloud_slots c WHERE c.user_id = users.id)"
      " AND NOT EXISTS (SELECT 1 FROM achievements a WHERE a.user_id = users.id)",
      {createdBefore}, &changes);
  return changes;
}

std::optional<std::string> SqlStorage::RemoveEntry(int64_t id) {
  const auto rows = Write("DELETE FROM daily_scores WHERE seq = $1 RETURNING day", {id});
  if (rows.empty()) return std::nullopt;
  const std::string day = rows.front().Text(0);
  // Raised after the delete, so whoever sees the new version no longer finds the entry.
  BumpDayVersion(day);
  return day;
}

std::string SqlStorage::DailyStamp(const std::string& date) {
  // The count as well as the newest number: with several writers a lower number may commit last.
  // The sum of the states moves when a check ends: a pending entry turns verified or suspect.
  const auto rows =
      Run("SELECT COUNT(*), COALESCE(MAX(seq), 0), COALESCE(SUM(verification), 0) FROM daily_scores"
          " WHERE day = $1",
          {date});
  if (rows.empty()) throw StorageError("no stamp for a day");
  // Three entries, the newest numbered 57, with states adding up to 2, give "3/57/2". A day
  // without entries gives "0/0/0", thanks to the COALESCE calls.
  return rows.front().Text(0) + "/" + rows.front().Text(1) + "/" + rows.front().Text(2);
}

// Returns whether anything changed. Banning a banned id returns false and keeps the first
// banned_at.
bool SqlStorage::SetBanned(const std::string& userId, bool banned, int64_t at) {
  int64_t changes = 0;
  if (banned)
    Write("INSERT INTO banned_users (user_id, banned_at) VALUES ($1, $2) ON CONFLICT DO NOTHING",
          {userId, at}, &changes);
  else
    Write("DELETE FROM banned_users WHERE user_id = $1", {userId}, &changes);
  return changes > 0;
}

bool SqlStorage::IsBanned(const std::string& userId) {
  return !Run("SELECT 1 FROM banned_users WHERE user_id = $1", {userId}).empty();
}

void SqlStorage::Backup(const std::string& path) {
  if (backup_.empty())
    throw StorageError("a PostgreSQL database is backed up with pg_dump, not by the server");
  // Goes through Run, not Write, so the copy does not hold writers_ while it is made.
  Run(backup_, {path});
}

std::vector<std::pair<std::string, int64_t>> SqlStorage::Stats() {
  // COUNT returns a row even for an empty table, so front() is valid. The figures come from
  // separate queries and may differ slightly while entries arrive.
  const auto count = [this](const std::string& sql) { return Run(sql, {}).front().Int(0); };
  return {
      {"users", count("SELECT COUNT(*) FROM users")},
      {"banned users", count("SELECT COUNT(*) FROM banned_users")},
      {"daily entries", count("SELECT COUNT(*) FROM daily_scores")},
      {"verified entries", count("SELECT COUNT(*) FROM daily_scores WHERE verification = 1")},
      {"suspect entries", count("SELECT COUNT(*) FROM daily_scores WHERE verification = 2")},
      {"days", count("SELECT COUNT(DISTINCT day) FROM daily_scores")},
  };
}

// Leaves the day's version alone: the steps are not among the columns that DailyEntries and
// DailyChangesAfter return.
void SqlStorage::StoreRunSteps(int64_t id, const std::string& steps) {
  Write("UPDATE daily_scores SET run_steps = $2 WHERE seq = $1", {id, steps});
}

std::optional<CloudSlot> SqlStorage::Cloud(const std::string& userId, const std::string& key) {
  auto rows = Run("SELECT value, version FROM cloud_slots WHERE user_id = $1 AND slot_key = $2",
                  {userId, key});
  if (rows.empty()) return std::nullopt;
  return CloudSlot{rows.front().Text(0), rows.front().Int(1)};
}

// A new slot starts at version 1, and an overwrite adds one even if the value is the same.
// RETURNING hands back the number of this very write.
int64_t SqlStorage::PutCloud(const std::string& userId, const std::string& key,
                             const std::string& value) {
  auto rows = Write(
      "INSERT INTO cloud_slots (user_id, slot_key, value, version) VALUES ($1, $2, $3, 1)"
      " ON CONFLICT (user_id, slot_key) DO UPDATE SET value = excluded.value,"
      " version = cloud_slots.version + 1 RETURNING version",
      {userId, key, value});
  if (rows.empty()) throw StorageError("cloud write returned no version");
  return rows.front().Int(0);
}

namespace {
// The two boards of each leaderboard: every player's best claim, and their best proven score.
const char* BoardTable(bool verified) { return verified ? "leaderboard_verified" : "leaderboard"; }
}  // namespace

void SqlStorage::SubmitScore(const std::string& userId, const std::string& board, int64_t value,
                             bool verified) {
  const int64_t at = NowMicros();
  // The first pass writes the claim, the second, for a verified score, the proven board. Both
  // carry the same `at`.
  for (bool proven : {false, true}) {
    if (proven && !verified) break;
    const std::string table = BoardTable(proven);
    // Only a higher value replaces a row. With 500 stored, another 500 keeps the earlier
    // reached_at, and so the better place among equals, while 600 replaces both. The table name is
    // joined in because a placeholder cannot stand for one; it comes from BoardTable's two
    // constants.
    Write("INSERT INTO " + table +
              " (board, user_id, value, reached_at) VALUES ($1, $2, $3, $4)"
              " ON CONFLICT (board, user_id) DO UPDATE SET value = excluded.value,"
              " reached_at = excluded.reached_at WHERE excluded.value > " +
              table + ".value",
          {board, userId, value, at});
  }
}

std::vector<LeaderboardRow> SqlStorage::TopScores(const std::string& board, int limit,
                                                  bool verified) {
  const auto rows =
      Run(std::string("SELECT l.user_id, u.alias, l.value FROM ") + BoardTable(verified) +
              " l JOIN users u ON u.id = l.user_id"
              " WHERE l.board = $1 ORDER BY l.value DESC, l.reached_at ASC,"
              " l.user_id ASC LIMIT $2",
          {board, int64_t{limit}});
  std::vector<LeaderboardRow> out;
  for (const SqlRow& row : rows)
    out.push_back({static_cast<int>(out.size()) + 1, row.Text(0), row.Text(1), row.Int(2)});
  return out;
}

std::optional<LeaderboardRow> SqlStorage::ScoreOf(const std::string& board,
                                                  const std::string& userId, bool verified) {
  // The comparison below repeats the sort keys of TopScores: value, then reached_at, then user_id.
  // If one changes, the other must too, or a player's own rank would disagree with the list.
  const std::string table = BoardTable(verified);
  // Ranked as TopScores orders them: everyone ahead of the row, plus one.
  const auto rows = Run("SELECT u.alias, l.value, (SELECT COUNT(*) FROM " + table +
                            " o WHERE o.board = l.board AND (o.value > l.value OR"
                            " (o.value = l.value AND (o.reached_at < l.reached_at OR"
                            " (o.reached_at = l.reached_at AND o.user_id < l.user_id))))) FROM " +
                            table +
                            " l JOIN users u ON u.id = l.user_id"
                            " WHERE l.board = $1 AND l.user_id = $2",
                        {board, userId});
  if (rows.empty()) return std::nullopt;
  const SqlRow& row = rows.front();
  // The subquery counts the rows ahead: two better ones make rank 3.
  return LeaderboardRow{static_cast<int>(row.Int(2)) + 1, userId, row.Text(0), row.Int(1)};
}

// check.id is not used, as the table numbers its rows. Repeated submissions queue a row each.
void SqlStorage::QueueScoreCheck(const ScoreCheck& check, int64_t queuedAt) {
  Write(
      "INSERT INTO leaderboard_checks (board, user_id, value, replay, queued_at)"
      " VALUES ($1, $2, $3, $4, $5)",
      {check.board, check.userId, check.value, check.replay, queuedAt});
}

// Lowest seq first. Rows stay in the queue until EndScoreCheck deletes them, so calling again
// before that returns the same ones.
std::vector<ScoreCheck> SqlStorage::PendingScoreChecks(int limit) {
  std::vector<ScoreCheck> checks;
  for (const SqlRow& row :
       Run("SELECT seq, user_id, board, value, replay FROM leaderboard_checks ORDER BY seq"
           " LIMIT $1",
           {int64_t{limit}}))
    checks.push_back({row.Int(0), row.Text(1), row.Text(2), row.Int(3), row.Text(4)});
  return checks;
}

void SqlStorage::EndScoreCheck(const ScoreCheck& check, bool verified) {
  // Counted before it leaves the queue: a server stopped in between checks it again, which
  // changes nothing.
  if (verified) SubmitScore(check.userId, check.board, check.value, true);
  // The row goes whatever the verdict. After a failed check the score stays on the board of claims
  // and does not enter the proven one.
  Write("DELETE FROM leaderboard_checks WHERE seq = $1", {check.id});
}

bool SqlStorage::AddAchievement(const std::string& userId, const std::string& name) {
  int64_t changes = 0;
  Write("INSERT INTO achievements (user_id, name) VALUES ($1, $2) ON CONFLICT DO NOTHING",
        {userId, name}, &changes);
  // A repeated insert is dropped by ON CONFLICT and changes no row, which gives false.
  return changes > 0;
}

std::vector<std::string> SqlStorage::Achievements(const std::string& userId) {
  std::vector<std::string> names;
  for (const SqlRow& row :
       Run("SELECT name FROM achievements WHERE user_id = $1 ORDER BY name", {userId}))
    names.push_back(row.Text(0));
  return names;
}

}  // namespace sh::server
