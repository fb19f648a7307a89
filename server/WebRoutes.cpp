// The web front end: the day's table and the run viewer, their JSON, and the files they load.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/Log.h"
#include "server/CivilDate.h"
#include "server/FormParser.h"
#include "server/ServerContext.h"

namespace sh::server {
namespace {

// The inner parentheses are a capture group, so a route that embeds this pattern must count it
// when it reads `matches`.
constexpr const char* kDatePattern = R"((\d{4}-\d{1,2}-\d{1,2}))";

// The form used in JSON, with leading zeros: 2024-3-5 becomes 2024-03-05. Day lookups use
// DashedDate instead, because stored dates have no leading zeros.
std::string PaddedDate(const CivilDate& d) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
  return text;
}

// Goes through a day count so that month and year ends come out right: one day before 1 March 2024
// is 29 February.
CivilDate AddDays(const CivilDate& d, int days) {
  const std::chrono::sys_days moved =
      std::chrono::sys_days{std::chrono::year{d.year} / d.month / d.day} + std::chrono::days{days};
  return UtcDate(moved);
}

// A file below `dir` whose name the route pattern already limited to letters, digits and a dot.
bool SendFile(const std::string& dir, const std::string& name, const char* type,
              httplib::Response& res) {
  // Without this an empty setting would make the path relative to the working directory. On false
  // the response is untouched, so the caller can still answer 404.
  if (dir.empty()) return false;
  std::ifstream file(std::filesystem::path(dir) / name, std::ios::binary);
  if (!file) return false;
  std::ostringstream text;
  text << file.rdbuf();
  res.set_content(text.str(), type);
  return true;
}

void Page(ServerContext& context, const char* name, httplib::Response& res) {
  if (!SendFile(context.options.webDir, name, "text/html; charset=utf-8", res))
    Answer(res, 404, "no web pages on this server");
}

// Both the offset of a page and the number of pages are derived from this.
constexpr size_t kPageRows = 100;

// `page` counts from 1 and must not be 0, since the unsigned subtraction below would wrap. Without
// `asked` the current UTC day is shown.
void DayJson(ServerContext& context, const std::optional<CivilDate>& asked, size_t page,
             httplib::Response& res) {
  const CivilDate date = asked ? *asked : UtcDate(context.Now());
  nlohmann::ordered_json scores = nlohmann::ordered_json::array();
  size_t total = 0;
  // `total` and `scores` are filled inside the callback and used after Read returns; the rows are
  // copied into JSON, so nothing refers to the table afterwards.
  context.days->Read(DashedDate(date), [&](const DayTable& table, int64_t) {
    total = table.size(Listed::all);
    // The offset doubles as the rank counter: page 2 starts at 100 and its first row is ranked
    // 101. Suspect and pending entries take up ranks too, because the whole table is listed.
    size_t rank = (page - 1) * kPageRows;
    table.Visit(Listed::all, rank, kPageRows, [&](const DailyEntry& e) {
      // The run number is given only for verified entries, as RunJson answers 404 for the others.
      const bool verified = e.verification == Verification::verified;
      scores.push_back({{"rank", ++rank},
                        {"name", e.username},
                        {"result", e.result},
                        {"depth", e.depth},
                        {"chain", e.score},
                        {"deathtype", e.abandoned ? std::string("abandoned") : e.deathtype},
                        {"combinedScore", e.combinedScore},
                        {"verified", verified},
                        {"state", StateName(e.verification)},
                        {"run", verified ? nlohmann::ordered_json(e.id) : nullptr}});
    });
  });
  // The page count rounds up: 250 entries give (250 + 99) / 100 = 3. An empty day still reports
  // one page.
  AnswerJson(res, nlohmann::ordered_json{{"date", PaddedDate(date)},
                                         {"today", PaddedDate(UtcDate(context.Now()))},
                                         {"previous", PaddedDate(AddDays(date, -1))},
                                         {"next", PaddedDate(AddDays(date, 1))},
                                         {"page", page},
                                         {"pages",
                                          std::max<size_t>(1, (total + kPageRows - 1) / kPageRows)},
                                         {"total", total},
                                         {"scores", std::move(scores)}}
                      .dump());
}

// Answers with the run's facts and its board states, making the states on first demand. `idText`
// must be all digits; 18 of them stay below the int64_t limit of about 9.2e18, so stoll cannot
// overflow.
void RunJson(ServerContext& context, const std::string& idText, httplib::Response& res) {
  const int64_t id = std::stoll(idText);  // the route allows up to 18 digits
  auto run = context.storage->FindRun(id);
  // Only runs whose replay was played and matched are shown.
  if (!run || run->entry.verification != Verification::verified || run->replay.empty())
    return Answer(res, 404, "no verified run with that number");
  // Steps already in the database are served as they are, so a server without playback can still
  // show those runs.
  if (run->steps.empty()) {
    if (!context.playback) return Answer(res, 503, "this server cannot play runs");
    std::string reason;
    Storage& storage = *context.storage;
    // The callback saves the finished steps under the run's number, which lets later requests skip
    // the playback. It holds a reference to the storage, which must still exist whenever it is
    // called.
    run->steps = context.playback->Steps(
        id, run->replay,
        [&storage](int64_t run, const std::string& steps) { storage.StoreRunSteps(run, steps); },
        reason);
    // Empty steps mean failure. The reason goes to the log only, and the client gets a general
    // message.
    if (run->steps.empty()) {
      Log::Error("Run {0} could not be played for the viewer: {1}", id, reason);
      return Answer(res, 503, "the run could not be played");
    }
  }
  const DailyEntry& e = run->entry;
  // A stored date that does not parse is sent as it stands instead of failing the request.
  const auto date = ParseDashedDate(e.date);
  const nlohmann::ordered_json about{{"id", e.id},
                                     {"date", date ? PaddedDate(*date) : e.date},
                                     {"name", e.username},
                                     {"result", e.result},
                                     {"depth", e.depth},
                                     {"chain", e.score},
                                     {"deathtype", e.deathtype}};
  // The steps are stored as made: spliced in, not parsed again.
  std::string json = "{\"run\":" + about.dump() + ",\"steps\":";
  // The steps must form one complete JSON value, since nothing here checks them. Trimming trailing
  // newlines and spaces stops at the colon of the prefix at the latest.
  json += run->steps;
  while (!json.empty() && (json.back() == '\n' || json.back() == ' ')) json.pop_back();
  json += "}";
  AnswerJson(res, json);
}

// Gives nullopt both for a group that did not match and for a date that ParseDashedDate rejects; a
// caller that must tell them apart has to look at the match itself.
std::optional<CivilDate> DateIn(const httplib::Request& req, size_t index) {
  if (req.matches.size() <= index || req.matches[index].length() == 0) return std::nullopt;
  return ParseDashedDate(req.matches[index].str());
}

}  // namespace

