#include "world/DailyTable.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/text/TextCap.h"
#include "world/DailyProtocol.h"
#include "world/UsernameMenuController.h"

namespace sh {

Routine CoSendWebRequest(WebRequest request, WebResponse& out) {
  WebOperation op = Engine::Instance().web.Send(std::move(request));
  auto answered = [&op] { return op.Done(); };
  co_await WaitUntil(answered);
  out = op.Response();
  if (out.Failed()) Log::Info("Web request failed: {0}", out.error);
}

Routine CoFetchDailyTable(LocalDateTime day, DailyTableAnswer& out) {
  WebResponse response;
  co_await CoSendWebRequest(TableRequest(DailyServerSettings::Current(), day), response);
  out.scores.clear();
  if (response.Failed()) {
    out.kind = DailyTableAnswer::Kind::loadFailed;
    co_return;
  }
  std::optional<std::vector<Score>> scores = ParseDailyTable(response.body);
  if (!scores) Log::Warning("The day's table from the server is not a score table");
  if (!scores || scores->empty()) {
    out.kind = DailyTableAnswer::Kind::empty;
    co_return;
  }
  // Names come from other players through the server: no longer than a name can be typed here.
  for (Score& score : *scores)
    if (score.playername)
      score.playername = CapText(*score.playername, UsernameMenuController::kNameLimit);
  out.kind = DailyTableAnswer::Kind::scores;
  out.scores = std::move(*scores);
}

int FindOwnRank(const std::vector<Score>& scores, const std::string& username) {
  for (size_t i = 0; i < scores.size(); ++i)
    if (scores[i].playername && *scores[i].playername == username) return static_cast<int>(i) + 1;
  return 0;
}

}  // namespace sh
