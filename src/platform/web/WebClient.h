#pragma once
// Web requests on a worker thread, handed back to the game thread.
//
// Send() queues a request and returns a WebOperation at once; the transfer runs on the
// transport's worker thread (see WebTransport: a program without one answers every request with
// a network error). Its answer is delivered only by Deliver(), which the engine calls at the start
// of every frame, so a routine that waits on the operation resumes on a frame boundary:
//
//   WebOperation op = Engine::Instance().web.Send(WebRequest::Get(url));
//   auto done = [&op] { return op.Done(); };
//   co_await WaitUntil(done);
//   if (op.Response().Failed()) ...
//
// Nothing is ever called back: dropping the operation (its routine stopped, its menu destroyed)
// cancels the transfer and its answer is thrown away. The client's destructor cancels every
// transfer and joins the worker, which notices within a fraction of a second.
//
// Lockstep mode (headless captures, tests) makes Deliver() wait for every transfer in flight, so
// an answer always arrives in the frame after its request, whatever the machine's speed.

#include <memory>
#include <vector>

#include "platform/web/WebOperation.h"
#include "platform/web/WebRequest.h"

namespace sh {

class WebTransport;

class WebClient {
 public:
  WebClient();
  ~WebClient();
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  // Starts the transfer (the worker starts with the first one). Game thread only.
  WebOperation Send(WebRequest request);

  // Hands finished answers to their operations. Game thread only, between frames.
  void Deliver();

  void SetLockstep(bool lockstep) { lockstep_ = lockstep; }
  bool Lockstep() const { return lockstep_; }

  // The platform's network reachability. A desktop cannot tell, so it reports reachable unless
  // told otherwise (tests, an offline switch).
  bool NetworkReachable() const { return reachable_; }
  void SetNetworkReachable(bool reachable) { reachable_ = reachable; }

  // Transfers sent and not yet delivered or dropped.
  size_t InFlight() const;
  // Of those, the ones answered and waiting for the next frame boundary.
  size_t Answered() const;

 private:
  std::unique_ptr<WebTransport> transport_;
  // Requests sent while the program has no transport, failed at the next Deliver().
  std::vector<std::shared_ptr<WebOperationState>> offline_;
  bool lockstep_ = false;
  bool reachable_ = true;
};

}  // namespace sh
