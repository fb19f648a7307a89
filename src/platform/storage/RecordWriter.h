#pragma once
// Writes whole files on a thread of its own, so that a frame never waits on the disk: files of
// the protected file store, and plain files (the replays). Each write is the usual atomic,
// flushed one. The bytes are given, or made on the writer thread from what the caller handed
// over (a record's text costs as much as its write). A newer write of a file replaces an older
// one still waiting (only the newest state matters); a write already under way always finishes.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/storage/ObscuredFileStore.h"

namespace sh {

class RecordWriter {
 public:
  // Makes a file's bytes on the writer thread; it must own everything it reads.
  using Bytes = std::function<std::string()>;

  RecordWriter() = default;
  // Finishes every waiting write first.
  ~RecordWriter();
  RecordWriter(const RecordWriter&) = delete;
  RecordWriter& operator=(const RecordWriter&) = delete;

  // Queues `bytes` for `name` in `store`'s folder with its key as they are now.
  void Submit(const ObscuredFileStore& store, std::string name, std::string bytes);
  void Submit(const ObscuredFileStore& store, std::string name, Bytes make);
  // Queues a plain file, written as AtomicWriteFile writes it, its folder made when missing.
  void SubmitFile(std::filesystem::path path, Bytes make);
  // Queues one line appended to a plain file (as AppendFileLine appends it). Appends are never
  // replaced by a newer write: each one lands, in the order given.
  void SubmitAppend(std::filesystem::path path, std::string line);
  // Queues `task` to run on the writer thread in its turn with the writes (upkeep of a folder
  // the writes fill, such as removing old files). Never replaced; not counted as a write.
  void SubmitTask(std::function<void()> task);
  // Waits until every queued write has landed (or failed).
  void Flush();
  // Whether every queued write has landed (or failed) now; never waits.
  bool Idle() const;

  // Writes done and failed since the start, and writes dropped for a newer one.
  uint64_t Written() const;
  uint64_t Failed() const;
  uint64_t Replaced() const;
  // Why the last write of the plain file `path` failed, once; nullopt when it did not.
  std::optional<std::string> TakeFailure(const std::filesystem::path& path);

 private:
  struct Job {
    std::filesystem::path target;  // the file written: what a newer write replaces
    std::optional<ObscuredFileStore> store;
    std::string name;
    std::string bytes;
    Bytes make;
    bool append = false;
    std::function<void()> task;
  };
  void Queue(Job job);
  void Loop();
  bool Write(Job& job, std::string& error);

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Job> pending_;
  bool busy_ = false;
  bool stopping_ = false;
  uint64_t written_ = 0;
  uint64_t failed_ = 0;
  uint64_t replaced_ = 0;
  std::map<std::filesystem::path, std::string> failures_;
  std::thread thread_;
};

}  // namespace sh
