/*
 * Runs the web client against a stub HTTP server and checks what an operation reports once it is
 * answered. A transfer runs in real time away from the frame loop, and its result reaches the
 * WebOperation when a frame starts, so the tests mix short sleeps with engine steps. The last two
 * tests use a WebClient of their own, with no engine to step it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/web/CurlTransport.h"
#include "platform/web/WebClient.h"
#include "platform/web/WebTransport.h"
#include "support/StubHttpServer.h"
#include "support/WaitFor.h"

namespace sh {
namespace {

using namespace std::chrono_literals;

// Steps frames (with a little real time between them) until the operation is answered.
bool StepUntilDone(Engine& engine, const WebOperation& op, std::chrono::seconds limit = 15s) {
  // The limit is wall-clock time because the transfer is too; a request that hangs ends in false
  // here instead of blocking the test run.
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!op.Done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(1ms);
    engine.Step();
  }
  return true;
}

// The handlers run on the server's threads, so the two values shared while a request is open are
// atomic. The posted strings are plain and are read after the request is over.
class WebClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    stub.server.Get("/text", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello", "text/plain");
    });
    stub.server.Get("/image", [](const httplib::Request&, httplib::Response& res) {
      // The length 10 is passed because the body ends in two zero bytes: built from the bare
      // literal, the string would stop before them.
      res.set_content(std::string("\x89PNG\r\n\x1a\n\0\0", 10), "image/png");
    });
    stub.server.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("broken", "text/plain");
    });
    stub.server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      // Counted before the wait, so a test can tell that its request has reached the server. The
      // wait is at most 300 × 10 ms = 3 s and ends sooner when release is set.
      ++slowStarted;
      for (int i = 0; i < 300 && !release; ++i) std::this_thread::sleep_for(10ms);
      res.set_content("late", "text/plain");
    });
    stub.server.Post("/form", [this](const httplib::Request& req, httplib::Response& res) {
      postedBody = req.body;
      postedType = req.get_header_value("Content-Type");
      postedHeader = req.get_header_value("X-Game");
      res.set_content("ok", "text/plain");
    });
    stub.Start();
  }
  void TearDown() override {
    // Set first so that a /slow handler still waiting leaves its loop at the next check. The
    // server is stopped while the members its handlers use still exist.
    release = true;
    stub.Stop();
  }

  Engine engine;
  test::StubHttpServer stub;
  std::atomic<int> slowStarted{0};
  std::atomic<bool> release{false};
  std::string postedBody, postedType, postedHeader;
};

TEST_F(WebClientTest, TextAndImageBodiesArriveWithTheirTypes) {
  WebOperation text = engine.web.Send(WebRequest::Get(stub.Url("/text")));
  WebOperation image = engine.web.Send(WebRequest::Get(stub.Url("/image")));
  ASSERT_TRUE(StepUntilDone(engine, text));
  ASSERT_TRUE(StepUntilDone(engine, image));
  EXPECT_FALSE(text.Response().Failed());
  EXPECT_EQ(text.Response().status, 200);
  EXPECT_EQ(text.Response().body, "hello");
  EXPECT_EQ(text.Response().contentType, "text/plain");
  EXPECT_EQ(image.Response().body, std::string("\x89PNG\r\n\x1a\n\0\0", 10));
  EXPECT_EQ(image.Response().contentType, "image/png");
  EXPECT_EQ(engine.web.InFlight(), 0u);
}

TEST_F(WebClientTest, PostSendsTheFormEncodedInOrderWithItsHeaders) {
  WebRequest request =
      WebRequest::Post(stub.Url("/form?"), {{"userID", "abc"}, {"name", "Jo Doe&1=2"}, {"n", ""}});
  request.headers = {{"X-Game", "shieldhook"}};
  WebOperation op = engine.web.Send(std::move(request));
  ASSERT_TRUE(StepUntilDone(engine, op));
  EXPECT_FALSE(op.Response().Failed());
  // In the value "Jo Doe&1=2" the space becomes %20, & becomes %26 and = becomes %3D, so the last
  // two cannot be mistaken for separators. The empty value keeps its name and equals sign.
  EXPECT_EQ(postedBody, "userID=abc&name=Jo%20Doe%261%3D2&n=");
  EXPECT_EQ(postedType, "application/x-www-form-urlencoded");
  EXPECT_EQ(postedHeader, "shieldhook");
}

TEST_F(WebClientTest, FailuresAreFlaggedWithAReason) {
  struct Case {
    const char* name;
    std::string url;
    double totalTimeout;
    bool networkError, httpError;
    long status;
  };
  // The timed-out case allows 0.3 s for a route that may hold its answer for 3 s, so it ends as a
  // network error with status 0. A 500 is an answer, so it sets httpError and keeps its status.
  const Case cases[] = {
      {"refused", "http://127.0.0.1:" + std::to_string(test::ClosedPort()) + "/", 10, true, false,
       0},
      {"server error", stub.Url("/fail"), 10, false, true, 500},
      {"timed out", stub.Url("/slow"), 0.3, true, false, 0},
      {"not a web address", "file:///etc/passwd", 10, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WebRequest request = WebRequest::Get(c.url);
    request.totalTimeoutSeconds = c.totalTimeout;
    WebOperation op = engine.web.Send(std::move(request));
    ASSERT_TRUE(StepUntilDone(engine, op));
    const WebResponse& r = op.Response();
    EXPECT_TRUE(r.Failed());
    EXPECT_EQ(r.networkError, c.networkError);
    EXPECT_EQ(r.httpError, c.httpError);
    EXPECT_EQ(r.status, c.status);
    EXPECT_FALSE(r.error.empty());
    if (c.networkError) {
      EXPECT_TRUE(r.body.empty());
    }
  }
}

TEST_F(WebClientTest, AnswersWaitForTheNextFrameBoundary) {
  WebOperation op = engine.web.Send(WebRequest::Get(stub.Url("/text")));
  // Finished on the worker, but not handed over until a frame starts.
  ASSERT_TRUE(test::WaitFor([&] { return engine.web.Answered() == 1; }));
  EXPECT_FALSE(op.Done());
  engine.Step();
  EXPECT_TRUE(op.Done());
}

TEST_F(WebClientTest, LockstepDeliversEveryAnswerInTheFrameAfterItsRequest) {
  engine.web.SetLockstep(true);
  RoutineOwner owner;
  std::vector<uint64_t> answeredIn;
  auto fetch = [](Engine& e, std::string url, std::vector<uint64_t>& out) -> Routine {
    WebOperation op = e.web.Send(WebRequest::Get(std::move(url)));
    // op and done live in the routine's own frame, so the captured reference stays valid while it
    // is suspended.
    auto done = [&op] { return op.Done(); };
    co_await WaitUntil(done);
    out.push_back(e.scheduler.Frame());
  };
  for (int i = 0; i < 3; ++i) {
    const uint64_t sentIn = engine.scheduler.Frame();
    owner.StartCoroutine(fetch(engine, stub.Url("/text"), answeredIn));
    engine.Step();
    ASSERT_EQ(answeredIn.size(), static_cast<size_t>(i + 1));
    EXPECT_EQ(answeredIn.back(), sentIn + 1);
    // Adds 0, then 1 idle frame before the next request. With the first sent in frame f, the
    // answers are due in f+1, f+2 and f+4, however long the transfers take.
    engine.RunFrames(i);
  }
}

TEST_F(WebClientTest, AnOwnerGoneBeforeTheAnswerGetsNothingAndCrashesNothing) {
  auto owner = std::make_unique<RoutineOwner>();
  bool resumed = false;
  auto wait = [](Engine& e, std::string url, bool& flag) -> Routine {
    WebOperation op = e.web.Send(WebRequest::Get(std::move(url)));
    auto done = [&op] { return op.Done(); };
    co_await WaitUntil(done);
    flag = true;
  };
  owner->StartCoroutine(wait(engine, stub.Url("/slow"), resumed));
  while (slowStarted == 0) std::this_thread::sleep_for(1ms);
  owner.reset();
  engine.RunFrames(2);
  const auto until = std::chrono::steady_clock::now() + 5s;
  while (engine.web.InFlight() != 0 && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(5ms);
    engine.Step();
  }
  EXPECT_EQ(engine.web.InFlight(), 0u) << "the cancelled transfer must end, not run to its answer";
  EXPECT_FALSE(resumed);
}

TEST_F(WebClientTest, QuittingWithATransferInFlightJoinsTheWorkerPromptly) {
  auto client = std::make_unique<WebClient>();
  WebOperation op = client->Send(WebRequest::Get(stub.Url("/slow")));
  while (slowStarted == 0) std::this_thread::sleep_for(1ms);
  const auto start = std::chrono::steady_clock::now();
  client.reset();  // the server would take 3 s to answer
  // A client that waited for the answer would need close to 3 s here and miss the 2 s limit.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s) << "quit must not wait for the server";
  EXPECT_FALSE(op.Done());
}

// The simulator links no network: its requests must fail like an unreachable server, on the
// frame boundary the game's routines wait for, and never reach a server.
TEST_F(WebClientTest, AProgramWithoutTransportFailsEveryRequestAtTheNextFrame) {
  SetWebTransportMaker(nullptr);
  // The transport maker is shared with later clients, so the guard puts curl back even when an
  // assertion leaves the test early.
  struct Restore {
    ~Restore() { UseCurlForWeb(); }
  } restore;
  WebClient offline;
  WebOperation op = offline.Send(WebRequest::Post(stub.Url("/form"), {{"a", "1"}}));
  WebOperation dropped = offline.Send(WebRequest::Get(stub.Url("/text")));
  dropped.Cancel();
  EXPECT_FALSE(op.Done());
  // Cancelling does not take a request off the count: both stay in flight until Deliver, which is
  // called by hand because no engine steps this client.
  EXPECT_EQ(offline.InFlight(), 2u);
  offline.Deliver();
  ASSERT_TRUE(op.Done());
  EXPECT_TRUE(op.Response().networkError);
  EXPECT_FALSE(op.Response().error.empty());
  EXPECT_EQ(offline.InFlight(), 0u);
  EXPECT_TRUE(postedBody.empty());
}

}  // namespace
}  // namespace sh
