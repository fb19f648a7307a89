#include "platform/storage/RecordWriter.h"

#include <utility>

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
  {
    std::lock_guard lock(mutex_);
    bool merged = false;
    for (Job& job : pending_) {
      if (job.name != name || job.store.Directory() != fixed.Directory()) continue;
      job.store = std::move(fixed);
      job.bytes = std::move(bytes);
      ++replaced_;
      merged = true;
      break;
    }
    if (!merged) pending_.push_back(Job{std::move(fixed), std::move(name), std::move(bytes)});
    if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
  }
  wake_.notify_one();
}

void RecordWriter::Flush() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return pending_.empty() && !busy_; });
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

void RecordWriter::Loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
    if (pending_.empty()) return;  // stopping, with nothing left to write
    Job job = std::move(pending_.front());
    pending_.pop_front();
    busy_ = true;
    lock.unlock();
    const bool ok = job.store.WriteAll(job.name, job.bytes);
    lock.lock();
    busy_ = false;
    ++(ok ? written_ : failed_);
    if (pending_.empty()) idle_.notify_all();
  }
}

}  // namespace sh
