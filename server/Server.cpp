/*
 * Carries the score server from its options to a listening HTTP server and back down. Start fills
 * one shared context with the storage, the limiter, the day tables and, when a checker program is
 * set, the replay workers; the HTTP handlers then reach these by reference. A request passes the
 * limits in the pre-routing handler, then its route, then the handler that adds the security
 * headers, and is counted and logged last. Binding happens before the listening thread starts, so
 * Start can report the port or the failure itself. Stop ends the listening first and only then
 * drops what the handlers use.
 */
#include "server/Server.h"

#include <sys/socket.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <thread>

#include "platform/engine/Log.h"
#include "server/BoundedHttpServer.h"
#include "server/ServerContext.h"

namespace sh::server {

// Members are destroyed in reverse order, so the HTTP server goes before the context that its
// handlers refer to.
struct Server::Impl {
  ServerContext context;
  std::unique_ptr<BoundedHttpServer> httpServer;
  std::thread thread;
  int port = 0;
  bool running = false;
  std::atomic<bool> finished = false;
};

namespace {

// Approximates the size on the wire: the 4 stands for the colon, the space and the line end of
// each header. A Host header with the value example counts 4 + 7 + 4 = 15 bytes.
size_t HeaderBytes(const httplib::Request& req) {
  size_t total = 0;
  for (const auto& [name, value] : req.headers) total += name.size() + value.size() + 4;
  return total;
}

}  // namespace

Server::Server(Options options) : impl_(std::make_unique<Impl>()) {
  impl_->context.options = std::move(options);
}

// Does nothing more than destroy the members when the server never ran, because Stop returns at
// once then.
Server::~Server() { Stop(); }

// 0 until a start has bound a port; with port 0 in the options this is the one the system chose.
int Server::port() const { return impl_->port; }

// The server keeps ownership. The pointer is null before Start has opened the database and again
// after Stop, so callers must not hold it past that.
Storage* Server::storage() { return impl_->context.storage.get(); }

bool Server::Start(std::string& error) {
  if (impl_->running) {
    error = "server already started";
    return false;
  }
  ServerContext& context = impl_->context;
  const Options& options = context.options;
  // Comes first because the day tables and the background checks are built on this storage. On
  // failure OpenStorage has already filled in the error.
  context.storage = OpenStorage(options.database, error);
  if (!context.storage) return false;
  context.limiter = std::make_unique<RateLimiter>(options.ratePerSecond, options.rateBurst);
  context.days = std::make_unique<DayTables>(*context.storage, options.tableRecheck);
  Metrics& metrics = context.metrics;
  // The callback refers to the metrics in the same context, so each reported query time ends up in
  // the figures that /metrics shows.
  context.storage->ObserveQueries(
      [&metrics](std::chrono::nanoseconds took) { metrics.ObserveQuery(took); });
  if (!options.accessLog.empty() && !context.accessLog.Open(options.accessLog, error)) {
    context.storage.reset();
    return false;
  }
  // A server without its pages still serves the game; the operator should hear of it.
  for (const auto& [what, dir] :
       {std::pair{"web pages", options.webDir}, std::pair{"sprites", options.spritesDir}}) {
    // The error code makes a failed look at the folder count as missing instead of throwing out of
    // Start.
    std::error_code ec;
    if (!dir.empty() && !std::filesystem::is_directory(dir, ec))
      Log::Warning("The folder of the {0}, {1}, is missing: those pages answer 404", what, dir);
  }
  // Refused before the background checks start: they read the storage this drops.
  for (const std::string& cidr : options.trustedProxies)
    if (!context.proxies.Add(cidr, error)) {
      context.storage.reset();
      error = "--trusted-proxy: " + error;
      return false;
    }
  if (!options.replayChecker.empty()) {
    // A checker child that dies early must not take the server with it when it is written to.
    std::signal(SIGPIPE, SIG_IGN);
    // Built even when uploads are not verified, as the playback for the viewer uses the same
    // program; only the background queue depends on the verify mode.
    context.checker =
        std::make_unique<ReplayChecker>(options.replayChecker, options.replayTimeLimit);
    context.playback =
        std::make_unique<RunPlayback>(options.replayChecker, options.replayTimeLimit);
    if (options.verifyReplays != VerifyMode::off)
      context.pending = std::make_unique<PendingChecks>(*context.storage, *context.checker,
                                                        options.replayTimeLimit);
  }

  BoundedHttpServer::Limits limits;
  // At least one thread, even if the option is 0 or negative; the conversion to an unsigned size
  // would otherwise turn -1 into a huge number.
  limits.threads = static_cast<size_t>(std::max(1, options.threads));
  limits.requestDeadline = options.requestDeadline;
  limits.connectionsPerAddress = options.maxConnectionsPerAddress;
  // The proxies carry every player's connections: their own limits apply there.
  limits.uncapped = [&context](const std::string& address) {
    return context.proxies.Contains(address);
  };
  impl_->httpServer = std::make_unique<BoundedHttpServer>(std::move(limits));
  BoundedHttpServer& http = *impl_->httpServer;
  // Called at each request for the metrics, so the figures are read live. The references stay good
  // because the HTTP server and the context belong to the same Impl.
  context.connections = [&http, &context] {
    Metrics::Live live{http.active(), http.waiting(), http.refused(),
                       context.days ? context.days->rebuilds() : 0,
                       context.days ? context.days->updates() : 0};
    try {
      live.pendingChecks = context.storage->CountPendingChecks();
    } catch (const std::exception& e) {
      // The metrics still answer without the database; /healthz says what is wrong.
      Log::Warning("Metrics: cannot count the pending checks: {0}", e.what());
    }
    return live;
  };
  // After each answer is sent: counted, and logged when asked.
  http.set_logger([&context](const httplib::Request& req, const httplib::Response& res) {
    context.metrics.CountRequest(req.path, res.status);
    // The log is open only when the options named one. The client is the one ClientOf finds, the
    // same that the rate limit counts.
    if (context.accessLog.open())
      context.accessLog.Write(context.ClientOf(req), req.method, req.path, res.status,
                              res.body.size());
  });
  // The largest body any route takes; each route checks its own, smaller limit.
  http.set_payload_max_length(
      std::max(options.maxCloudBytes, options.maxFormBytes + 3 * options.maxReplayBytes));
  const bool reusePort = options.reusePort;
  http.set_socket_options([reusePort](socket_t sock) {
    int yes = 1;
    // One of the two options is set: SO_REUSEPORT lets several processes share the port, while
    // SO_REUSEADDR lets a restarted server bind again while old connections are still winding
    // down.
    setsockopt(sock, SOL_SOCKET, reusePort ? SO_REUSEPORT : SO_REUSEADDR, &yes, sizeof yes);
  });
  http.set_pre_routing_handler([&context](const httplib::Request& req, httplib::Response& res) {
    // The limiter comes before the size checks, so a request refused for its size still uses up a
    // token. Handled ends the request here, before any route sees it.
    if (!context.limiter->Allow(context.ClientOf(req))) {
      Answer(res, 429, "too many requests");
      return httplib::Server::HandlerResponse::Handled;
    }
    if (req.target.size() > context.options.maxTargetBytes) {
      Answer(res, 414, "request address too long");
      return httplib::Server::HandlerResponse::Handled;
    }
    if (HeaderBytes(req) > context.options.maxHeaderBytes) {
      Answer(res, 431, "request headers too large");
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });
  http.set_exception_handler(
      [](const httplib::Request& req, httplib::Response& res, std::exception_ptr failure) {
        try {
          // Rethrowing is the way to get at the type and message of a stored exception. The
          // message goes to the log, and the client gets just the general text.
          std::rethrow_exception(failure);
        } catch (const std::exception& e) {
          Log::Error("Request {0} {1} failed: {2}", req.method, req.path, e.what());
        } catch (...) {
          Log::Error("Request {0} {1} failed", req.method, req.path);
        }
        Answer(res, 500, "server error");
      });
  http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    // Fills in errors that have no body yet; a body a route has already written is kept.
    if (res.body.empty()) Answer(res, res.status, res.status == 404 ? "not found" : "bad request");
  });
  AddDailyRoutes(http, context);
  AddServiceRoutes(http, context);
  AddWebRoutes(http, context);
  AddReplayRoutes(http, context);
  AddOperatorRoutes(http, context);
  // Pages and answers alike: nothing but this server's own files may be loaded or run.
  http.set_post_routing_handler([](const httplib::Request&, httplib::Response& res) {
    // An error is never kept: the file may be there a moment later.
    if (res.status >= 400) res.headers.erase("Cache-Control");
    res.set_header("Content-Security-Policy", "default-src 'self'");
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_header("Referrer-Policy", "no-referrer");
  });

