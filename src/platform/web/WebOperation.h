#pragma once
// The game thread's handle on one web request sent through WebClient. Move-only; dropping it
// before the answer arrives cancels the transfer.

#include <atomic>
#include <memory>

#include "platform/web/WebRequest.h"

namespace sh {

// Shared between the handle and the worker: the worker only reads `cancelled`; the answer is
// moved into `response` by WebClient::Deliver on the game thread.
struct WebOperationState {
  std::atomic<bool> cancelled{false};
  bool delivered = false;
  WebResponse response;
};

class WebOperation {
 public:
  WebOperation() = default;
  explicit WebOperation(std::shared_ptr<WebOperationState> state) : state_(std::move(state)) {}
  WebOperation(WebOperation&&) noexcept = default;
  WebOperation& operator=(WebOperation&& other) noexcept;
  WebOperation(const WebOperation&) = delete;
  WebOperation& operator=(const WebOperation&) = delete;
  ~WebOperation() { Cancel(); }

  bool Valid() const { return state_ != nullptr; }
  // The answer has been delivered (on a frame boundary).
  bool Done() const { return state_ && state_->delivered; }
  // Valid once Done(); an invalid operation reads as a network error.
  const WebResponse& Response() const;
  // Stops the transfer; its answer, if any comes, is dropped.
  void Cancel();

 private:
  std::shared_ptr<WebOperationState> state_;
};

}  // namespace sh
