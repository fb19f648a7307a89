// Slow and crowding clients against the server's own bounds: the request deadline, the cap on
// one address's connections, and kept-alive connections let go when every thread is taken.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

#include "platform/engine/Log.h"
#include "server/RawConnection.h"
#include "server/ServerFixture.h"

namespace sh::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class SlowClientTest : public ServerFixture {};

// Each connection sends a request line, then one header byte per `every` until stopped.
class Trickle {
 public:
  Trickle(const std::string& from, int port, int count, std::chrono::milliseconds every) {
    for (int i = 0; i < count; ++i) {
      connections_.push_back(std::make_unique<RawConnection>(from, port));
      connections_.back()->Send("GET /time.php HTTP/1.1\r\nHost: x\r\n");
    }
    thread_ = std::thread([this, every] {
      while (!stop_) {
        for (auto& c : connections_) c->Send("X");
        std::this_thread::sleep_for(every);
      }
    });
  }
  ~Trickle() {
    stop_ = true;
    thread_.join();
  }
  // Connections the server turned away at once with 503.
  int Refused() {
    int refused = 0;
    // A refusal may reach the client as a reset that swallows the 503 before it is read.
    for (auto& c : connections_)
      refused += c->ReadAnswer(100ms).rfind("HTTP/1.1 503", 0) == 0 || c->ClosedWithin(0ms);
    return refused;
  }

 private:
  std::vector<std::unique_ptr<RawConnection>> connections_;
  std::atomic<bool> stop_ = false;
  std::thread thread_;
};

// The time of each of `count` honest requests for the clock, sorted.
std::vector<Clock::duration> HonestRequests(const HttpClient& client, int count) {
  std::vector<Clock::duration> took;
  for (int i = 0; i < count; ++i) {
    const auto start = Clock::now();
    EXPECT_EQ(client.Get("/time.php").status, 200);
    took.push_back(Clock::now() - start);
  }
  std::sort(took.begin(), took.end());
  return took;
}

TEST_P(SlowClientTest, ARequestSentAByteAtATimeIsCutOffAtTheDeadline) {
  options_.requestDeadline = 1000ms;
  StartServer();
  RawConnection slow("127.0.0.2", server_->port());
  ASSERT_TRUE(slow.Send("GET /time.php HTTP/1.1\r\n"));
  const auto start = Clock::now();
  // Every byte comes well within the read timeout; only the whole request's deadline ends it.
  bool closed = false;
  while (!closed && Clock::now() - start < 8s) closed = !slow.Send("X") || slow.ClosedWithin(100ms);
  const auto took = Clock::now() - start;
  EXPECT_TRUE(closed);
  EXPECT_GE(took, 800ms);
  EXPECT_LT(took, 4s);
}

TEST_P(SlowClientTest, SixtyFourSlowConnectionsFromOneAddressDoNotDelayOthers) {
  options_.maxConnectionsPerAddress = 8;
  options_.threads = 32;
  StartServer();
  Trickle slow("127.0.0.2", server_->port(), 64, 200ms);
  EXPECT_GE(slow.Refused(), 56);
  const auto took = HonestRequests(*client_, 50);
  // The 99th percentile of 50: all but the slowest one.
  EXPECT_LT(took[48], 100ms);
}

TEST_P(SlowClientTest, ACrowdedServerLetsIdleKeptAliveConnectionsGo) {
  options_.threads = 4;
  StartServer();
  std::vector<std::unique_ptr<RawConnection>> idle;
  for (int i = 0; i < 4; ++i) {
    idle.push_back(std::make_unique<RawConnection>("127.0.0.3", server_->port()));
    ASSERT_TRUE(idle.back()->Send("GET /time.php HTTP/1.1\r\nHost: x\r\n\r\n"));
    ASSERT_NE(idle.back()->ReadAnswer(2s).find("200 OK"), std::string::npos);
  }
  // Every thread now holds an idle connection; a new player must not wait out their keep-alive.
  const auto start = Clock::now();
  EXPECT_EQ(client_->Get("/time.php").status, 200);
  EXPECT_LT(Clock::now() - start, 1s);
  // At least one gave its thread up; the others may stay while nobody else waits.
  int closed = 0;
  for (auto& c : idle) closed += c->ClosedWithin(100ms);
  EXPECT_GE(closed, 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, SlowClientTest, ::testing::Values(std::string("sqlite")));

}  // namespace
}  // namespace sh::test
