// The run index beside the replays: its lines, what a bad one costs, what the recorder appends
// and what the statistics make of it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "board/GameController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/storage/AppendFile.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/RecordWriter.h"
#include "sim/RunIndex.h"
#include "sim/RunRecorder.h"
#include "sim/RunStats.h"
#include "world/GameScene.h"
#include "world/HeadlessGame.h"

namespace sh {
namespace {

namespace fs = std::filesystem;

class RunIndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("shieldhook-run-index-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
};

// A player's runs over a month end: dailies from 30 December to 2 January, 3 January missed
// (only practised), 4 January played twice; an older pair of dailies in November.
constexpr std::string_view kFixture =
    "2026-11-20\tdaily\tloss\t3\t4\t13004\tmelee\ta.json\t0\t0\n"
    "2026-11-21\tdaily\tloss\t5\t9\t15009\tbomb\tb.json\t0\t0\n"
    "2026-12-30\tdaily\twin\t10\t12\t210012\tlava\tc.json\t0\t0\n"
    "2026-12-31\tdaily\tloss\t6\t7\t16007\tspike\td.json\t0\t0\n"
    "2027-01-01\tnormal\twin\t10\t31\t210031\tlava\te.json\t0\t1\n"
    "2027-1-1\tdaily\tloss\t2\t3\t12003\tranged\tf.json\t0\t0\n"
    "2027-01-02\tdaily\tloss\t4\t5\t14005\tspike\tg.json\t0\t0\n"
    "2027-01-03\tdaily\twin\t10\t99\t210099\tlava\th.json\t1\t0\n"
    "2027-01-03\texpert\tabandoned\t2\t1\t12001\tlava\ti.json\t0\t0\n"
    "2027-01-04\tdaily\tloss\t1\t0\t11000\tlava\tj.json\t0\t0\n"
    "2027-01-04\tdaily\tloss\t3\t2\t13002\tmelee\tk.json\t0\t0\n"
    "2027-01-04\texpert\tloss\t4\t6\t14006\tspike\tl.json\t0\t0\n";

TEST_F(RunIndexTest, StatisticsCountTheRecordNotThePractice) {
  const std::vector<RunEntry> runs = ParseRunIndex(kFixture);
  ASSERT_EQ(runs.size(), 12u);
  const RunStats stats = ComputeRunStats(runs, "2027-01-04");
  const std::map<std::string, ModeStats> modes = {
      {"daily", {.played = 8, .won = 1, .bestDepth = 10, .bestCombinedScore = 210012}},
      {"normal", {.played = 1, .won = 1, .bestDepth = 10, .bestCombinedScore = 210031}},
      {"expert", {.played = 2, .won = 0, .bestDepth = 4, .bestCombinedScore = 14006}},
  };
  EXPECT_EQ(stats.modes, modes);
  // Losses only: the win's "lava" and the abandon are no deaths, the practice not the record.
  const std::map<std::string, int32_t> deaths = {
      {"bomb", 1}, {"lava", 1}, {"melee", 2}, {"ranged", 1}, {"spike", 3}};
  EXPECT_EQ(stats.deathsByCause, deaths);
  EXPECT_EQ(stats.longestChain, 31);    // not the practice's 99
  EXPECT_EQ(stats.bestDailyStreak, 4);  // 30 December to 2 January; the practice fills no gap

  struct Case {
    std::string_view today;
    int32_t streak;
  };
  for (const Case& c : {Case{"2027-01-04", 1}, Case{"2027-01-05", 1}, Case{"2027-01-06", 0},
                        Case{"not a day", 1}}) {
    SCOPED_TRACE(c.today);
    EXPECT_EQ(ComputeRunStats(runs, c.today).dailyStreak, c.streak);
  }
  // Without the 4th, the streak up to the 3rd is the one that ended on the 2nd.
  const std::vector<RunEntry> before(runs.begin(), runs.begin() + 9);
  EXPECT_EQ(ComputeRunStats(before, "2027-01-03").dailyStreak, 4);
  EXPECT_EQ(ComputeRunStats(before, "2027-01-04").dailyStreak, 0);
}

TEST_F(RunIndexTest, ABadLineIsSkippedWithALogLineAndNothingElseIsLost) {
  const std::string good1 = "2026-12-30\tdaily\twin\t10\t12\t210012\tlava\tc.json\t0\t0";
  const std::string good2 = "2027-01-02\tnormal\tloss\t4\t5\t14005\tspike\tg.json\t0\t1";
  const std::vector<std::string> bad = {
      "2026-12-30\tdaily\twin\t10\t12\t210012\tlava\tc.json\t0",           // a field short
      "2026-12-30\tdaily\twin\t10\t12\t210012\tlava\tc.json\t0\t0\t0",     // a field more
      "2026-02-30\tdaily\twin\t10\t12\t210012\tlava\tx.json\t0\t0",        // no such day
      "2026-12-30\tdaily\tmaybe\t10\t12\t210012\tlava\tx.json\t0\t0",      // no result
      "2026-12-30\tdaily\tloss\t-1\t12\t110012\tlava\tx.json\t0\t0",       // negative depth
      "2026-12-30\tdaily\tloss\t1x\t12\t110012\tlava\tx.json\t0\t0",       // not a number
      "2026-12-30\tdaily\tloss\t1\t12\t110012\tlava\t../../x.json\t0\t0",  // leads elsewhere
      "2026-12-30\tdaily\tloss\t1\t12\t110012\tlava\tx.json\t0\tyes",      // not a flag
      "\x01\xff garbage",
  };
  std::string text = good1 + "\n";
  for (const std::string& line : bad) text += line + "\n";
  text += good2 + "\n";
  LogCapture log;
  const std::vector<RunEntry> runs = ParseRunIndex(text);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(FormatRunLine(runs[0]), good1);
  EXPECT_EQ(FormatRunLine(runs[1]), good2);
  EXPECT_EQ(log.Count("Run index line"), bad.size());
  for (size_t i = 0; i < bad.size(); ++i)
    EXPECT_TRUE(log.Contains("Run index line " + std::to_string(i + 2) + " skipped")) << bad[i];
}

TEST_F(RunIndexTest, AnAppendAfterATornLineStartsALineOfItsOwn) {
  fs::create_directories(dir_);
  const fs::path index = RunIndexPath(dir_);
  // A crash in the middle of an append left half a line behind.
  ASSERT_TRUE(AtomicWriteFile(
      index, "2026-12-30\tdaily\twin\t10\t12\t210012\tlava\tc.json\t0\t0\n2026-12-31\tdai"));
  RunEntry next{.date = "2027-01-01",
                .mode = "normal",
                .result = "loss",
                .depth = 3,
                .chain = 4,
                .combinedScore = 13004,
                .cause = "bomb",
                .replay = "n.json"};
  AppendRunEntry(dir_, next, nullptr);
  LogCapture log;
  const std::vector<RunEntry> runs = ReadRunIndex(index);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].replay, "c.json");
  EXPECT_EQ(runs[1], next);
  EXPECT_EQ(log.Count("Run index line 2 skipped"), 1u);
}

