// The daily protocol: the clock, user ids, uploads and the day's table.
#include <array>
#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "server/CanonicalReplay.h"
#include "server/CivilDate.h"
#include "server/DailyUpload.h"
#include "server/FormParser.h"
#include "server/ReplayChecker.h"
#include "server/ServerContext.h"
#include "server/UserId.h"

namespace sh::server {
namespace {

constexpr int64_t kIdleIdSeconds = 30 * 24 * 3600;

int64_t Seconds(std::chrono::system_clock::time_point time) {
  return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

void Reject(const ServerContext& context, const httplib::Request& req, httplib::Response& res,
            const std::string& reason) {
  Log::Warning("Rejected daily upload from {0}: {1}", context.ClientOf(req), reason);
  Answer(res, 400, reason);
}

void Upload(ServerContext& context, const httplib::Request& req, httplib::Response& res,
            const httplib::ContentReader& reader) {
  const Options& options = context.options;
  std::string body;
  if (!ReadBody(reader, options.maxFormBytes + 3 * options.maxReplayBytes, body, res)) return;
  std::string reason;
  auto form = ParseForm(body, reason);
  if (!form) return Reject(context, req, res, reason);
  std::string replay;
  if (auto found = form->find("replay"); found != form->end()) {
    replay = std::move(found->second);
    form->erase(found);
  }
  size_t formBytes = 0;
  for (const auto& [name, value] : *form) formBytes += name.size() + value.size() + 2;
  if (formBytes > options.maxFormBytes || (replay.empty() && body.size() > options.maxFormBytes))
    return Answer(res, 413, "form too large");
  auto entry = ValidateDailyUpload(*form, context.Now(), reason);
  if (!entry) return Reject(context, req, res, reason);
  if (!context.storage->UserExists(entry->userId))
    return Reject(context, req, res, "unknown userID");
  if (context.storage->IsBanned(entry->userId)) return Answer(res, 403, "this id is banned");
  const bool checking = options.verifyReplays != VerifyMode::off;
  const bool rejecting = options.verifyReplays == VerifyMode::reject;
  if (replay.empty() && rejecting)
    return Reject(context, req, res,
                  "a daily result needs its replay: only a run that can be played again is ranked");
  if (!replay.empty()) {
    std::string why;
    // Kept as the server writes it: whitespace and members the game does not write cost nothing.
    std::string canonical = CanonicalReplay(replay, why).value_or("");
    if (canonical.empty()) {
      if (rejecting) return Reject(context, req, res, "not a replay: " + why);
      // Kept as a claim proven wrong; the text itself is of no use to anyone.
      Log::Warning("Suspect daily replay from {0}: {1}", context.ClientOf(req), why);
      if (checking) entry->verification = Verification::suspect;
    } else if (canonical.size() > options.maxReplayBytes) {
      return Answer(res, 413, "replay too large");
    }
    replay = std::move(canonical);
  }
  if (!replay.empty() && context.checker && checking) {
    std::string why;
    // An upload waits a moment for a checker; after that it is queued, never refused for it.
    ++context.metrics.checksQueued;
    entry->verification = context.checker->Check(replay, *entry, why, entry->abandoned,
                                                 std::chrono::milliseconds(200));
    --context.metrics.checksQueued;
    context.metrics.CountCheck(entry->verification);
    if (entry->verification == Verification::none) entry->verification = Verification::pending;
    if (entry->verification == Verification::suspect) {
      Log::Warning("Suspect daily replay from {0}: {1}", context.ClientOf(req), why);
      if (rejecting) return Reject(context, req, res, "replay does not match the result: " + why);
    }
  }
  int64_t dayVersion = 0;
  std::optional<int64_t> stored;
  const int64_t ticket = context.days->Adding(entry->date);
  try {
    stored = context.storage->AddDailyEntry(*entry, replay, Seconds(context.Now()), &dayVersion);
  } catch (...) {
    context.days->NotAdded(entry->date, ticket);
    throw;
  }
  if (!stored) {
    context.days->NotAdded(entry->date, ticket);
    return Answer(res, 200, "already stored");
  }
  if (entry->verification == Verification::pending && context.pending) context.pending->Wake();
  entry->id = *stored;
  context.days->Added(*entry, dayVersion, ticket);
  // The game reads only the first line; the second names the run for its viewer and Share.
  res.status = 200;
  res.set_content(
      "stored\nrun " + std::to_string(*stored) + " " + StateName(entry->verification) + "\n",
      "text/plain; charset=utf-8");
}

void Display(ServerContext& context, const httplib::Request& req, httplib::Response& res) {
  std::string reason;
  const auto query = ParseForm(QueryOf(req.target), reason);
  if (!query) return Answer(res, 400, reason);
  for (const auto& [name, value] : *query)
    if (name != "year" && name != "month" && name != "day" && name != "verified" && name != "top" &&
        name != "user")
      return Answer(res, 400, "unknown parameter " + name);
  auto number = [&](std::string_view name, size_t digits) -> std::optional<int> {
    const auto found = query->find(name);
    return found == query->end() ? std::nullopt : ParseSmallNumber(found->second, digits);
  };
  const auto year = number("year", 4);
  const auto month = number("month", 2);
  const auto day = number("day", 2);
  const auto date = year && month && day ? MakeDate(*year, *month, *day) : std::nullopt;
  if (!date) return Answer(res, 400, "year, month and day must name a real day");
  // The game's table: only proven runs when uploads must prove themselves, everything but the
  // runs proven wrong (and those still waiting) when they are only flagged.
  const VerifyMode mode = context.options.verifyReplays;
  Listed listed = mode == VerifyMode::reject ? Listed::verified
                  : mode == VerifyMode::flag ? Listed::notSuspect
                                             : Listed::all;
  if (auto found = query->find("verified"); found != query->end()) {
    if (found->second != "0" && found->second != "1")
      return Answer(res, 400, "verified must be 0 or 1");
    if (found->second == "1") listed = Listed::verified;
  }
  // The game's own view: the first rows, and the caller's row wherever it ranks.
  const auto top = number("top", 4);
  if (query->contains("top") && (!top || *top < 1))
    return Answer(res, 400, "top must be a number from 1 to 9999");
  std::string user;
  if (auto found = query->find("user"); found != query->end()) {
    if (!top) return Answer(res, 400, "user goes with top");
    if (found->second.empty() || found->second.size() > 64)
      return Answer(res, 400, "user must be a user id");
    user = found->second;
  }
  const std::string dayText = DashedDate(*date);
  std::string json;
  DailyTableCache::Json whole;
  // The whole day, kept as answered until the table changes, and made by one request at a time.
  const std::string key = dayText + "/" + std::to_string(static_cast<int>(listed));
  int64_t needed = -1;  // the table this request first saw: an answer at least that new serves
  for (bool waiting = true; waiting;) {
    waiting = false;
    context.days->Read(dayText, [&](const DayTable& table, int64_t generation) {
      if (!top) {
        if (needed < 0) needed = generation;
        bool make = false;
        if ((whole = context.tables.Claim(key, needed, make)) || !make) {
          waiting = !whole;
          return;
        }
        try {
          static const SharedText::Piece head =
              std::make_shared<const std::string>("{\"scores\":[");
          static const SharedText::Piece tail = std::make_shared<const std::string>("]}");
          auto made = std::make_shared<SharedText>();
          made->Append(head);
          table.AppendAllRows(listed, *made);
          made->Append(tail);
          whole = std::move(made);
        } catch (...) {
          context.tables.Abandon(key);
          throw;
        }
        context.tables.Store(key, generation, whole);
        return;
      }
      json.reserve(static_cast<size_t>(*top) * 112 + 256);
      json = "{\"scores\":[";
      table.AppendRows(listed, 0, static_cast<size_t>(*top), json);
      json += "]";
      if (auto own = user.empty() ? std::nullopt : table.Find(user, listed)) {
        json += ",\"player\":{\"rank\":" + std::to_string(own->rank) + ",\"row\":";
        json += own->row;
        json += "}";
      }
      json += "}";
    });
    // Another request is making this day's answer, from a table at least as new as this one saw.
    if (waiting) context.tables.WaitMade(key);
  }
  if (!whole) return AnswerJson(res, json);
  // Sent from the shared pieces, however many ask for the day at once.
  res.status = 200;
  res.set_content_provider(whole->size(), "application/json",
                           [whole](size_t offset, size_t length, httplib::DataSink& sink) {
                             const std::string_view piece = whole->From(offset);
                             return sink.write(piece.data(), std::min(length, piece.size()));
                           });
}

}  // namespace

void AddDailyRoutes(httplib::Server& http, ServerContext& context) {
  http.Get(R"(/time\.php)", [&context](const httplib::Request&, httplib::Response& res) {
    res.set_content(ServerTimeText(context.Now()), "text/plain");
  });
  http.Get(R"(/id/getID\.php)", [&context](const httplib::Request&, httplib::Response& res) {
    const std::string id = NewUserId();
    const int64_t now = Seconds(context.Now());
    // Ids cost nothing to ask for: those that never stored anything lapse after 30 days. Swept
    // at most hourly, by whichever request comes first.
    int64_t last = context.lastIdleSweep.load();
    if (now - last >= 3600 && context.lastIdleSweep.compare_exchange_strong(last, now)) {
      const int64_t removed = context.storage->RemoveIdleUsers(now - kIdleIdSeconds);
      if (removed > 0) Log::Info("Removed {0} ids that never stored anything", removed);
    }
    context.storage->AddUser(id, now);
    res.set_content(id, "text/plain");
  });
  http.Post(
      R"(/Daily/uploadDailyScore\.php)",
      [&context](const httplib::Request& req, httplib::Response& res,
                 const httplib::ContentReader& reader) { Upload(context, req, res, reader); });
  http.Get(R"(/Daily/displayDailyScores\.php)",
           [&context](const httplib::Request& req, httplib::Response& res) {
             Display(context, req, res);
           });
}

}  // namespace sh::server
