/*
 * Runs queued jobs one at a time on a single background thread. The Submit functions pack their
 * arguments into a Job, Queue puts it at the end of pending_ or over a waiting write of the same
 * target, and Loop takes jobs from the front and runs them with the mutex released. The queue,
 * busy_, the counters and failures_ are guarded by mutex_; wake_ rouses the writer, and idle_
 * tells Flush that nothing is waiting or running.
 */
#include "platform/storage/RecordWriter.h"

#include <utility>

#include "platform/storage/AppendFile.h"
#include "platform/storage/AtomicFile.h"

namespace sh {

RecordWriter::~RecordWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void RecordWriter::Submit(const ObscuredFileStore& store, std::string name, std::string bytes) {
  // The folder and the key are fixed now: a later change of either must not redirect it.
  ObscuredFileStore fixed(store.Directory());
  fixed.SetKey(store.Key());
  // Members are initialized in the order written, so Path(name) is computed before fixed and name
  // are moved from.
  Job job{.target = fixed.Path(name), .store = std::move(fixed), .name = std::move(name)};
  job.bytes = std::move(bytes);
  Queue(std::move(job));
}

void RecordWriter::Submit(const ObscuredFileStore& store, std::string name, Bytes make) {
  ObscuredFileStore fixed(store.Directory());
  fixed.SetKey(store.Key());
  Job job{.target = fixed.Path(name), .store = std::move(fixed), .name = std::move(name)};
  job.make = std::move(make);
  Queue(std::move(job));
}

void RecordWriter::SubmitFile(std::filesystem::path path, Bytes make) {
  Job job{.target = std::move(path)};
  job.make = std::move(make);
  Queue(std::move(job));
}

void RecordWriter::SubmitAppend(std::filesystem::path path, std::string line) {
  Job job{.target = std::move(path), .bytes = std::move(line), .append = true};
  Queue(std::move(job));
}

void RecordWriter::SubmitTask(std::function<void()> task) {
  Job job;
  job.task = std::move(task);
  Queue(std::move(job));
}

void RecordWriter::Queue(Job job) {
  {
    std::lock_guard lock(mutex_);
    bool merged = false;
    // The newer write takes the older one's place in line: with A1 and B1 waiting, A2 leaves A2,
    // B1 and adds one to replaced_. A job under way has already left pending_, so it cannot be
    // matched here.
    for (Job& waiting : pending_) {
      if (waiting.target != job.target || waiting.append || job.append || waiting.task || job.task)
        continue;
      waiting = std::move(job);
      ++replaced_;
      merged = true;
      break;
    }
    if (!merged) pending_.push_back(std::move(job));
    // The first job starts the thread; doing so under the lock keeps two callers from both
    // starting one.
    if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
  }
  wake_.notify_one();
}

void RecordWriter::Flush() {
  std::unique_lock lock(mutex_);
  // busy_ covers the job that has left pending_ but is not finished. A task must not call this:
  // busy_ stays true while it runs, so the wait would never end.
  idle_.wait(lock, [this] { return pending_.empty() && !busy_; });
}

bool RecordWriter::Idle() const {
  std::lock_guard lock(mutex_);
  return pending_.empty() && !busy_;
}

uint64_t RecordWriter::Written() const {
  std::lock_guard lock(mutex_);
  return written_;
}

uint64_t RecordWriter::Failed() const {
  std::lock_guard lock(mutex_);
  return failed_;
}

uint64_t RecordWriter::Replaced() const {
  std::lock_guard lock(mutex_);
  return replaced_;
}

std::optional<std::string> RecordWriter::TakeFailure(const std::filesystem::path& path) {
  std::lock_guard lock(mutex_);
  auto it = failures_.find(path);
  if (it == failures_.end()) return std::nullopt;
  std::string why = std::move(it->second);
  failures_.erase(it);
  return why;
}

bool RecordWriter::Write(Job& job, std::string& error) {
  if (job.make) job.bytes = job.make();
  if (job.store) return job.store->WriteAll(job.name, job.bytes, &error);
  std::error_code ec;
  std::filesystem::create_directories(job.target.parent_path(), ec);
  if (job.append) return AppendFileLine(job.target, job.bytes, &error);
  return AtomicWriteFile(job.target, job.bytes, &error);
}

void RecordWriter::Loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
    if (pending_.empty()) return;  // stopping, with nothing left to write
    Job job = std::move(pending_.front());
    pending_.pop_front();
    busy_ = true;
    lock.unlock();
    if (job.task) {
      job.task();
      job = Job{};
      lock.lock();
      busy_ = false;
      if (pending_.empty()) idle_.notify_all();
      continue;
    }
    std::string error;
    const bool ok = Write(job, error);
    // Taken before the job is cleared, as the failure entry below needs both.
    const bool plain = !job.store;
    std::filesystem::path target = std::move(job.target);
    // What the job owned goes before the writer reports idle: a flush means it is let go.
    job = Job{};
    lock.lock();
    busy_ = false;
    ++(ok ? written_ : failed_);
    // A failed store write is only counted; its reason is not kept here.
    if (plain && !ok) failures_[std::move(target)] = std::move(error);
    if (pending_.empty()) idle_.notify_all();
  }
}

}  // namespace sh
