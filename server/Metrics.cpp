/*
 * Counts events into fixed arrays of atomics and turns them into monitoring text on demand. A
 * request's path is reduced to one of a fixed set of routes, which with the status picks the
 * counter, so unknown paths cannot add new series. Statement times go into a histogram whose
 * buckets are stored apart and summed up when the text is made. Figures owned by other parts come
 * in through Live. Counting may go on while the text is written, so it is not a snapshot of one
 * instant.
 */
#include "server/Metrics.h"

#include <algorithm>
#include <sstream>

namespace sh::server {
namespace {

// The label of each counter row; the last is every path no route takes.
constexpr std::array<std::string_view, 16> kRouteNames{
    "time",  "id",      "upload",  "table",   "signin",  "cloud",   "leaderboards", "achievements",
    "promo", "api_day", "api_run", "healthz", "metrics", "sprites", "page",         "other"};
// Positions in kRouteNames, as are the numbers in kRouteTable: a label inserted in the middle
// shifts them all.
constexpr size_t kPage = 14;
constexpr size_t kOther = 15;

// With `exact` the whole path must equal `prefix`; otherwise it need only start with it.
struct Route {
  std::string_view prefix;
  bool exact;
  size_t name;
};

// Searched from the top and the first match wins, so a longer prefix would have to stand before a
// shorter one that covers it.
constexpr std::array<Route, 17> kRouteTable{{
    {"/time.php", true, 0},
    {"/id/getID.php", true, 1},
    {"/Daily/uploadDailyScore.php", true, 2},
    {"/Daily/displayDailyScores.php", true, 3},
    {"/services/signin", true, 4},
    {"/services/cloud", true, 5},
    {"/services/leaderboards/", false, 6},
    {"/services/achievements", true, 7},
    {"/CrossPromo/", false, 8},
    {"/api/day", false, 9},
    {"/api/run/", false, 10},
    {"/healthz", true, 11},
    {"/metrics", true, 12},
    {"/sprites/", false, 13},
    {"/web/", false, kPage},
    {"/day/", false, kPage},
    {"/run/", false, kPage},
}};

// The root is compared on its own: as a prefix, "/" would match every path that begins with a
// slash.
size_t RouteIndex(std::string_view path) {
  if (path == "/") return kPage;
  for (const Route& r : kRouteTable)
    if (r.exact ? path == r.prefix : path.starts_with(r.prefix)) return r.name;
  return kOther;
}

}  // namespace

std::string_view Metrics::RouteOf(std::string_view path) { return kRouteNames[RouteIndex(path)]; }

void Metrics::CountRequest(std::string_view path, int status) {
  const size_t route = RouteIndex(path);
  // Statuses outside 1 to 599 are counted under 0, which keeps the index inside the row.
  const size_t code = status > 0 && status < static_cast<int>(kStatuses) ? status : 0;
  requests_[route][code].fetch_add(1, std::memory_order_relaxed);
}

void Metrics::CountCheck(Verification outcome) {
  // The outcome's numeric value is the index, so the labels in Text must keep the enum's order.
  checks_[static_cast<size_t>(outcome)].fetch_add(1, std::memory_order_relaxed);
}

void Metrics::ObserveQuery(std::chrono::nanoseconds took) {
  const double seconds = std::chrono::duration<double>(took).count();
  // Finds the first bound not below the time, as a bucket includes its upper bound: 3 ms and
  // exactly 5 ms both land in index 3 (0.005). Two seconds is past every bound and lands in index
  // 11, the extra last bucket.
  const size_t bucket = static_cast<size_t>(
      std::lower_bound(kBuckets.begin(), kBuckets.end(), seconds) - kBuckets.begin());
  queryBuckets_[bucket].fetch_add(1, std::memory_order_relaxed);
  // Kept as whole microseconds and divided back into seconds in Text; each statement's fraction of
  // a microsecond is dropped.
  queryMicros_.fetch_add(std::chrono::duration_cast<std::chrono::microseconds>(took).count(),
                         std::memory_order_relaxed);
}

std::string Metrics::Text(const Live& live) const {
  std::ostringstream out;
  out << "# HELP shieldhook_requests_total Requests answered, by route and status.\n"
         "# TYPE shieldhook_requests_total counter\n";
  for (size_t route = 0; route < kRoutes; ++route)
    for (size_t status = 0; status < kStatuses; ++status) {
      const int64_t count = requests_[route][status].load(std::memory_order_relaxed);
      // Combinations never seen are left out: there are 16 times 600 of them, and nearly all stay
      // at zero.
      if (count == 0) continue;
      out << "shieldhook_requests_total{route=\"" << kRouteNames[route] << "\",status=\"" << status
          << "\"} " << count << "\n";
    }
  static constexpr std::array<const char*, 3> kOutcomes{"unchecked", "verified", "suspect"};
  out << "# HELP shieldhook_upload_checks_total Uploaded replays by the check's outcome.\n"
         "# TYPE shieldhook_upload_checks_total counter\n";
  for (size_t i = 0; i < kOutcomes.size(); ++i)
    out << "shieldhook_upload_checks_total{outcome=\"" << kOutcomes[i] << "\"} " << checks_[i]
        << "\n";
  out << "# HELP shieldhook_check_queue_length Uploads waiting for or in a replay check.\n"
         "# TYPE shieldhook_check_queue_length gauge\n"
         "shieldhook_check_queue_length "
      << checksQueued.load() << "\n";
  // When the number is unknown the gauge is left out altogether, so that -1 is never shown as a
  // queue length.
  if (live.pendingChecks >= 0)
    out << "# HELP shieldhook_checks_pending Replays stored and waiting in the database for a"
           " check in the background (every server's on the database).\n"
           "# TYPE shieldhook_checks_pending gauge\n"
           "shieldhook_checks_pending "
        << live.pendingChecks << "\n";
  out << "# HELP shieldhook_db_query_seconds Database statements by time taken.\n"
         "# TYPE shieldhook_db_query_seconds histogram\n";
  // The format wants each bucket to include all the smaller ones: stored counts of 2, 3 and 0 are
  // written as 2, 5 and 5.
  int64_t cumulative = 0;
  for (size_t i = 0; i < kBuckets.size(); ++i) {
    cumulative += queryBuckets_[i].load(std::memory_order_relaxed);
    out << "shieldhook_db_query_seconds_bucket{le=\"" << kBuckets[i] << "\"} " << cumulative
        << "\n";
  }
  // The last bucket has no bound in kBuckets, so it is added after the loop. The +Inf line and the
  // count both print this one total, so they agree even if statements finish meanwhile.
  cumulative += queryBuckets_.back().load(std::memory_order_relaxed);
  out << "shieldhook_db_query_seconds_bucket{le=\"+Inf\"} " << cumulative << "\n"
      << "shieldhook_db_query_seconds_sum " << static_cast<double>(queryMicros_.load()) / 1e6
      << "\n"
      << "shieldhook_db_query_seconds_count " << cumulative << "\n";
  out << "# HELP shieldhook_connections Connections being served and waiting for a thread.\n"
         "# TYPE shieldhook_connections gauge\n"
         "shieldhook_connections{state=\"active\"} "
      << live.active << "\n"
      << "shieldhook_connections{state=\"waiting\"} " << live.waiting << "\n"
      << "# HELP shieldhook_connections_refused_total Connections over an address's cap.\n"
         "# TYPE shieldhook_connections_refused_total counter\n"
         "shieldhook_connections_refused_total "
      << live.refused << "\n";
  out << "# HELP shieldhook_day_table_rebuilds_total Days read whole from the database.\n"
         "# TYPE shieldhook_day_table_rebuilds_total counter\n"
         "shieldhook_day_table_rebuilds_total "
      << live.dayRebuilds << "\n";
  out << "# HELP shieldhook_day_table_updates_total Days brought up to date from the entries"
         " another process changed.\n"
         "# TYPE shieldhook_day_table_updates_total counter\n"
         "shieldhook_day_table_updates_total "
      << live.dayUpdates << "\n";
  return out.str();
}

}  // namespace sh::server
