#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "server/SqlConnection.h"
#include "server/Storage.h"
#include "server/WriterQueue.h"

namespace sh::server {

// The storage on any SQL backend: every request borrows a connection from a pool, so threads
// never share one. Each write is a single statement, one transaction.
class SqlStorage : public Storage {
 public:
  using Connect = std::function<std::unique_ptr<SqlConnection>()>;
  // Opens the first connection and migrates the schema; throws StorageError.
  explicit SqlStorage(Connect connect);

  void Ping() override;
  void ObserveQueries(std::function<void(std::chrono::nanoseconds)> observer) override;
  void AddUser(const std::string& id, int64_t createdAt) override;
  bool UserExists(const std::string& id) override;
  void SetAlias(const std::string& id, const std::string& alias) override;
  std::optional<std::string> Alias(const std::string& id) override;
  std::optional<int64_t> AddDailyEntry(const DailyEntry& entry, const std::string& replay,
                                       int64_t uploadedAt, int64_t* dayVersion) override;
  std::optional<DailyRun> FindRun(int64_t id) override;
  std::optional<std::string> RemoveEntry(int64_t id) override;
  bool SetBanned(const std::string& userId, bool banned, int64_t at) override;
  bool IsBanned(const std::string& userId) override;
  void Backup(const std::string& path) override;
  std::vector<std::pair<std::string, int64_t>> Stats() override;
  void StoreRunSteps(int64_t id, const std::string& steps) override;
  std::vector<DailyEntry> DailyEntries(const std::string& date, Listed listed) override;
  std::vector<DailyChange> DailyChangesAfter(const std::string& date, int64_t version) override;
  std::string DailyStamp(const std::string& date) override;
  std::vector<DailyRun> PendingRuns(int limit) override;
  int64_t CountPendingChecks() override;
  void SetVerification(int64_t id, Verification verification, bool abandoned) override;
  int64_t RemoveIdleUsers(int64_t createdBefore) override;
  int64_t DayVersion(const std::string& date) override;
  int64_t BumpDayVersion(const std::string& date) override;
  std::optional<CloudSlot> Cloud(const std::string& userId, const std::string& key) override;
  int64_t PutCloud(const std::string& userId, const std::string& key,
                   const std::string& value) override;
  void SubmitScore(const std::string& userId, const std::string& board, int64_t value,
                   bool verified) override;
  std::vector<LeaderboardRow> TopScores(const std::string& board, int limit,
                                        bool verified) override;
  std::optional<LeaderboardRow> ScoreOf(const std::string& board, const std::string& userId,
                                        bool verified) override;
  void QueueScoreCheck(const ScoreCheck& check, int64_t queuedAt) override;
  std::vector<ScoreCheck> PendingScoreChecks(int limit) override;
  void EndScoreCheck(const ScoreCheck& check, bool verified) override;
  bool AddAchievement(const std::string& userId, const std::string& name) override;
  std::vector<std::string> Achievements(const std::string& userId) override;

 private:
  std::unique_ptr<SqlConnection> Acquire();
  void Release(std::unique_ptr<SqlConnection> connection);
  // Runs one statement on a pooled connection; `changes` receives the rows it changed.
  std::vector<SqlRow> Run(const std::string& sql, const std::vector<SqlValue>& params,
                          int64_t* changes = nullptr);
  // Runs `body` with a pooled connection in one transaction, as a writer.
  void Transact(const std::function<void(SqlConnection&)>& body);
  // The same for a statement that writes.
  std::vector<SqlRow> Write(const std::string& sql, const std::vector<SqlValue>& params,
                            int64_t* changes = nullptr);

  static DailyEntry EntryOf(const SqlRow& row);

  Connect connect_;
  std::function<void(std::chrono::nanoseconds)> observer_;
  std::mutex mutex_;
  bool singleWriter_ = false;
  std::string backup_;  // the backend's statement that copies the database, or empty
  WriterQueue writers_;
  std::vector<std::unique_ptr<SqlConnection>> idle_;
};

}  // namespace sh::server
