// What an operator's tools ask: whether the server and its database answer, and its figures.
#include "platform/engine/Log.h"
#include "server/ServerContext.h"

namespace sh::server {

void AddOperatorRoutes(httplib::Server& http, ServerContext& context) {
  http.Get("/healthz", [&context](const httplib::Request&, httplib::Response& res) {
    try {
      context.storage->Ping();
    } catch (const std::exception& e) {
      Log::Error("Health check: the database does not answer: {0}", e.what());
      return Answer(res, 503, "database not answering");
    }
    Answer(res, 200, "ok");
  });
  http.Get("/metrics", [&context](const httplib::Request&, httplib::Response& res) {
    res.set_content(
        context.metrics.Text(context.connections ? context.connections() : Metrics::Live{}),
        "text/plain; version=0.0.4; charset=utf-8");
  });
}

}  // namespace sh::server
