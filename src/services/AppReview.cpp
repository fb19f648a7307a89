/*
 * Logs each review request and counts it on an instance private to the calling thread.
 */
#include "services/AppReview.h"

#include "platform/engine/Log.h"

namespace sh {

AppReview& AppReview::Instance() {
  static thread_local AppReview instance;
  return instance;
}

void AppReview::RequestReview() {
  ++requests_;
  Log::Info("In-app review requested");
}

}  // namespace sh
