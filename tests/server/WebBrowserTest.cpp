// The web pages in a real browser: headless Chromium loads the day's table and the run viewer
// from a real server, and the board it draws is checked against the replay's states.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <future>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <tuple>
#include <vector>

#include "server/DailyReplay.h"
#include "server/ServerFixture.h"
#include "support/ServerProcess.h"

namespace sh::test {
namespace {

std::string Chromium() {
  for (const char* path : {"/usr/bin/chromium", "/usr/bin/chromium-browser"})
    if (std::filesystem::exists(path)) return path;
  return "";
}

// Runs the browser headless on `url` and returns what it printed (the DOM with --dump-dom).
std::string Browse(const std::string& url, const std::string& extra) {
  // A profile of its own, and none of the browser's own traffic: the machine has no network.
  // The sandbox cannot start as root, so only then is it turned off.
  // One profile per browser: pages are browsed side by side, and a profile in use is locked.
  static std::atomic<int> browsers{0};
  const std::filesystem::path profile =
      std::filesystem::temp_directory_path() /
      ("shieldhook-chromium-" + std::to_string(::getpid()) + "-" + std::to_string(browsers++));
  const std::string command =
      Chromium() + " --headless --disable-gpu --hide-scrollbars --no-first-run" +
      (::geteuid() == 0 ? " --no-sandbox" : "") +
      " --disable-quic --disable-background-networking --disable-component-update"
      " --disable-sync --user-data-dir='" +
      profile.string() +
      "'"
      // The budget lets the page's fetches and drawing finish.
      " --virtual-time-budget=8000 " +
      extra + " '" + url + "' 2>/dev/null";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    std::array<char, 65536> buffer{};
    size_t got = 0;
    while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), got);
    pclose(pipe);
  }
  std::error_code ec;
  std::filesystem::remove_all(profile, ec);
  return out;
}

