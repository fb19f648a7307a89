#pragma once
// Downloaded pictures decoded on a worker thread, handed back to the game thread. Submit() checks
// the size the picture declares first, on the calling thread (a header read), and refuses one
// larger than kMaxSide on a side before any decoder sees it. The routine that waits on the job
// resumes on a frame boundary; dropping the job drops its answer.
//
// Lockstep mode (headless captures, tests) makes Done() wait for the worker, so an answer
// always arrives the first time it is asked for, whatever the machine's speed.

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace sh {

struct DecodedPicture {
  int width = 0;
  int height = 0;
  std::string pixels;  // ARGB8888, rows of width * 4 bytes, top row first
};

class PictureJob {
 public:
  struct State {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::optional<DecodedPicture> picture;
    std::string error;
  };
  PictureJob() = default;
  PictureJob(std::shared_ptr<State> state, bool lockstep)
      : state_(std::move(state)), lockstep_(lockstep) {}

  bool Valid() const { return state_ != nullptr; }
  bool Done() const;
  // Valid once Done(): the picture, or nothing with Error() saying why.
  std::optional<DecodedPicture> TakePicture();
  std::string Error() const;

 private:
  std::shared_ptr<State> state_;
  bool lockstep_ = false;
};

class PictureDecoder {
 public:
  // Any thread: decodes whole `bytes`, or nothing with `error` set.
  using Decode =
      std::function<std::optional<DecodedPicture>(std::string_view bytes, std::string& error)>;
  static constexpr int kMaxSide = 1024;

  PictureDecoder() = default;
  // Lets the picture under way finish, drops the rest, and joins the worker.
  ~PictureDecoder();
  PictureDecoder(const PictureDecoder&) = delete;
  PictureDecoder& operator=(const PictureDecoder&) = delete;

  void SetDecode(Decode decode);
  bool HasDecode() const;
  void SetLockstep(bool lockstep) { lockstep_ = lockstep; }

  // Game thread. A job already done when the bytes are refused (not a PNG or JPEG, too large,
  // no decoder installed).
  PictureJob Submit(std::string bytes);

 private:
  struct Work {
    std::string bytes;
    std::shared_ptr<PictureJob::State> state;
  };
  void Loop();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Work> pending_;
  Decode decode_;
  bool stopping_ = false;
  bool lockstep_ = false;
  std::thread thread_;
};

}  // namespace sh
