#include "sim/SimServer.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "board/GameController.h"
#include "sim/BoardCopy.h"
#include "sim/BoundedJson.h"
#include "sim/Replay.h"

namespace sh {

namespace {

using nlohmann::json;

// Going through the JSON writer escapes quotes and line breaks in the message, so the reply stays
// valid and on one line.
std::string Error(const std::string& message) { return json{{"error", message}}.dump(); }

// Reads an optional integer field; false (with `error`) when present but not an integer in range.
bool OptionalInt(const json& req, const char* key, long long lo, long long hi, long long& out,
                 std::string& error) {
  auto it = req.find(key);
  // A missing key succeeds and leaves `out` alone, so whatever the caller put there beforehand is
  // the default.
  if (it == req.end()) return true;
  // The order matters: the type is tested before any get, and the unsigned comparison comes before
  // the conversion to long long, which could wrap a huge value.
  if (!it->is_number_integer() ||
      (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(hi)) ||
      it->get<long long>() < lo || it->get<long long>() > hi) {
    error = std::string("\"") + key + "\" must be an integer from " + std::to_string(lo) + " to " +
            std::to_string(hi);
    return false;
  }
  out = it->get<long long>();
  return true;
}

bool OptionalString(const json& req, const char* key, std::string& out, std::string& error) {
  auto it = req.find(key);
  if (it == req.end()) return true;
  // A key that is present with null is refused, not treated as missing.
  if (!it->is_string()) {
    error = std::string("\"") + key + "\" must be a string";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

// "full": false leaves the saved board out of a reply; true (the default) keeps it.
bool OptionalBool(const json& req, const char* key, bool& out, std::string& error) {
  auto it = req.find(key);
  if (it == req.end()) return true;
  if (!it->is_boolean()) {
    error = std::string("\"") + key + "\" must be true or false";
    return false;
  }
  out = it->get<bool>();
  return true;
}

}  // namespace

std::string SimServer::TooLong() {
  return Error("a request line has at most " + std::to_string(kMaxLineBytes) + " bytes");
}

std::string SimServer::Handle(const std::string& line) {
  // The JSON reader stops at a NUL: what follows would go unread instead of being refused.
  if (line.find('\0') != std::string::npos) return Error("a request line has no NUL byte");
  if (line.size() > kMaxLineBytes) return TooLong();
  std::string error;
  const std::optional<json> parsed = ParseBoundedJson(line, error);
  if (!parsed) return Error(error);
  const json& req = *parsed;
  if (!req.is_object() || !req.contains("cmd") || !req["cmd"].is_string())
    return Error("a request is an object with a \"cmd\" string");
  const std::string cmd = req["cmd"].get<std::string>();
  bool full = true;
  if (!OptionalBool(req, "full", full, error)) return Error(error);

  if (cmd == "new" || cmd == "load") {
    NewBoardOptions o;
    long long seed = static_cast<long long>(o.engineSeed);
    long long day = o.day;
    long long depth = o.depth;
    if (!OptionalString(req, "mode", o.mode, error) ||
        !OptionalInt(req, "engineSeed", 0, std::numeric_limits<long long>::max(), seed, error) ||
        !OptionalString(req, "date", o.date, error) ||
        !OptionalInt(req, "day", 1, 100000, day, error) ||
        !OptionalInt(req, "depth", 0, 16, depth, error))
      return Error(error);
    o.engineSeed = static_cast<uint64_t>(seed);
    if (cmd == "new" && !req.contains("engineSeed")) UseTheDaysEngineSeed(o);
    o.day = static_cast<int>(day);
    o.depth = static_cast<int>(depth);
    SavedBoard board;
    if (cmd == "load") {
      auto it = req.find("state");
      if (it == req.end()) return Error("load needs \"state\": the saved board (text or object)");
      // Read and checked once here; the load restores from what was read.
      const bool read =
          it->is_string()
              ? SimSession::ReadSavedBoard(it->get_ref<const std::string&>(), o.mode, board, error)
              : SimSession::ReadSavedBoard(it->dump(), o.mode, board, error);
      if (!read) return Error(error);
    } else if (!HeadlessGame::CheckOptions(o, error)) {
      return Error(error);
    }
    // A request refused for what it asks keeps the board in play. Only then does the old board
    // go: each session's engine is the process's current one while it lives.
    session_.reset();
    auto next = std::make_unique<SimSession>();
    const bool ok = cmd == "new" ? next->New(o, error)
                                 : next->Load(std::move(board), o.mode, o.engineSeed, error, o.day);
    if (!ok) return Error(error);
    session_ = std::move(next);
    engineSeed_ = o.engineSeed;
    return session_->ReplyJson(full);
  }

  if (cmd != "state" && cmd != "legal" && cmd != "act" && cmd != "retry")
    return Error("unknown cmd '" + cmd + "' (new, load, state, legal, act, retry)");
  if (!session_) return Error("no board yet: send new or load first");
  // Another game alive in this process (a test's, a bot's) may be the one in use.
  GameInUse use(session_->game());

  if (cmd == "retry") {
    if (!session_->Retry(error)) return Error(error);
    return session_->ReplyJson(full);
  }

  if (cmd == "state") return session_->ReplyJson(full);
  if (cmd == "legal") return session_->LegalJson();

  SimAction action;
  std::string name;
  if (!OptionalString(req, "action", name, error)) return Error(error);
  if (!SimSession::ParseAction(name, action))
    return Error("act needs \"action\": leap, bash, throw, dash or hook");
  long long x = -1;
  long long y = -1;
  if (!req.contains("x") || !req.contains("y")) return Error("act needs \"x\" and \"y\"");
  if (!OptionalInt(req, "x", 0, GameController::gridWidth - 1, x, error) ||
      !OptionalInt(req, "y", 0, GameController::gridHeight - 1, y, error))
    return Error(error);
  std::string stop;
  if (!OptionalString(req, "stop", stop, error)) return Error(error);
  if (!stop.empty() && stop != "hero") return Error("\"stop\" may only be \"hero\"");
  if (!session_->Act(action, static_cast<int>(x), static_cast<int>(y), stop == "hero", error))
    return Error(error);
  if (!session_->game().gc().IsMode("odysee") || !session_->RunOver())
    return session_->ReplyJson(full);
  // The day is over: on to the board the window plays next, on a seed of its own as the
  // window's recorder gives each attempt.
  json ended = json::parse(session_->ReplyJson(false));
  const uint64_t seed = NextRunSeed(engineSeed_);
  if (!session_->NextOdysseeDay(seed, error))
    return Error("the day ended, but the next board did not start: " + error);
  engineSeed_ = seed;
  json reply = json::parse(session_->ReplyJson(full));
  reply["dayEnded"] = {{"engineSeed", seed}, {"sim", std::move(ended["sim"])}};
  return reply.dump();
}

}  // namespace sh
