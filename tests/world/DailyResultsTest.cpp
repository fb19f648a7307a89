/*
 * Ends a daily run on a board set up by hand and follows the result screen through its requests: a
 * probe, the upload of the result as a form, then the day's table, which becomes rows or a line
 * saying why there are none. DailyRunEnd stores the player and the fixed day before the run ends,
 * because the upload is built from them; End writes the run's figures into the controller and
 * opens the screen. The tests then step frames and compare the screen with what the stub recorded.
 * Each test declares the stub before the run, so it outlives the engine that talks to it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "board/DailySeed.h"
#include "board/GameController.h"
#include "platform/engine/Engine.h"
#include "support/DailyStubServer.h"
#include "support/ManualBoard.h"
#include "world/DailyTime.h"
#include "world/ResultItemController.h"
#include "world/ResultMenuController.h"

namespace sh {
namespace {

using Death = Unit::DeathType;

// A finished daily run handing its result to the result screen, with the daily server's answers
// arriving in the frame after each request.
struct DailyRunEnd {
  // The board member is built first, in daily mode, and brings the engine that the body then
  // configures; the settings and preferences must be in place before End.
  explicit DailyRunEnd(test::DailyStubServer& server, std::string day = "2026-12-24 10:30:00")
      : board({}, "daily") {
    DailyServerSettings::Current() = server.Settings();
    engine().web.SetLockstep(true);
    engine().prefs.SetString("ID", "3f2a9c");
    engine().prefs.SetString("username", "JoDoe");
    engine().prefs.SetString("fixedDailyTime", day);
    board.PlaceHero(2, 2);
  }
  // Both are static and would otherwise carry this test's replay and the address of its stub into
  // the next test.
  ~DailyRunEnd() {
    ResultMenuController::dailyReplay = nullptr;
    DailyServerSettings::Current() = {};
  }
  // Sets the figures directly instead of playing for them. The screen is looked up with no frame
  // in between, so DisplayResultMenu must have created it by the time it returns.
  ResultMenuController* End(bool win, int depth, int chain, Death death) {
    GameController& gc = board.gc();
    gc.depth = depth;
    gc.maxChainedKill = chain;
    gc.playerDeathType = death;
    gc.DisplayResultMenu(win);
    return gc.gameAnchor->Find("ResultMenu")->GetComponent<ResultMenuController>();
  }
  Engine& engine() { return board.engine(); }
  test::ManualBoard board;
};

// The stub answers the whole day, as a server without the own-row extension does.
TEST(DailyResults, AWinAtDepthTenWithChainTwelvePostsEveryFieldThenShowsTheFirstRows) {
  test::DailyStubServer server;
  server.table.body = test::TableOf(60);
  DailyRunEnd run(server);
  // Stands in for the recorded replay; the upload carries the text percent-encoded, with
  // {"moves":[]} becoming %7B%22moves%22%3A%5B%5D%7D.
  ResultMenuController::dailyReplay = [] { return std::string(R"({"moves":[]})"); };
  ResultMenuController* menu = run.End(true, 10, 12, Death::spike);
  EXPECT_TRUE(menu->errorText->enabled);
  auto filled = [&] { return !menu->rows.empty(); };
  ASSERT_TRUE(run.engine().RunUntil(filled, 10));
  ASSERT_EQ(server.Uploads().size(), 1u);
  // A win posts result 2. combinedScore joins result, depth and the chain padded to three digits:
  // 2, 10 and 012 give 210012.
  EXPECT_EQ(server.Uploads()[0],
            "userID=3f2a9c&result=2&depth=10&score=12&combinedScore=210012&deathtype=spike"
            "&date=2026-12-24&username=JoDoe&replay=%7B%22moves%22%3A%5B%5D%7D");
  EXPECT_EQ(server.TableQueries(), std::vector<std::string>{"2026-12-24"});
  // The request names the number of rows wanted and the player's id; this stub ignores both and
  // sends all 60 entries, so the screen itself has to stop at 51.
  EXPECT_EQ(server.TableTargets(),
            std::vector<std::string>{"/Daily/displayDailyScores.php?year=2026&month=12&day=24"
                                     "&top=51&user=3f2a9c"});
  ASSERT_EQ(menu->rows.size(), 51u) << "the rows the game asks for, however many are sent";
  EXPECT_EQ(menu->rows[50]->rankText->text, "51.");
  EXPECT_EQ(menu->rows[50]->playerText->text, "P51");
  EXPECT_EQ(menu->rows[50]->node()->localPosition.z, 101.0f);
  EXPECT_TRUE(menu->rows[0]->node()->active());
  EXPECT_FALSE(menu->rows[20]->node()->active()) << "rows below the panel wait for a scroll";
  EXPECT_EQ(menu->errorText->text, "");
}

TEST(DailyResults, TheLinesOfEachFailure) {
  struct Case {
    const char* name;
    bool reachable;
    int probeStatus, uploadStatus, tableStatus;
    // How many requests of each kind get through: a failed probe stops before both, while a failed
    // upload still lets the table be asked for, and the line then speaks of the table.
    size_t uploads, tables;
    const char* text;
  };
  const Case cases[] = {
      {"offline", false, 200, 200, 200, 0, 0, "error.nointernet"},
      {"probe fails", true, 503, 200, 200, 0, 0, "error.nointernet"},
      {"upload answered 500", true, 200, 500, 200, 1, 1, "error.highscores.empty"},
      {"table fails", true, 200, 200, 500, 1, 1, "error.highscores.load"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::DailyStubServer server;
    server.probe.status = c.probeStatus;
    server.upload.status = c.uploadStatus;
    server.table.status = c.tableStatus;
    DailyRunEnd run(server);
    run.engine().web.SetNetworkReachable(c.reachable);
    ResultMenuController* menu = run.End(false, 4, 3, Death::lava);
    // Probe, upload and table follow one another, each answered in the frame after it is sent, so
    // four frames cover all three.
    run.engine().RunFrames(4);
    EXPECT_EQ(menu->errorText->text, c.text);
    EXPECT_EQ(server.Uploads().size(), c.uploads);
    EXPECT_EQ(server.TableQueries().size(), c.tables);
    EXPECT_TRUE(menu->rows.empty());
  }
}

TEST(DailyResults, ALocalDateAheadOfTheServersSeedsAndPostsTheNewYear) {
  // 31 Dec 2023 23:00 UTC is already 1 January 2024 one hour east of Greenwich.
  const char* old = std::getenv("TZ");
  const std::string saved = old ? old : "";
  // POSIX counts offsets west of Greenwich as positive, so -1 is one hour east of it.
  setenv("TZ", "CET-1", 1);
  tzset();
  {
    // The inner block ends the run and the stub before the zone is put back, so the whole exchange
    // happens in the test's zone.
    test::DailyStubServer server;
    server.time.body = "31122023230000";
    const std::optional<LocalDateTime> day = ServerTimeToLocal(server.time.body);
    ASSERT_TRUE(day);
    const std::string fixed = FormatDailyTime(*day);
    EXPECT_EQ(fixed, "2024-01-01 00:00:00");
    // The 1 of the day, the 1 of the month and 2024 in a row, without leading zeros.
    EXPECT_EQ(DailySeedFromText(fixed), 112024);
    DailyRunEnd run(server, fixed);
    run.End(false, 2, 0, Death::melee);
    run.engine().RunFrames(4);
    ASSERT_EQ(server.Uploads().size(), 1u);
    // The posted date has no leading zeros either: 2024-01-01 in the fixed text goes out as
    // 2024-1-1, and the table is asked for in the same form.
    EXPECT_NE(server.Uploads()[0].find("&date=2024-1-1&"), std::string::npos);
    EXPECT_EQ(server.TableQueries(), std::vector<std::string>{"2024-1-1"});
  }
  if (saved.empty())
    unsetenv("TZ");
  else
    setenv("TZ", saved.c_str(), 1);
  tzset();
}

}  // namespace
}  // namespace sh
