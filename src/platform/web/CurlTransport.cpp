/*
 * Runs web requests on one worker thread and hands the answers back through two queues. Queue puts
 * a job into incoming_; Run takes it, Begin turns it into a Transfer in running_, Complete fills
 * in the response, and Finish moves it to finished_, where Deliver collects it. Cancelled and
 * failed jobs must reach finished_ too, because inFlight_ falls only in Deliver and a lockstep
 * wait would otherwise not end. The mutex guards the queues, inFlight_ and quitting_, and is not
 * held while curl transfers.
 */
#include "platform/web/CurlTransport.h"

#include <curl/curl.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/web/WebTransport.h"

namespace sh {

namespace {
// An answer larger than this is a broken or hostile server, not a score table or an icon.
constexpr size_t kMaxBody = 8u << 20;
// How often the worker looks for cancelled transfers while nothing else wakes it.
constexpr int kPollMs = 50;

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Percent-encodes names and values so that their own & and = do not split the form: q with "a b&c"
// becomes q=a%20b%26c. The strings from curl_easy_escape belong to the caller and go back through
// curl_free.
std::string FormBody(CURL* easy, const WebRequest& request) {
  std::string body;
  for (const auto& [name, value] : request.form) {
    if (!body.empty()) body += '&';
    char* n = curl_easy_escape(easy, name.c_str(), static_cast<int>(name.size()));
    char* v = curl_easy_escape(easy, value.c_str(), static_cast<int>(value.size()));
    if (n) body += n;
    body += '=';
    if (v) body += v;
    curl_free(n);
    curl_free(v);
  }
  return body;
}

// Owns libcurl's multi handle and the thread that drives it. Everything curl lives on the
// worker thread; the game thread only touches the two queues under the mutex.
class CurlTransport final : public WebTransport {
 public:
  CurlTransport() {
    InitCurlOnce();
    multi_ = curl_multi_init();
    // Started last, in the body, so that the members declared after thread_ are also ready when
    // Run reads them.
    thread_ = std::thread([this] { Run(); });
  }

  ~CurlTransport() override {
    {
      std::lock_guard lock(mutex_);
      quitting_ = true;
    }
    // Cuts short a worker waiting in curl_multi_poll. The join has to come before the cleanup,
    // since Run still uses multi_ while it ends the open transfers.
    curl_multi_wakeup(multi_);
    thread_.join();
    curl_multi_cleanup(multi_);
  }

  void Queue(WebRequest request, std::shared_ptr<WebOperationState> state) override {
    {
      std::lock_guard lock(mutex_);
      incoming_.push_back(Job{std::move(request), std::move(state)});
      // Counted under the same lock as the push, so finished_ cannot hold more than inFlight_
      // counts.
      ++inFlight_;
    }
    curl_multi_wakeup(multi_);
  }

  void Deliver(bool lockstep) override {
    std::deque<Finished> ready;
    {
      std::unique_lock lock(mutex_);
      // With three requests sent, waits until finished_ holds three; with none, 0 equals 0 and it
      // returns at once.
      if (lockstep) finishedSignal_.wait(lock, [this] { return finished_.size() == inFlight_; });
      ready.swap(finished_);
      inFlight_ -= ready.size();
    }
    for (Finished& f : ready) {
      if (f.state->cancelled) continue;
      f.state->response = std::move(f.response);
      f.state->delivered = true;
    }
  }

  size_t InFlight() const override {
    std::lock_guard lock(mutex_);
    return inFlight_;
  }

  size_t Answered() const override {
    std::lock_guard lock(mutex_);
    return finished_.size();
  }

 private:
  struct Job {
    WebRequest request;
    std::shared_ptr<WebOperationState> state;
  };
  struct Finished {
    std::shared_ptr<WebOperationState> state;
    WebResponse response;
  };
  // curl keeps pointers to this object and to its postBody, headers and errorText, so it needs a
  // fixed address on the heap and must outlive its easy handle.
  struct Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string postBody;
    std::shared_ptr<WebOperationState> state;
    WebResponse response;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};
  };

