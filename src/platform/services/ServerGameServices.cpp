/*
 * Turns sign-in, score, leaderboard and achievement calls into requests sent through the shared
 * ServerAccount, and the JSON answers into the service types. Scores and achievements need a
 * successful Authenticate first: those calls test authenticated_ and the stored id, and otherwise
 * complete at once with "Not signed in". Leaderboards load without a sign-in and add the user id
 * when there is one. Failed answers pass through ErrorOf, so callers see a ServiceError and not a
 * WebResponse.
 */
#include "platform/services/ServerGameServices.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace sh {

namespace {
// A leaderboard answer holds at most this many rows whatever the server sends.
constexpr int kMostScores = 100;

// One row of the server's answer, or nothing when it is not one.
std::optional<LeaderboardScore> ScoreOf(const nlohmann::json& row) {
  // The value is the one required field, and a fraction such as 12.5 is refused. A rank or alias
  // that is missing or of the wrong type keeps the default of LeaderboardScore.
  if (!row.is_object() || !row.contains("value") || !row["value"].is_number_integer())
    return std::nullopt;
  LeaderboardScore score;
  score.Value = row["value"].get<int64_t>();
  if (row.contains("rank") && row["rank"].is_number_integer()) score.Rank = row["rank"].get<int>();
  if (row.contains("alias") && row["alias"].is_string())
    score.Alias = row["alias"].get<std::string>();
  return score;
}

// Loads one board. It shares the account, so it does not depend on the ServerGameServices that
// created it, and its answer callback captures no pointer to the board, which may be gone by the
// time the answer arrives.
class ServerLeaderboard : public Leaderboard {
 public:
  explicit ServerLeaderboard(std::shared_ptr<ServerAccount> account)
      : account_(std::move(account)) {}

  void LoadTopScores(ScoresCallback done) override {
    // A query size of 0 still takes one row and 500 is cut to 100. The limit is applied to the
    // answer and is not sent along.
    const int most = std::clamp(LoadScoresQuerySize, 1, kMostScores);
    // With the player's id the answer also carries their own row, wherever it ranks.
    std::vector<std::pair<std::string, std::string>> query;
    if (const std::string user = account_->UserId(); !user.empty())
      query.emplace_back("userID", user);
    account_->Send(WebRequest::Get(account_->Url("services/leaderboards/" + id, query)),
                   [done = std::move(done), most](const WebResponse& r) {
                     if (r.Failed()) return done({}, ErrorOf(r));
                     std::optional<std::vector<LeaderboardScore>> scores =
                         LeaderboardScoresOf(r.body, most);
                     if (!scores)
                       return done({}, ServiceError{"The leaderboard answer is unreadable", 0});
                     done(*scores, std::nullopt);
                   });
  }

 private:
  std::shared_ptr<ServerAccount> account_;
};

// Lets a caller pass no completion: an empty one is replaced by a function that does nothing, so
// the reporting methods can call done without a check.
Completion Safe(Completion done) {
  return done ? done : [](bool, const std::optional<ServiceError>&) {};
}
}  // namespace

std::optional<std::vector<LeaderboardScore>> LeaderboardScoresOf(const std::string& body,
                                                                 int most) {
  // Parsing without exceptions: text that is not JSON gives a value that fails the is_object test.
  const nlohmann::json doc = nlohmann::json::parse(body, nullptr, false);
  if (!doc.is_object() || !doc.contains("scores") || !doc["scores"].is_array()) return std::nullopt;
  std::vector<LeaderboardScore> scores;
  for (const nlohmann::json& row : doc["scores"]) {
    // Tested before the row is read, so with a limit of 10 an unreadable eleventh row does not
    // spoil the answer.
    if (static_cast<int>(scores.size()) == most) break;
    std::optional<LeaderboardScore> score = ScoreOf(row);
    // Within the limit one bad row rejects the whole answer, since leaving it out would show a
    // board with a hole in it.
    if (!score) return std::nullopt;
    scores.push_back(std::move(*score));
  }
  // An unreadable own row is left out; the board is still worth showing.
  const auto player = doc.find("player");
  std::optional<LeaderboardScore> own = player == doc.end() ? std::nullopt : ScoreOf(*player);
  // Without a rank of 1 or more the row cannot be placed against the top.
  if (!own || own->Rank < 1) return scores;
  own->isLocalPlayer = true;
  // Matched by all it shows: an upload between the server's two reads can move a rank.
  auto listed = std::find_if(scores.begin(), scores.end(), [&](const LeaderboardScore& s) {
    return s.Rank == own->Rank && s.Value == own->Value && s.Alias == own->Alias;
  });
  // With ranks 1 to 10 listed, an own row of rank 57 is added at the end. One of rank 7 that
  // matches no listed row is left out, because appending it would break the rank order.
  if (listed != scores.end())
    listed->isLocalPlayer = true;
  else if (scores.empty() || scores.back().Rank < own->Rank)
    scores.push_back(std::move(*own));
  return scores;
}

// Tells two failures apart. With no answer the description is the transport's own text, if it gave
// one; otherwise it names the status, so a 503 reads "The server answered 503" and has code 503.
ServiceError ErrorOf(const WebResponse& response) {
  ServiceError error;
  error.code = static_cast<int>(response.status);
  if (response.networkError)
    error.description = response.error.empty() ? "No answer from the server" : response.error;
  else
    error.description = "The server answered " + std::to_string(response.status);
  return error;
}

ServerGameServices::ServerGameServices(std::shared_ptr<ServerAccount> account)
    : account_(std::move(account)) {}

