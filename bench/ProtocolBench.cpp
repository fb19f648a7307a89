// The line protocol as a bot drives it: `act` requests per second through `serve`'s handler,
// replaying the bot's recorded ten-depth win, with the saved board in every reply (full) and
// without it ("full": false). Target: at least 3000 per second with "full" false. And `load`
// requests of the boards that run saved, sent back as a reply gives them (an object) or as a
// text: the board is parsed once per request.
#include <benchmark/benchmark.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "platform/engine/Log.h"
#include "sim/Replay.h"
#include "sim/SimServer.h"

namespace sh {
namespace {

void BM_ServeActRequests(benchmark::State& state) {
  const bool full = state.range(0) != 0;
  Log::SetLevel(LogLevel::Off);
  std::ifstream in(std::string(SH_TESTS_DIR) + "/replays/bot-normal-10-depths.json");
  std::stringstream text;
  text << in.rdbuf();
  Replay replay;
  std::string error;
  if (!ParseReplay(text.str(), replay, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const std::string start =
      nlohmann::json{
          {"cmd", "new"}, {"mode", replay.options.mode}, {"engineSeed", replay.options.engineSeed}}
          .dump();
  std::vector<std::string> acts;
  for (const ReplayStep& step : replay.actions) {
    nlohmann::json request = {
        {"cmd", "act"},
        {"action", SimSession::kActionNames[static_cast<size_t>(step.action)]},
        {"x", step.x},
        {"y", step.y}};
    if (!full) request["full"] = false;
    acts.push_back(step.retry ? R"({"cmd":"retry"})" : request.dump());
  }
  SimServer server;
  size_t next = acts.size();
  size_t replyBytes = 0;
  for (auto _ : state) {
    if (next == acts.size()) {
      state.PauseTiming();
      server.Handle(start);
      next = 0;
      state.ResumeTiming();
    }
    const std::string reply = server.Handle(acts[next++]);
    replyBytes += reply.size();
    if (reply.rfind("{\"error\"", 0) == 0) {
      state.SkipWithError(reply.c_str());
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["reply_bytes"] =
      benchmark::Counter(static_cast<double>(replyBytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ServeActRequests)->Arg(1)->Arg(0)->ArgName("full")->Unit(benchmark::kMicrosecond);

// `load` requests of the board saved at every tenth hero turn of the recorded run, each with its
// retry snapshot inside as the game saves it.
void BM_ServeLoadRequests(benchmark::State& state) {
  const bool asText = state.range(0) != 0;
  Log::SetLevel(LogLevel::Off);
  std::ifstream in(std::string(SH_TESTS_DIR) + "/replays/bot-normal-10-depths.json");
  std::stringstream text;
  text << in.rdbuf();
  Replay replay;
  std::string error;
  if (!ParseReplay(text.str(), replay, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  SimServer server;
  server.Handle(nlohmann::json{
      {"cmd", "new"}, {"mode", replay.options.mode}, {"engineSeed", replay.options.engineSeed}}
                    .dump());
  std::vector<std::string> loads;
  for (size_t i = 0; i < replay.actions.size(); ++i) {
    const ReplayStep& step = replay.actions[i];
    const std::string reply = server.Handle(
        step.retry
            ? R"({"cmd":"retry"})"
            : nlohmann::json{{"cmd", "act"},
                             {"action", SimSession::kActionNames[static_cast<size_t>(step.action)]},
                             {"x", step.x},
                             {"y", step.y}}
                  .dump());
    const nlohmann::json doc = nlohmann::json::parse(reply);
    if (i % 10 != 9 || !doc.contains("gameState") || doc["gameState"].is_null()) continue;
    nlohmann::json request = {{"cmd", "load"}, {"mode", replay.options.mode}};
    request["state"] = asText ? nlohmann::json(doc["gameState"].dump()) : doc["gameState"];
    loads.push_back(request.dump());
  }
  if (loads.empty()) {
    state.SkipWithError("the recorded run saved no board");
    return;
  }
  size_t next = 0;
  for (auto _ : state) {
    const std::string reply = server.Handle(loads[next]);
    next = (next + 1) % loads.size();
    if (reply.rfind("{\"error\"", 0) == 0) {
      state.SkipWithError(reply.c_str());
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ServeLoadRequests)->Arg(0)->Arg(1)->ArgName("as_text")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sh