  static size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->response.body.size() + n > kMaxBody) {
      t->tooLarge = true;
      // Taking fewer bytes than offered makes curl abort the transfer; tooLarge lets Complete name
      // the cause.
      return 0;
    }
    t->response.body.append(data, n);
    return n;
  }

  // A cancelled transfer stops at curl's next progress report.
  static int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->state->cancelled ? 1 : 0;
  }

  void Begin(Job job) {
    auto t = std::make_unique<Transfer>();
    t->state = std::move(job.state);
    t->easy = curl_easy_init();
    if (!t->easy) {
      t->response.networkError = true;
      t->response.error = "could not start a web request";
      Finish(std::move(t));
      return;
    }
    // curl copies the URL and other string options but not the POSTFIELDS data, so the body goes
    // into the Transfer while the request may end with this call.
    const WebRequest& r = job.request;
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(r.connectTimeoutSeconds * 1000.0));
    // Seconds become whole milliseconds, 2.5 giving 2500; curl takes 0 as no limit on the total
    // time.
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(r.totalTimeoutSeconds * 1000.0));
    curl_easy_setopt(e, CURLOPT_USERAGENT, "ShieldHook");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &CurlTransport::OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    // curl calls the progress function only when NOPROGRESS is off.
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &CurlTransport::OnProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    for (const auto& [name, value] : r.headers)
      t->headers = curl_slist_append(t->headers, (name + ": " + value).c_str());
    if (r.method == WebRequest::Method::PutText) {
      t->headers = curl_slist_append(t->headers, "Content-Type: text/plain; charset=utf-8");
      // No 100-continue round trip for a large record.
      t->headers = curl_slist_append(t->headers, "Expect:");
    }
    if (t->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    if (r.method == WebRequest::Method::PostForm) {
      t->postBody = FormBody(e, r);
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(t->postBody.size()));
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->postBody.c_str());
    } else if (r.method == WebRequest::Method::PutText) {
      t->postBody = r.body;
      // POSTFIELDS alone would make curl send a POST; this replaces the method name and keeps the
      // body.
      curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "PUT");
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->postBody.size()));
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->postBody.data());
    }
    if (curl_multi_add_handle(multi_, e) != CURLM_OK) {
      t->response.networkError = true;
      t->response.error = "could not start a web request";
      Finish(std::move(t));
      return;
    }
    running_.push_back(std::move(t));
  }

  void Complete(Transfer* t, CURLcode code) {
    WebResponse& r = t->response;
    if (code == CURLE_OK) {
      curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &r.status);
      char* type = nullptr;
      curl_easy_getinfo(t->easy, CURLINFO_CONTENT_TYPE, &type);
      if (type) r.contentType = type;
      // curl reports a 404 as a completed transfer, so the status is checked here; the body is
      // kept.
      if (r.status >= 400) {
        r.httpError = true;
        r.error = "HTTP " + std::to_string(r.status);
      }
    } else {
      r.networkError = true;
      r.body.clear();
      r.error = t->tooLarge       ? "answer too large"
                : t->errorText[0] ? std::string(t->errorText)
                                  : std::string(curl_easy_strerror(code));
    }
  }

  // Takes the handle out of the multi before freeing it, then frees the header list, which curl
  // does not copy. The Transfer itself goes at the end of the function, after the handle that
  // points into it.
  void Finish(std::unique_ptr<Transfer> t) {
    if (t->easy) {
      curl_multi_remove_handle(multi_, t->easy);
      curl_easy_cleanup(t->easy);
    }
    curl_slist_free_all(t->headers);
    {
      std::lock_guard lock(mutex_);
      finished_.push_back(Finished{std::move(t->state), std::move(t->response)});
    }
    finishedSignal_.notify_all();
  }

  void FinishWhere(auto pick) {
    for (size_t i = 0; i < running_.size();) {
      if (pick(*running_[i])) {
        std::unique_ptr<Transfer> t = std::move(running_[i]);
        // After the erase the next element stands at i, so i is not advanced.
        running_.erase(running_.begin() + static_cast<std::ptrdiff_t>(i));
        Finish(std::move(t));
      } else {
        ++i;
      }
    }
  }

  void Run() {
    for (;;) {
      std::deque<Job> jobs;
      bool quit = false;
      {
        std::lock_guard lock(mutex_);
        jobs.swap(incoming_);
        quit = quitting_;
      }
      // Ends queued and running transfers alike, so no easy handle is left in multi_ when the
      // destructor cleans it up.
      if (quit) {
        for (Job& j : jobs) {
          auto t = std::make_unique<Transfer>();
          t->state = std::move(j.state);
          t->response.networkError = true;
          t->response.error = "cancelled";
          Finish(std::move(t));
        }
        FinishWhere([](Transfer& t) {
          t.response.networkError = true;
          t.response.error = "cancelled";
          return true;
        });
        return;
      }
      // Begun before the sweep for cancelled ones, so a request dropped while queued ends before
      // curl_multi_perform opens a connection for it.
      for (Job& j : jobs) Begin(std::move(j));
      // Cancelled transfers end here, without waiting for curl to notice.
      FinishWhere([](Transfer& t) {
        if (!t.state->cancelled) return false;
        t.response.networkError = true;
        t.response.error = "cancelled";
        return true;
      });

      int active = 0;
      curl_multi_perform(multi_, &active);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* done = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &done);
        if (done) Complete(done, msg->data.result);
        // Finish removes the handle, which invalidates msg, so its result has to be read before
        // this.
        FinishWhere([done](Transfer& t) { return &t == done; });
      }
      // Sleeps until a socket is ready, a wakeup comes or 50 ms pass. A wakeup sent before this
      // call is remembered, so a job queued since the swap does not wait.
      curl_multi_poll(multi_, nullptr, 0, kPollMs, nullptr);
    }
  }

  CURLM* multi_ = nullptr;
  std::thread thread_;
  std::vector<std::unique_ptr<Transfer>> running_;  // worker thread only

  mutable std::mutex mutex_;
  std::condition_variable finishedSignal_;
  std::deque<Job> incoming_;
  std::deque<Finished> finished_;
  size_t inFlight_ = 0;  // queued, running or finished and not yet delivered
  bool quitting_ = false;
};

}  // namespace

// Only registers the maker; curl is set up when a client makes its first transport.
void UseCurlForWeb() {
  SetWebTransportMaker([] { return std::make_unique<CurlTransport>(); });
}

}  // namespace sh