bool ServerGameServices::IsAvailable() const {
  // The order matters: Engine::Instance() is reached only after HasInstance() has said there is
  // one.
  return !account_->ServerBase().empty() && Engine::HasInstance() &&
         Engine::Instance().web.NetworkReachable();
}

void ServerGameServices::Raise(const AuthStatusChange& change) {
  if (onAuthStatusChange) {
    // Called through a copy, so the handler may replace onAuthStatusChange while it runs.
    auto raise = onAuthStatusChange;
    raise(change);
  }
}

void ServerGameServices::Authenticate() {
  // A call made during a sign-in adds nothing, as the change raised at its end serves both
  // callers. When already signed in, no change is raised.
  if (authenticating_ || authenticated_) return;
  authenticating_ = true;
  account_->EnsureUserId([this](const std::string& id, const std::string& error) {
    if (id.empty()) {
      // Cleared before the change is raised, so a handler may call Authenticate again to retry;
      // with the flag still set that call would return at once.
      authenticating_ = false;
      Raise(AuthStatusChange{AuthStatus::notAuthenticated, "", ServiceError{error, 0}});
      return;
    }
    std::vector<std::pair<std::string, std::string>> form{{"userID", id}};
    const std::string alias = account_->Alias();
    if (!alias.empty()) form.emplace_back("alias", alias);
    account_->Send(WebRequest::Post(account_->Url("services/signin"), std::move(form)),
                   [this](const WebResponse& r) {
                     authenticating_ = false;
                     if (r.Failed()) {
                       Raise(AuthStatusChange{AuthStatus::notAuthenticated, "", ErrorOf(r)});
                       return;
                     }
                     nlohmann::json doc = nlohmann::json::parse(r.body, nullptr, false);
                     // The successful status alone signs the player in. A body that is unreadable
                     // or names no alias just leaves alias_ empty.
                     alias_ = doc.is_object() && doc.contains("alias") && doc["alias"].is_string()
                                  ? doc["alias"].get<std::string>()
                                  : "";
                     authenticated_ = true;
                     Raise(AuthStatusChange{AuthStatus::authenticated, alias_, std::nullopt});
                   });
  });
}

void ServerGameServices::Signout() {
  // Signing out is local: no request is sent and the stored user id stays, so a later Authenticate
  // uses the same account.
  if (!authenticated_) return;
  authenticated_ = false;
  Raise(AuthStatusChange{AuthStatus::notAuthenticated, "", std::nullopt});
}

void ServerGameServices::ReportScore(const std::string& leaderboardId, int64_t value,
                                     const std::string& replay, Completion done) {
  done = Safe(std::move(done));
  const std::string id = account_->UserId();
  // Here done runs before ReportScore returns, so callers must be ready for a completion inside
  // the call as well as one on a later frame.
  if (!authenticated_ || id.empty()) return done(false, ServiceError{"Not signed in", 0});
  std::vector<std::pair<std::string, std::string>> form{{"userID", id},
                                                        {"score", std::to_string(value)}};
  if (!replay.empty()) form.emplace_back("replay", replay);
  account_->Send(
      WebRequest::Post(account_->Url("services/leaderboards/" + leaderboardId), std::move(form)),
      [done](const WebResponse& r) {
        if (r.Failed()) return done(false, ErrorOf(r));
        done(true, std::nullopt);
      });
}

void ServerGameServices::LoadAchievements(AchievementsCallback done) {
  const std::string id = account_->UserId();
  if (!authenticated_ || id.empty()) return done({}, ServiceError{"Not signed in", 0});
  account_->Send(
      WebRequest::Get(account_->Url("services/achievements", {{"userID", id}})),
      [done = std::move(done)](const WebResponse& r) {
        if (r.Failed()) return done({}, ErrorOf(r));
        nlohmann::json doc = nlohmann::json::parse(r.body, nullptr, false);
        if (!doc.is_object() || !doc.contains("achievements") || !doc["achievements"].is_array())
          return done({}, ServiceError{"The achievements answer is unreadable", 0});
        std::vector<ServiceAchievement> list;
        // The list names earned achievements without a percentage, so each is reported as 100.
        // Entries that are not strings are skipped and do not fail the rest.
        for (const nlohmann::json& name : doc["achievements"])
          if (name.is_string()) list.push_back(ServiceAchievement{name.get<std::string>(), 100.0});
        done(list, std::nullopt);
      });
}

void ServerGameServices::ReportAchievementProgress(const std::string& name, double percent,
                                                   Completion done) {
  done = Safe(std::move(done));
  const std::string id = account_->UserId();
  if (!authenticated_ || id.empty()) return done(false, ServiceError{"Not signed in", 0});
  // The server keeps earned achievements only; partial progress stays on the device.
  if (!(percent >= 100.0)) return done(true, std::nullopt);
  account_->Send(
      WebRequest::Post(account_->Url("services/achievements"), {{"userID", id}, {"name", name}}),
      [done](const WebResponse& r) {
        if (r.Failed()) return done(false, ErrorOf(r));
        done(true, std::nullopt);
      });
}

std::unique_ptr<Leaderboard> ServerGameServices::CreateLeaderboard(const std::string& id) {
  auto board = std::make_unique<ServerLeaderboard>(account_);
  // LoadTopScores puts this id at the end of the address, so it has to be set before the board is
  // used.
  board->id = id;
  return board;
}

void ServerGameServices::ShowAchievements() {
  // The error is ignored on purpose of the signature: a failed load or a missing sign-in presents
  // an empty list, so the screen still opens.
  auto present = [this](const std::vector<ServiceAchievement>& known,
                        const std::optional<ServiceError>&) {
    if (presentAchievements) presentAchievements(known);
  };
  if (!authenticated_) return present({}, std::nullopt);
  LoadAchievements(present);
}

}  // namespace sh