  impl_->port = options.port == 0
                    ? http.bind_to_any_port(options.host)
                    : (http.bind_to_port(options.host, options.port) ? options.port : -1);
  // Both ways of binding report failure as a value below 1. The background checks go before the
  // storage, since their thread reads it until it is joined.
  if (impl_->port <= 0) {
    impl_->port = 0;
    context.pending.reset();
    context.storage.reset();
    error = "cannot listen on " + options.host + ":" + std::to_string(options.port);
    return false;
  }
  impl_->thread = std::thread([this] {
    impl_->httpServer->listen_after_bind();
    // Lets the wait below end even if listening returns before the server was seen running.
    impl_->finished = true;
  });
  while (!http.is_running() && !impl_->finished)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  impl_->running = true;
  return true;
}

void Server::Stop() {
  if (!impl_->running) return;
  impl_->running = false;
  impl_->httpServer->stop();  // closes the listening socket; the pool finishes what it holds
  // After the join no new connection is accepted, so what the handlers use can be taken apart.
  if (impl_->thread.joinable()) impl_->thread.join();
  // The storage goes last: the day tables and the background checks hold references to it, and
  // resetting the checks waits for their thread.
  impl_->context.days.reset();
  impl_->context.pending.reset();
  impl_->context.storage.reset();
}

}  // namespace sh::server
