#pragma once
// Writes whole files of the protected file store on a thread of its own, so that a frame never
// waits on the disk. The bytes are made by the caller; each write is the store's usual atomic,
// flushed one. A newer write of a file replaces an older one still waiting (only the newest
// state matters); a write already under way always finishes.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "platform/storage/ObscuredFileStore.h"

namespace sh {

class RecordWriter {
 public:
  RecordWriter() = default;
  // Finishes every waiting write first.
  ~RecordWriter();
  RecordWriter(const RecordWriter&) = delete;
  RecordWriter& operator=(const RecordWriter&) = delete;

  // Queues `bytes` for `name` in `store`'s folder with its key as they are now.
  void Submit(const ObscuredFileStore& store, std::string name, std::string bytes);
  // Waits until every queued write has landed (or failed).
  void Flush();

  // Writes done and failed since the start, and writes dropped for a newer one.
  uint64_t Written() const;
  uint64_t Failed() const;
  uint64_t Replaced() const;

 private:
  struct Job {
    ObscuredFileStore store;
    std::string name;
    std::string bytes;
  };
  void Loop();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Job> pending_;
  bool busy_ = false;
  bool stopping_ = false;
  uint64_t written_ = 0;
  uint64_t failed_ = 0;
  uint64_t replaced_ = 0;
  std::thread thread_;
};

}  // namespace sh
