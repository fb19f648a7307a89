#include "server/Migrations.h"

#include <array>
#include <string_view>

#include "server/Storage.h"

namespace sh::server {
namespace {

// Append only: a database remembers how far it got and runs the rest. "{serial}" becomes the
// backend's auto-numbered key, whose order is the order of upload.
constexpr std::array<std::string_view, 19> kMigrations{
    "CREATE TABLE users (id TEXT PRIMARY KEY, created_at BIGINT NOT NULL,"
    " alias TEXT NOT NULL DEFAULT '')",
    "CREATE TABLE daily_scores (seq {serial}, user_id TEXT NOT NULL, day TEXT NOT NULL,"
    " result INTEGER NOT NULL, depth INTEGER NOT NULL, score INTEGER NOT NULL,"
    " combined_score BIGINT NOT NULL, deathtype TEXT NOT NULL, username TEXT NOT NULL,"
    " verification INTEGER NOT NULL DEFAULT 0, uploaded_at BIGINT NOT NULL,"
    " UNIQUE (user_id, day))",
    "CREATE INDEX daily_scores_rank ON daily_scores (day, combined_score DESC, seq)",
    "CREATE TABLE cloud_slots (user_id TEXT NOT NULL, slot_key TEXT NOT NULL,"
    " value TEXT NOT NULL, version BIGINT NOT NULL, PRIMARY KEY (user_id, slot_key))",
    "CREATE TABLE leaderboard (board TEXT NOT NULL, user_id TEXT NOT NULL, value BIGINT NOT NULL,"
    " reached_at BIGINT NOT NULL, PRIMARY KEY (board, user_id))",
    "CREATE INDEX leaderboard_rank ON leaderboard (board, value DESC, reached_at)",
    "CREATE TABLE achievements (user_id TEXT NOT NULL, name TEXT NOT NULL,"
    " PRIMARY KEY (user_id, name))",
    // The web viewer's runs: the uploaded replay, and the board states made from it once.
    "ALTER TABLE daily_scores ADD COLUMN replay TEXT",
    "ALTER TABLE daily_scores ADD COLUMN run_steps TEXT",
    // A run proven given up; and the queue of replays waiting for a checker.
    "ALTER TABLE daily_scores ADD COLUMN abandoned INTEGER NOT NULL DEFAULT 0",
    "CREATE INDEX daily_scores_state ON daily_scores (verification, seq)",
    // A day's version, raised with every change to its entries: the servers' in-memory tables
    // check it instead of counting the day.
    "CREATE TABLE day_versions (day TEXT PRIMARY KEY, version BIGINT NOT NULL)",
    "INSERT INTO day_versions (day, version) SELECT day, COUNT(*) FROM daily_scores GROUP BY day",
    // Ids an operator banned: their uploads and sign-ins are refused.
    "CREATE TABLE banned_users (user_id TEXT PRIMARY KEY, banned_at BIGINT NOT NULL)",
    // The services' boards as players see them: each player's best score whose replay proved
    // it. `leaderboard` keeps every player's best claim, proven or not.
    "CREATE TABLE leaderboard_verified (board TEXT NOT NULL, user_id TEXT NOT NULL,"
    " value BIGINT NOT NULL, reached_at BIGINT NOT NULL, PRIMARY KEY (board, user_id))",
    "CREATE INDEX leaderboard_verified_rank ON leaderboard_verified"
    " (board, value DESC, reached_at)",
    // Scores whose replay found every checker busy, checked in the background.
    "CREATE TABLE leaderboard_checks (seq {serial}, board TEXT NOT NULL, user_id TEXT NOT NULL,"
    " value BIGINT NOT NULL, replay TEXT NOT NULL, queued_at BIGINT NOT NULL)",
    // The day's version each entry last changed at, written with the version in one
    // transaction: a server behind by a few versions reads those rows, not the whole day.
    "ALTER TABLE daily_scores ADD COLUMN changed_at_version BIGINT NOT NULL DEFAULT 0",
    "CREATE INDEX daily_scores_changes ON daily_scores (day, changed_at_version)",
};

// Replaces the first "{serial}" only, so a statement can hold one such key; one without it is
// returned unchanged.
std::string WithSerial(std::string_view sql, const std::string& serial) {
  std::string out(sql);
  const std::string token = "{serial}";
  if (size_t at = out.find(token); at != std::string::npos) out.replace(at, token.size(), serial);
  return out;
}

}  // namespace

// Gives 0 when the table has no row.
int SchemaVersion(SqlConnection& db) {
  const auto rows = db.Run("SELECT version FROM schema_version", {});
  return rows.empty() ? 0 : static_cast<int>(rows.front().Int(0));
}

void MigrateSchema(SqlConnection& db) {
  db.Migrate([&db] {
    db.Run("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)", {});
    auto rows = db.Run("SELECT version FROM schema_version", {});
    // A new database starts at 0, so that the first migration is the first to run and the UPDATE
    // below has a row to change.
    if (rows.empty()) {
      db.Run("INSERT INTO schema_version (version) VALUES (0)", {});
      rows = db.Run("SELECT version FROM schema_version", {});
    }
    const int64_t have = rows.front().Int(0);
    // Refuses a database that has had more migrations than this list holds.
    if (have > static_cast<int64_t>(kMigrations.size()))
      throw StorageError("database schema version " + std::to_string(have) +
                         " is newer than this server knows");
    // A database at version 7 runs entries 7 and 8, the two added columns, and is then recorded as
    // 9.
    for (size_t i = static_cast<size_t>(have); i < kMigrations.size(); ++i)
      db.Run(WithSerial(kMigrations[i], db.SerialKey()), {});
    db.Run("UPDATE schema_version SET version = $1", {static_cast<int64_t>(kMigrations.size())});
  });
}

}  // namespace sh::server
