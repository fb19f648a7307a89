// The desktop game services: sign-in, the cloud slot, leaderboards, achievements and the
// cross-promotion list. The user id the daily flow issued is the player's key to all of them.
#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "platform/engine/Log.h"
#include "server/CanonicalReplay.h"
#include "server/DisplayName.h"
#include "server/FormParser.h"
#include "server/ServerContext.h"
#include "world/DailyProtocol.h"

namespace sh::server {
namespace {

// These names are also the last part of the leaderboard paths: AddServiceRoutes registers one GET
// and one POST per name, so TopScores and SubmitScore receive a name from this list and need no
// check of their own. MostOf compares against the same spelling.
constexpr std::array<std::string_view, 3> kLeaderboards{"scoreNormal", "scoreExpert",
                                                        "scoreOdyssee"};
constexpr std::array<std::string_view, 7> kAchievements{
    "completeNormal", "completeExpert", "completeDaily", "flyingLeap",
    "doubleBomb",     "killChain",      "lure"};
constexpr int kTopScores = 30;
constexpr size_t kMaxAliasBytes = 64;

template <size_t N>
bool OneOf(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The fields of a form or query, or an answered 400.
std::optional<FormFields> Fields(std::string_view text, httplib::Response& res) {
  std::string reason;
  auto fields = ParseForm(text, reason);
  if (!fields) Answer(res, 400, reason);
  return fields;
}

// A missing field and an empty one look alike here. A caller that must tell them apart asks the
// map itself, as SignIn does for the alias.
std::string Field(const FormFields& fields, std::string_view name) {
  auto found = fields.find(name);
  return found == fields.end() ? std::string() : found->second;
}

// The signed-in player's id, or an answered 400/401.
std::optional<std::string> KnownUser(ServerContext& context, const FormFields& fields,
                                     httplib::Response& res) {
  std::string id = Field(fields, "userID");
  if (id.empty()) {
    Answer(res, 400, "missing userID");
    return std::nullopt;
  }
  // The length is tested first, so an oversized id is refused without a database query.
  if (id.size() > 64 || !context.storage->UserExists(id)) {
    Answer(res, 401, "unknown userID");
    return std::nullopt;
  }
  // Asked after the existence test, so a banned id gets 403 while an unknown one gets 401.
  if (context.storage->IsBanned(id)) {
    Answer(res, 403, "this id is banned");
    return std::nullopt;
  }
  return id;
}

// A request's fields and the signed-in player who sent them.
struct SignedFields {
  FormFields fields;
  std::string user;
};

// The common path of posted and query requests: parse, then check the player. Whichever step fails
// has already written the response, so an empty result means the caller just returns.
std::optional<SignedFields> SignedBy(ServerContext& context, std::string_view text,
                                     httplib::Response& res) {
  auto fields = Fields(text, res);
  if (!fields) return std::nullopt;
  auto user = KnownUser(context, *fields, res);
  if (!user) return std::nullopt;
  return SignedFields{std::move(*fields), std::move(*user)};
}

// The posted form of a signed-in player, or an answered 400/401/413.
std::optional<SignedFields> PostedForm(ServerContext& context, const httplib::ContentReader& reader,
                                       httplib::Response& res) {
  std::string body;
  // The size limit applies while the body is read, before any of it is parsed.
  if (!ReadBody(reader, context.options.maxFormBytes, body, res)) return std::nullopt;
  return SignedBy(context, body, res);
}

// The query of a signed-in player, or an answered 400/401.
std::optional<SignedFields> SignedQuery(ServerContext& context, const httplib::Request& req,
                                        httplib::Response& res) {
  return SignedBy(context, QueryOf(req.target), res);
}

bool IsCloudKey(std::string_view key) {
  // Spelled-out ASCII ranges keep the answer independent of the locale, which isalnum would not.
  return !key.empty() && key.size() <= 64 && std::all_of(key.begin(), key.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
           c == '_' || c == '-';
  });
}

// Aliases end up on other players' screens: nothing in them may hide or turn the text around.
bool IsAlias(std::string_view alias) {
  // Counts bytes, not letters: 40 letters of two bytes each make 80 and are refused.
  return alias.size() <= kMaxAliasBytes && !HidesWhatItIs(alias);
}

// The largest value a board can hold: a combined score (a result digit, depth 10, a chain of up
// to 10000) or an odyssee day.
int64_t MostOf(std::string_view board) { return board == "scoreOdyssee" ? 100000 : 21010000; }

// Creates no id: the posted one must already be known. The form may carry a new alias, and the
// answer shows the alias as storage holds it afterwards.
void SignIn(ServerContext& context, const httplib::Request& req, httplib::Response& res,
            const httplib::ContentReader& reader) {
  auto form = PostedForm(context, reader, res);
  if (!form) return;
  const std::string& user = form->user;
  // A form without the field leaves the stored alias alone; a field that is present but empty
  // still goes through the check and the update.
  if (form->fields.contains("alias")) {
    const std::string alias = Field(form->fields, "alias");
    if (!IsAlias(alias))
      return Answer(res, 400, "alias must be up to 64 bytes without hidden characters");
    // Kept as the game cleans a name: letters and digits.
    context.storage->SetAlias(user, sh::CleanUsername(alias));
  }
  // The id is the player's key to these services, so the log gets just its first six characters.
  // substr accepts a shorter id too.
  Log::Info("Signed in {0} from {1}", user.substr(0, 6), context.ClientOf(req));
  AnswerJson(res,
             nlohmann::json{{"userID", user}, {"alias", context.storage->Alias(user).value_or("")}}
                 .dump());
}

void GetCloud(ServerContext& context, const httplib::Request& req, httplib::Response& res) {
  auto query = SignedQuery(context, req, res);
  if (!query) return;
  const std::string key = Field(query->fields, "key");
  if (!IsCloudKey(key)) return Answer(res, 400, "key must be 1 to 64 letters, digits, . _ or -");
  // A slot that was never written gives 404, while a stored empty value is still a slot and is
  // answered with its version.
  auto slot = context.storage->Cloud(query->user, key);
  if (!slot) return Answer(res, 404, "no data");
  AnswerJson(
      res, nlohmann::json{{"key", key}, {"value", slot->value}, {"version", slot->version}}.dump());
}

// The body is the value itself, so the player and the key travel in the query. Both are checked
// before the body is read.
void PutCloud(ServerContext& context, const httplib::Request& req, httplib::Response& res,
              const httplib::ContentReader& reader) {
  auto query = SignedQuery(context, req, res);
  if (!query) return;
  const std::string key = Field(query->fields, "key");
  if (!IsCloudKey(key)) return Answer(res, 400, "key must be 1 to 64 letters, digits, . _ or -");
  std::string body;
  if (!ReadBody(reader, context.options.maxCloudBytes, body, res)) return;
  // Stored as text and answered inside JSON: it must be valid UTF-8.
  try {
    (void)nlohmann::json(body).dump();
  } catch (const nlohmann::json::exception&) {
    // dump() throws on bytes that are not UTF-8. Trying it before the write keeps such a value out
    // of storage, where the same exception would meet GetCloud on its later reads.
    return Answer(res, 400, "cloud value must be UTF-8 text");
  }
  // The request carries no expected version, so the last writer wins; the returned version tells
  // the client which write was its own.
  const int64_t version = context.storage->PutCloud(query->user, key, body);
  AnswerJson(res, nlohmann::json{{"key", key}, {"version", version}}.dump());
}

// A score is kept whatever it carries, so a game never resends it for ever; it is shown once its
// replay proved it (or always, with checking off).
void SubmitScore(ServerContext& context, const std::string& board, const httplib::Request& req,
                 httplib::Response& res, const httplib::ContentReader& reader) {
  const Options& options = context.options;
  std::string body;
  // Percent-encoding can turn one byte into three characters, so a replay of 1000 bytes may take
  // 3000 in the form. Hence three times the replay limit on top of the ordinary form.
  if (!ReadBody(reader, options.maxFormBytes + 3 * options.maxReplayBytes, body, res)) return;
  auto form = SignedBy(context, body, res);
  if (!form) return;
  std::string replay;
  if (auto found = form->fields.find("replay"); found != form->fields.end()) {
    replay = std::move(found->second);
    form->fields.erase(found);
  }
  // The wider limit above is meant for a replay. A body without one has to fit the plain form
  // limit after all.
  if (replay.empty() && body.size() > options.maxFormBytes)
    return Answer(res, 413, "form too large");
  const std::string text = Field(form->fields, "score");
  int64_t value = -1;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must use up the whole text: "12a" stops at the letter and is refused, "-5" parses
  // but is below 0, and a value too big for 64 bits sets ec. from_chars skips neither spaces nor a
  // plus sign.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < 0 ||
      value > MostOf(board))
    return Answer(res, 400,
                  "score must be a whole number from 0 to " + std::to_string(MostOf(board)));
  // Stays none when there is no replay or checking is off; the score is then stored as a claim and
  // nothing is queued.
  Verification verification = Verification::none;
  const bool checking = options.verifyReplays != VerifyMode::off && context.checker;
  if (!replay.empty() && checking) {
    std::string why;
    std::optional<std::string> canonical = CanonicalReplay(replay, why);
    if (canonical && canonical->size() > options.maxReplayBytes)
      return Answer(res, 413, "replay too large");
    if (!canonical) {
      // A replay that cannot be brought into canonical form is suspect without running the
      // checker. The score is still stored and the game still gets its 200.
      verification = Verification::suspect;
    } else {
      // Raised and lowered around the call, so the figure includes this request while it is inside
      // CheckScore.
      ++context.metrics.checksQueued;
      verification = context.checker->CheckScore(*canonical, board, value, why,
                                                 std::chrono::milliseconds(200));
      --context.metrics.checksQueued;
      context.metrics.CountCheck(verification);
    }
    if (verification == Verification::suspect)
      Log::Warning("Suspect {0} replay from {1}: {2}", board, context.ClientOf(req), why);
    // Here none means that CheckScore gave no verdict. An unreadable replay became suspect above,
    // so `canonical` is set and may be dereferenced. The 0 is a placeholder id: the database
    // numbers the queued row itself.
    if (verification == Verification::none) {
      context.storage->QueueScoreCheck(
          ScoreCheck{0, form->user, board, value, *canonical},
          std::chrono::duration_cast<std::chrono::seconds>(context.Now().time_since_epoch())
              .count());
      verification = Verification::pending;
      // Woken after the row is stored, so whoever wakes can find it.
      if (context.pending) context.pending->Wake();
    }
  }
  // Every accepted score goes to the board of claims, and a verified one to the proven board as
  // well. A pending score reaches the proven board later, through EndScoreCheck.
  context.storage->SubmitScore(form->user, board, value, verification == Verification::verified);
  // The game reads the status; the second line says whether the score is shown.
  res.status = 200;
  res.set_content(std::string("stored\n") + StateName(verification) + "\n",
                  "text/plain; charset=utf-8");
}

// The top scores, and with `userID` the asker's own row wherever it ranks.
void TopScores(ServerContext& context, const std::string& board, const httplib::Request& req,
               httplib::Response& res) {
  // Reading a board needs no sign-in, so the query is parsed without KnownUser. An unknown userID
  // just leaves the "player" part out.
  auto query = Fields(QueryOf(req.target), res);
  if (!query) return;
  // Chooses the board to read: proven scores while replays are checked, all claims when checking
  // is off.
  const bool proven = context.options.verifyReplays != VerifyMode::off;
  auto rowJson = [](const LeaderboardRow& row) {
    return nlohmann::json{{"rank", row.rank}, {"alias", row.alias}, {"value", row.value}};
  };
  // Made an array explicitly: a default json value is null, and an empty board should answer [].
  nlohmann::json scores = nlohmann::json::array();
  for (const LeaderboardRow& row : context.storage->TopScores(board, kTopScores, proven))
    scores.push_back(rowJson(row));
  nlohmann::json answer{{"leaderboard", board}, {"scores", std::move(scores)}};
  const std::string user = Field(*query, "userID");
  // An overlong id is ignored instead of refused, so the asker still gets the top list.
  if (!user.empty() && user.size() <= 64)
    if (auto own = context.storage->ScoreOf(board, user, proven)) answer["player"] = rowJson(*own);
  AnswerJson(res, answer.dump());
}

void ReportAchievement(ServerContext& context, httplib::Response& res,
                       const httplib::ContentReader& reader) {
  auto form = PostedForm(context, reader, res);
  if (!form) return;
  const std::string name = Field(form->fields, "name");
  // Only names from the fixed list reach storage, so a client cannot fill the table with names of
  // its own.
  if (!OneOf(kAchievements, name)) return Answer(res, 400, "unknown achievement");
  // Reporting the same achievement again is no error: the answer is still 200, with "added" false.
  const bool added = context.storage->AddAchievement(form->user, name);
  AnswerJson(res, nlohmann::json{{"name", name}, {"added", added}}.dump());
}

void ListAchievements(ServerContext& context, const httplib::Request& req, httplib::Response& res) {
  auto query = SignedQuery(context, req, res);
  if (!query) return;
  AnswerJson(res,
             nlohmann::json{{"achievements", context.storage->Achievements(query->user)}}.dump());
}

void Promo(ServerContext& context, httplib::Response& res) {
  if (context.options.promoFile.empty()) return Answer(res, 404, "no promotion list");
  // Read on each request so the list can be edited while the server runs.
  std::ifstream file(context.options.promoFile, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  // A failed open leaves the stream in a failed state, which is caught here. The client sees the
  // same 404 as with no list configured; the log line tells the two apart.
  if (!file) {
    Log::Error("Cannot read the promotion list {0}", context.options.promoFile);
    return Answer(res, 404, "no promotion list");
  }
  // Sent as it was read, without parsing: a typing error in the file reaches the clients.
  res.set_content(text.str(), "application/json");
}

}  // namespace

// The handlers keep a reference to `context`, so it must outlive the HTTP server's last request.
void AddServiceRoutes(httplib::Server& http, ServerContext& context) {
  http.Post("/services/signin", [&context](const httplib::Request& req, httplib::Response& res,
                                           const httplib::ContentReader& reader) {
    SignIn(context, req, res, reader);
  });
  http.Get("/services/cloud", [&context](const httplib::Request& req, httplib::Response& res) {
    GetCloud(context, req, res);
  });
  // With a ContentReader in its signature the handler pulls the body itself, which lets PutCloud
  // refuse a request first and then apply its own size limit.
  http.Put("/services/cloud", [&context](const httplib::Request& req, httplib::Response& res,
                                         const httplib::ContentReader& reader) {
    PutCloud(context, req, res, reader);
  });
  for (std::string_view name : kLeaderboards) {
    // A string of its own, copied into both lambdas: they run long after this loop has ended.
    const std::string board(name);
    const std::string path = "/services/leaderboards/" + board;
    http.Get(path, [&context, board](const httplib::Request& req, httplib::Response& res) {
      TopScores(context, board, req, res);
    });
    http.Post(path, [&context, board](const httplib::Request& req, httplib::Response& res,
                                      const httplib::ContentReader& reader) {
      SubmitScore(context, board, req, res, reader);
    });
  }
  http.Get("/services/achievements",
           [&context](const httplib::Request& req, httplib::Response& res) {
             ListAchievements(context, req, res);
           });
  http.Post("/services/achievements", [&context](const httplib::Request&, httplib::Response& res,
                                                 const httplib::ContentReader& reader) {
    ReportAchievement(context, res, reader);
  });
  // httplib reads this path as a regular expression, hence the escaped dot.
  http.Get(R"(/CrossPromo/CrossPromoGameDataJson\.txt)",
           [&context](const httplib::Request&, httplib::Response& res) { Promo(context, res); });
}

}  // namespace sh::server
