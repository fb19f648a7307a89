/*
 * Decodes pictures on a single worker thread, started by the first Submit() that queues one.
 * Submit() queues the bytes with a shared State, Loop() takes them in order and decodes outside
 * the lock, and Finish() stores the answer for the PictureJob to read. The decoder's mutex guards
 * the queue, the decode function and the stop flag, while each State has a mutex of its own.
 */
#include "platform/assets/PictureDecoder.h"

#include "platform/assets/PictureHeader.h"

namespace sh {

namespace {
// The flag changes under the same lock as the answer, so whoever sees `finished` also sees the
// picture or error.
void Finish(PictureJob::State& state, std::optional<DecodedPicture> picture, std::string error) {
  std::lock_guard lock(state.mutex);
  state.picture = std::move(picture);
  state.error = std::move(error);
  state.finished = true;
  state.done.notify_all();
}
}  // namespace

bool PictureJob::Done() const {
  // An empty job counts as done, so nobody waits on it for ever.
  if (!state_) return true;
  std::unique_lock lock(state_->mutex);
  if (lockstep_) state_->done.wait(lock, [this] { return state_->finished; });
  return state_->finished;
}

std::optional<DecodedPicture> PictureJob::TakePicture() {
  if (!state_) return std::nullopt;
  std::lock_guard lock(state_->mutex);
  return std::move(state_->picture);
}

std::string PictureJob::Error() const {
  if (!state_) return "no picture was asked for";
  std::lock_guard lock(state_->mutex);
  return state_->error;
}

PictureDecoder::~PictureDecoder() {
  std::deque<Work> dropped;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // Taken out under the lock but finished after it is released; finishing them frees anyone
    // blocked in a lockstep Done().
    dropped.swap(pending_);
  }
  wake_.notify_all();
  for (Work& work : dropped) Finish(*work.state, std::nullopt, "the game is closing");
  if (thread_.joinable()) thread_.join();
}

void PictureDecoder::SetDecode(Decode decode) {
  std::lock_guard lock(mutex_);
  decode_ = std::move(decode);
}

bool PictureDecoder::HasDecode() const {
  std::lock_guard lock(mutex_);
  return static_cast<bool>(decode_);
}

PictureJob PictureDecoder::Submit(std::string bytes) {
  auto state = std::make_shared<PictureJob::State>();
  PictureJob job(state, lockstep_);
  std::string error;
  const std::optional<PictureSize> size = DeclaredPictureSize(bytes, error);
  if (!size) {
    Finish(*state, std::nullopt, error);
    return job;
  }
  if (size->width > kMaxSide || size->height > kMaxSide) {
    Finish(*state, std::nullopt,
           "the picture declares " + std::to_string(size->width) + " x " +
               std::to_string(size->height) + " pixels, more than " + std::to_string(kMaxSide) +
               " on a side");
    return job;
  }
  {
    std::lock_guard lock(mutex_);
    if (!decode_) {
      Finish(*state, std::nullopt, "no picture decoder is installed");
      return job;
    }
    pending_.push_back(Work{std::move(bytes), state});
    // Started under the lock, so the new thread cannot look at the queue until this block ends.
    if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
  }
  wake_.notify_one();
  return job;
}

void PictureDecoder::Loop() {
  for (;;) {
    Work work;
    Decode decode;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
      if (stopping_) return;
      work = std::move(pending_.front());
      pending_.pop_front();
      // Working on a copy lets SetDecode() replace the function while a picture is being decoded.
      decode = decode_;
    }
    // A job nobody waits for any more is not worth decoding.
    if (work.state.use_count() == 1) continue;
    std::string error;
    std::optional<DecodedPicture> picture = decode(work.bytes, error);
    if (picture && (picture->width > kMaxSide || picture->height > kMaxSide)) {
      picture.reset();
      error = "the picture is larger than it declared";
    }
    Finish(*work.state, std::move(picture), std::move(error));
  }
}

}  // namespace sh