std::string PaddedToday() {
  const std::chrono::year_month_day ymd{
      std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
  return text;
}

using Piece = std::tuple<std::string, int, int>;  // kind, x, y

// The value of attribute `name` inside `tag`, or empty.
std::string Attribute(const std::string& tag, const std::string& name) {
  const std::string key = name + "=\"";
  const size_t at = tag.find(key);
  if (at == std::string::npos) return "";
  const size_t start = at + key.size();
  return tag.substr(start, tag.find('"', start) - start);
}

// Every tag of `dom` that starts with `open`.
std::vector<std::string> Tags(const std::string& dom, const std::string& open) {
  std::vector<std::string> tags;
  for (size_t at = dom.find(open); at != std::string::npos; at = dom.find(open, at + 1))
    tags.push_back(dom.substr(at, dom.find('>', at) - at + 1));
  return tags;
}

// The units the viewer drew: <image data-role="unit" data-kind=".." data-x=".." data-y="..">.
std::multiset<Piece> DrawnUnits(const std::string& dom) {
  std::multiset<Piece> units;
  for (const std::string& tag : Tags(dom, "<image"))
    if (Attribute(tag, "data-role") == "unit")
      units.emplace(Attribute(tag, "data-kind"), std::stoi(Attribute(tag, "data-x")),
                    std::stoi(Attribute(tag, "data-y")));
  return units;
}

std::multiset<Piece> StateUnits(const nlohmann::json& state) {
  std::multiset<Piece> units;
  for (const auto& u : state["units"])
    units.emplace(u["kind"].get<std::string>(), u["x"].get<int>(), u["y"].get<int>());
  return units;
}

TEST(WebBrowserTest, TableAndRunViewerShowTheStoredRuns) {
  if (Chromium().empty())
    GTEST_SKIP() << "chromium is not installed (scripts/install-deps installs it)";
  TempDir dir;
  ServerProcess server;
  std::string error;
  ASSERT_TRUE(
      // Flagged, so that the made-up claim below is kept and shown marked on the web table.
      server.Start({"--db", "sqlite:" + (dir.path() / "web.db").string(), "--rate", "0",
                    "--verify-replays", "flag"},
                   error))
      << error;
  const HttpClient client(server.base());
  const std::string today = PaddedToday();
  const DailyRun run = PlayDailyRun(today, 40);
  auto upload = [&](const std::string& name, int chainOffset) {
    std::string chain = std::to_string(run.chain + chainOffset);
    chain.insert(0, 3 - std::min<size_t>(3, chain.size()), '0');
    const std::string form =
        FormBody({{"userID", client.Get("/id/getID.php").body},
                  {"result", std::to_string(run.result)},
                  {"depth", std::to_string(run.depth)},
                  {"score", std::to_string(run.chain + chainOffset)},
                  {"combinedScore", std::to_string(run.result) + std::to_string(run.depth) + chain},
                  {"deathtype", run.deathtype},
                  {"date", today},
                  {"username", name},
                  {"replay", run.replay}});
    ASSERT_EQ(client.Post("/Daily/uploadDailyScore.php?", form).status, 200) << name;
  };
  upload("Ariadne", 0);
  upload("<b>Boaster</b>", 5);  // a made-up chain: listed, not watchable

  const std::string table = Browse(server.base() + "/day/" + today, "--dump-dom");
  ASSERT_NE(table.find("Ariadne"), std::string::npos) << table.substr(0, 2000);
  EXPECT_NE(table.find("bBoasterb"), std::string::npos);  // the name as the game cleans it
  EXPECT_EQ(table.find("<b>Boaster"), std::string::npos);
  std::vector<std::string> links;
  for (const std::string& tag : Tags(table, "<a "))
    if (Attribute(tag, "href").starts_with("/run/")) links.push_back(Attribute(tag, "href"));
  ASSERT_EQ(links.size(), 1u) << "only the verified run is watchable";
  const std::string id = links.front().substr(5);
  const auto steps =
      nlohmann::json::parse(client.Get("/api/run/" + id).body, nullptr, false)["steps"];
  ASSERT_TRUE(steps.is_array());
  ASSERT_GE(steps.size(), 3u);
  // Each browser takes a second or two to start: the pages are loaded side by side.
  const std::vector<size_t> checked{0, steps.size() / 2, steps.size() - 1};
  std::vector<std::future<std::string>> doms;
  for (const size_t step : checked)
    doms.push_back(std::async(std::launch::async, Browse,
                              server.base() + "/run/" + id + "#" + std::to_string(step),
                              std::string("--dump-dom")));
  for (size_t i = 0; i < checked.size(); ++i) {
    const std::string dom = doms[i].get();
    const size_t step = checked[i];
    EXPECT_NE(dom.find("data-step=\"" + std::to_string(step) + "\""), std::string::npos) << step;
    EXPECT_EQ(DrawnUnits(dom), StateUnits(steps[step]["state"])) << "step " << step;
  }

  // Pictures of both pages on a phone-sized and a desktop-sized window.
  const char* out = std::getenv("SH_WEB_SCREENSHOTS");
  const std::filesystem::path shots = out && *out ? std::filesystem::path(out) : dir.path();
  const std::string middle = std::to_string(steps.size() / 2);
  const std::map<std::string, std::pair<std::string, std::string>> pictures{
      {"web-table-phone.png", {"/day/" + today, "390,844"}},
      {"web-table-desktop.png", {"/day/" + today, "1280,800"}},
      {"web-run-phone.png", {"/run/" + id + "#" + middle, "390,844"}},
      {"web-run-desktop.png", {"/run/" + id + "#" + middle, "1280,800"}}};
  std::vector<std::future<std::string>> taken;
  for (const auto& [file, page] : pictures)
    taken.push_back(
        std::async(std::launch::async, Browse, server.base() + page.first,
                   "--screenshot=" + (shots / file).string() + " --window-size=" + page.second));
  for (auto& t : taken) t.get();
  for (const auto& [file, page] : pictures) {
    const auto path = shots / file;
    EXPECT_GT(std::filesystem::exists(path) ? std::filesystem::file_size(path) : 0, 10000u) << file;
  }
  EXPECT_EQ(server.Terminate(), 0);
}

}  // namespace
}  // namespace sh::test
