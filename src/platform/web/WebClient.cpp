/*
 * Sends requests through a transport made on the first Send that finds a maker, and otherwise
 * fails them at the next Deliver. A client keeps the transport it has, so a maker set later does
 * not replace it.
 */
#include "platform/web/WebClient.h"

#include <mutex>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/web/WebTransport.h"

namespace sh {

namespace {
std::mutex makerMutex;

WebTransportMaker& Maker() {
  static WebTransportMaker maker;
  return maker;
}
}  // namespace

void SetWebTransportMaker(WebTransportMaker maker) {
  std::lock_guard lock(makerMutex);
  Maker() = std::move(maker);
}

// Defined here because the unique_ptr member needs the full WebTransport type, which the header
// only declares.
WebClient::WebClient() = default;
WebClient::~WebClient() = default;

WebOperation WebClient::Send(WebRequest request) {
  if (!transport_) {
    std::lock_guard lock(makerMutex);
    if (Maker()) transport_ = Maker()();
  }
  auto state = std::make_shared<WebOperationState>();
  Log::Debug("Web request: {0}", request.url);
  if (transport_)
    transport_->Queue(std::move(request), state);
  else
    offline_.push_back(state);
  return WebOperation(std::move(state));
}

void WebClient::Deliver() {
  if (transport_) transport_->Deliver(lockstep_);
  // Answered in the frame after the request, as a transfer that could not connect would be.
  for (auto& state : offline_) {
    if (state->cancelled) continue;
    state->response.networkError = true;
    state->response.error = "this program has no network";
    state->delivered = true;
  }
  offline_.clear();
}

size_t WebClient::InFlight() const {
  return (transport_ ? transport_->InFlight() : 0) + offline_.size();
}

// Offline requests count as answered, since the next Deliver finishes them without waiting for
// anything.
size_t WebClient::Answered() const {
  return (transport_ ? transport_->Answered() : 0) + offline_.size();
}

}  // namespace sh
