/*
 * A handle shares its WebOperationState with the transfer; letting go of it before delivery sets
 * the cancelled flag the worker reads, then drops the handle's share.
 */
#include "platform/web/WebOperation.h"

namespace sh {

WebOperation& WebOperation::operator=(WebOperation&& other) noexcept {
  if (this != &other) {
    Cancel();
    state_ = std::move(other.state_);
  }
  return *this;
}

const WebResponse& WebOperation::Response() const {
  static const WebResponse kNone{.networkError = true, .error = "no request"};
  return state_ && state_->delivered ? state_->response : kNone;
}

void WebOperation::Cancel() {
  if (!state_) return;
  if (!state_->delivered) state_->cancelled = true;
  state_.reset();
}

}  // namespace sh
