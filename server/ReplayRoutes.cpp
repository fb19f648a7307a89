// A verified run's replay, for the game's own viewer: the text the server played and matched.
#include <string>

#include "server/ServerContext.h"

namespace sh::server {

void AddReplayRoutes(httplib::Server& http, ServerContext& context) {
  http.Get(R"(/api/run/(\d{1,18})/replay)",
           [&context](const httplib::Request& req, httplib::Response& res) {
             const int64_t id = std::stoll(req.matches[1].str());  // the route allows 18 digits
             const auto run = context.storage->FindRun(id);
             // Unverified and suspect runs stay unseen here as on the web viewer.
             if (!run || run->entry.verification != Verification::verified || run->replay.empty())
               return Answer(res, 404, "no verified run with that number");
             // Kept canonical and never changed, though an operator may remove the run: an hour.
             // The replay holds the run alone, nothing of who played it.
             res.set_header("Cache-Control", "public, max-age=3600");
             AnswerJson(res, run->replay);
           });
}

}  // namespace sh::server