std::vector<fs::path> Replays(const fs::path& dir) {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".json") files.push_back(e.path().filename());
  return files;
}

// The window's recorder through 1,000 runs on its writer thread: every run stays in the index
// while the replays are pruned, and the starred ones are kept.
TEST_F(RunIndexTest, TheIndexKeepsEveryRunOfAThousandWhileReplaysArePruned) {
  HeadlessGame window;
  Engine& engine = window.engine();
  window.scene() = BuildGameScene(engine);
  GameController& gc = window.gc();
  RecordWriter writer;
  RunRecorder recorder(
      dir_, [next = uint64_t{100000}]() mutable { return next++; }, &writer);

  constexpr int kRuns = 1000;
  std::vector<RunEntry> expected;
  std::set<std::string> starred;
  const auto firstDaily = std::chrono::sys_days{std::chrono::year{2026} / 11 / 1};
  int dailies = 0;
  for (int i = 0; i < kRuns; ++i) {
    RunEntry want;
    want.mode = i % 4 == 0 ? "daily" : i % 4 == 1 ? "expert" : "normal";
    engine.prefs.SetString("gameMode", want.mode);
    if (want.mode == "daily") {
      // One daily a day, from November across the month and year ends.
      want.date = FormatRunDate(firstDaily + std::chrono::days{dailies++});
      engine.prefs.SetString("fixedDailyTime", want.date + " 00:00:00");
    }
    recorder.OnRunStart(gc, nullptr);
    recorder.OnHeroAction(gc, GameController::ActiveAction::leap, 1, 2);
    const bool win = i % 7 == 0;
    want.depth = 1 + i % 10;
    gc.depth = want.mode == "expert" ? want.depth + 6 : want.depth;
    gc.maxChainedKill = want.chain = i % 37;
    gc.runWon = win;
    gc.runAbandoned = !win && i % 11 == 0;
    gc.playerDeathType = i % 2 ? Unit::DeathType::spike : Unit::DeathType::melee;
    want.result = win ? "win" : gc.runAbandoned ? "abandoned" : "loss";
    want.combinedScore = std::stoi((win ? "2" : "1") + std::to_string(want.depth) +
                                   (want.chain < 10 ? "00" : "0") + std::to_string(want.chain));
    want.cause = i % 2 ? "spike" : "melee";
    want.replay = recorder.CurrentFile().filename().string();
    recorder.OnRunEnd(gc, win);
    if (i % 250 == 3) {
      // Starred long before the pruning reaches it.
      writer.Flush();
      RunEntry star = ReadRunIndex(RunIndexPath(dir_)).back();
      star.starred = want.starred = true;
      AppendRunEntry(dir_, star, &writer);
      starred.insert(want.replay);
    }
    writer.Flush();  // the time between two runs
    expected.push_back(want);
  }

  LogCapture log;
  std::vector<RunEntry> runs = ReadRunIndex(RunIndexPath(dir_));
  EXPECT_EQ(log.Count("Run index line"), 0u);
  ASSERT_EQ(runs.size(), expected.size());
  for (size_t i = 0; i < runs.size(); ++i) {
    if (expected[i].mode != "daily") expected[i].date = runs[i].date;  // the local day played
    ASSERT_TRUE(ParseRunDate(runs[i].date)) << runs[i].date;
    ASSERT_EQ(runs[i], expected[i]) << "run " << i;
  }

  const std::vector<fs::path> kept = Replays(dir_);
  EXPECT_EQ(kept.size(), RunRecorder::kKeptReplays + starred.size());
  for (const std::string& name : starred) EXPECT_TRUE(fs::exists(dir_ / name)) << name;
  EXPECT_TRUE(fs::exists(dir_ / expected.back().replay));

  const RunStats stats = ComputeRunStats(runs, expected[kRuns - 4].date);
  EXPECT_EQ(stats.modes.at("daily").played, kRuns / 4);
  EXPECT_EQ(stats.dailyStreak, kRuns / 4);
  EXPECT_EQ(stats.bestDailyStreak, kRuns / 4);
  EXPECT_EQ(stats.longestChain, 36);
}

}  // namespace
}  // namespace sh
