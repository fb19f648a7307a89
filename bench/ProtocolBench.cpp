// The line protocol as a bot drives it: `act` requests per second through `serve`'s handler,
// replaying the bot's recorded ten-depth win, with the saved board in every reply (full) and
// without it ("full": false). Target: at least 3000 per second with "full" false.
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

}  // namespace
}  // namespace sh
