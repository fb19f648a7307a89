/*
 * Runs an HTTP server whose routes reply from public Answer fields, so a test changes a reply by
 * assigning to a field. Handlers also record uploads, table requests and replay requests in
 * private lists, which the getters copy out under the mutex the handlers take. Settings gives the
 * game the addresses of this server. TableOf builds a score table to put in the table answer.
 */
#pragma once
// A stand-in daily score server that answers each request as a case needs: set the bodies and
// statuses, read back what the game sent.

#include <mutex>
#include <string>
#include <vector>

#include "support/StubHttpServer.h"
#include "world/DailyServerSettings.h"

namespace sh::test {

class DailyStubServer {
 public:
  struct Answer {
    int status = 200;
    std::string body;
  };

  DailyStubServer() {
    // Takes a pointer to member rather than an Answer, so the field is read at each request and a
    // later assignment takes effect. The returned handler holds its own copies of this and the
    // pointer, and so outlives the constructor's local lambda.
    auto serve = [this](Answer DailyStubServer::*answer) {
      return [this, answer](const httplib::Request&, httplib::Response& res) {
        std::lock_guard lock(mutex_);
        res.status = (this->*answer).status;
        res.set_content((this->*answer).body, "text/plain");
      };
    };
    http.server.Get("/probe", serve(&DailyStubServer::probe));
    http.server.Get("/time.php", serve(&DailyStubServer::time));
    http.server.Get("/id/getID.php", serve(&DailyStubServer::id));
    http.server.Post("/Daily/uploadDailyScore.php",
                     [this](const httplib::Request& req, httplib::Response& res) {
                       std::lock_guard lock(mutex_);
                       uploads_.push_back(req.body);
                       res.status = upload.status;
                       res.set_content(upload.body, "text/plain");
                     });
    http.server.Get("/Daily/displayDailyScores.php", [this](const httplib::Request& req,
                                                            httplib::Response& res) {
      std::lock_guard lock(mutex_);
      // The parts are joined as sent, without padding: month 2 and day 3 of 2026 are recorded as
      // "2026-2-3". A missing parameter leaves its part empty.
      tableQueries_.push_back(req.get_param_value("year") + "-" + req.get_param_value("month") +
                              "-" + req.get_param_value("day"));
      tableTargets_.push_back(req.target);
      res.status = table.status;
      res.set_content(table.body, "application/json");
    });
    // Only digits match, and the captured group is what gets recorded: "/api/run/12/replay" adds
    // "12".
    http.server.Get(R"(/api/run/(\d+)/replay)",
                    [this](const httplib::Request& req, httplib::Response& res) {
                      std::lock_guard lock(mutex_);
                      replayQueries_.push_back(req.matches[1].str());
                      res.status = replay.status;
                      res.set_content(replay.body, "application/json");
                    });
    // Started last, when the routes are registered and the members they use exist.
    http.Start();
  }
  // The mutex and the lists are declared after http and so are destroyed before it. Stopping here
  // keeps handlers from using them once they are gone.
  ~DailyStubServer() { http.Stop(); }

  DailyServerSettings Settings() const {
    DailyServerSettings s = DailyServerSettings::FromUrl(http.Url("/"));
    s.probePage = http.Url("/probe");
    return s;
  }

  std::vector<std::string> Uploads() {
    std::lock_guard lock(mutex_);
    return uploads_;
  }
  std::vector<std::string> TableQueries() {
    std::lock_guard lock(mutex_);
    return tableQueries_;
  }
  // The run numbers whose replay was asked for.
  std::vector<std::string> ReplayQueries() {
    std::lock_guard lock(mutex_);
    return replayQueries_;
  }
  // The table requests as sent, path and query.
  std::vector<std::string> TableTargets() {
    std::lock_guard lock(mutex_);
    return tableTargets_;
  }

  // Change these only while no request is being answered (between frames in lockstep).
  Answer probe{200, "ok"};
  Answer time{200, "24122026103000"};
  Answer id{200, " 3f2a9c\n"};
  Answer upload{200, "ok"};
  Answer table{200, R"({"scores":[]})"};
  // Replays are refused by default, so a test that wants one must set the status as well as the
  // body.
  Answer replay{404, "no verified run with that number"};

  StubHttpServer http;

 private:
  std::mutex mutex_;
  std::vector<std::string> uploads_;
  std::vector<std::string> tableQueries_;
  std::vector<std::string> tableTargets_;
  std::vector<std::string> replayQueries_;
};

// A table of `n` entries named P1..Pn, best first.
inline std::string TableOf(int n) {
  std::string body = R"({"scores":[)";
  for (int i = 1; i <= n; ++i) {
    if (i > 1) body += ",";
    // Ten entries share a depth: 1 to 10 get depth 10, 11 to 20 get depth 9.
    const int depth = 10 - (i - 1) / 10;
    // Depth 10 counts as 11 times 100000 with no depth term, the others as 100000 plus 1000 per
    // depth. Entry 1 gets 1100099 and entry 11 gets 109089, so the order stays best first.
    body += R"({"result":1,"depth":)" + std::to_string(depth) + R"(,"score":)" +
            std::to_string(100 - i) + R"(,"combinedScore":)" +
            std::to_string(100000 * (depth == 10 ? 11 : 1) + (depth % 10) * 1000 + 100 - i) +
            R"(,"deathtype":"melee","playername":"P)" + std::to_string(i) + R"("})";
  }
  return body + "]}";
}

}  // namespace sh::test