// The handlers keep a reference to `context`, so it must outlive the server's use of these routes.
void AddWebRoutes(httplib::Server& http, ServerContext& context) {
  http.Get("/", [&context](const httplib::Request&, httplib::Response& res) {
    Page(context, "index.html", res);
  });
  http.Get(std::string("/day/") + kDatePattern,
           [&context](const httplib::Request& req, httplib::Response& res) {
             // The date is checked only to answer 404; the page sent is the same for every day.
             if (!DateIn(req, 1)) return Answer(res, 404, "no such day");
             Page(context, "index.html", res);
           });
  // No lookup is made here: the page is sent for any number, and /api/run decides whether the run
  // can be shown.
  http.Get(R"(/run/(\d{1,18}))", [&context](const httplib::Request&, httplib::Response& res) {
    Page(context, "run.html", res);
  });
  http.Get(R"(/web/([a-z]+)\.(css|js))",
           [&context](const httplib::Request& req, httplib::Response& res) {
             const std::string kind = req.matches[2].str();
             // Two outcomes are enough because the pattern admits only css and js.
             const char* type = kind == "css" ? "text/css" : "text/javascript";
             if (!SendFile(context.options.webDir, req.matches[1].str() + "." + kind, type, res))
               Answer(res, 404, "not found");
           });
  http.Get(R"(/sprites/([A-Za-z0-9_]+\.svg))",
           [&context](const httplib::Request& req, httplib::Response& res) {
             if (!SendFile(context.options.spritesDir, req.matches[1].str(), "image/svg+xml", res))
               return Answer(res, 404, "not found");
             // Set only after the file was found, so a 404 does not carry the one-day cache
             // lifetime.
             res.set_header("Cache-Control", "max-age=86400");
           });
  // The optional outer group is match 1 and includes the slash, which makes the date itself match
  // 2. A bare /api/day has no date and shows today.
  http.Get(std::string("/api/day(/") + kDatePattern + ")?",
           [&context](const httplib::Request& req, httplib::Response& res) {
             const bool given = req.matches.size() > 2 && req.matches[2].length() > 0;
             const auto date = DateIn(req, 2);
             // A date that was given but rejected gets an error; passing it on as nullopt would
             // show today's table instead.
             if (given && !date) return Answer(res, 400, "no such day");
             size_t page = 1;
             if (req.has_param("page")) {
               const std::string text = req.get_param_value("page");
               const auto number = ParseSmallNumber(text, 6);
               // Refusing anything below 1 upholds what DayJson requires of `page`.
               if (!number || *number < 1) return Answer(res, 400, "page must be 1 or more");
               page = static_cast<size_t>(*number);
             }
             DayJson(context, date, page, res);
           });
  http.Get(R"(/api/run/(\d{1,18}))",
           [&context](const httplib::Request& req, httplib::Response& res) {
             RunJson(context, req.matches[1].str(), res);
           });
}

}  // namespace sh::server
