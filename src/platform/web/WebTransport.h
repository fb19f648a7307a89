#pragma once
// What carries a WebClient's requests. The network one (CurlTransport) lives in a library of its
// own, so a program that never goes online (the simulator, the tools) links no HTTP stack.

#include <cstddef>
#include <functional>
#include <memory>

#include "platform/web/WebOperation.h"
#include "platform/web/WebRequest.h"

namespace sh {

class WebTransport {
 public:
  virtual ~WebTransport() = default;

  // Starts the transfer; its answer goes into `state` only at Deliver(). Game thread only.
  virtual void Queue(WebRequest request, std::shared_ptr<WebOperationState> state) = 0;
  // Hands finished answers to their operations; in lockstep, waits for every transfer first.
  virtual void Deliver(bool lockstep) = 0;
  // Transfers queued and not yet delivered.
  virtual size_t InFlight() const = 0;
  // Transfers finished on the worker, waiting for the next Deliver().
  virtual size_t Answered() const = 0;
};

using WebTransportMaker = std::function<std::unique_ptr<WebTransport>()>;

// The transport every WebClient of this program makes when it first sends. Set once at start-up;
// unset, every request fails at the next frame as a network error.
void SetWebTransportMaker(WebTransportMaker maker);

}  // namespace sh
