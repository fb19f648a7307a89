/*
 * Checks how log lines are formatted, filtered by level and captured. Lines that pass the level go
 * to a sink, which a LogCapture replaces while it lives. Level and sink are shared between
 * threads, so a test that sets them without a capture must put them back itself. A QuietThread
 * instead holds back lines below error on its own thread, for as long as it exists.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/QuietThread.h"

namespace sh {
namespace {

class LogTest : public ::testing::Test {
 protected:
  Engine engine;
};

TEST_F(LogTest, PlaceholdersTakeTheArgumentsInTheirOwnText) {
  const std::string name = "Hook";
  EXPECT_EQ(Log::Format("{0} hits {1} for {2}", name, "orc", 3), "Hook hits orc for 3");
  EXPECT_EQ(Log::Format("shield {0}, stunned {1}", true, false), "shield True, stunned False");
  EXPECT_EQ(Log::Format("{0} {1}", 1.5f, -7), "1.5 -7");
  EXPECT_EQ(Log::Format("{0}", std::string_view("view")), "view");
}

TEST_F(LogTest, RepeatedOutOfOrderAndMissingPlaceholders) {
  struct Case {
    const char* pattern;
    const char* expected;
  };
  // Only {0} and {1} have arguments here; a higher index or a malformed placeholder stays as
  // written. Doubled braces are no escape: in {{0}} the inner {0} is replaced and the outer pair
  // remains.
  const Case cases[] = {
      {"{0}-{0}-{0}", "a-a-a"},
      {"{1}{0}", "ba"},
      {"{0} {2}", "a {2}"},  // no third argument: the text stays
      {"{10}", "{10}"},
      {"{}", "{}"},
      {"{x}", "{x}"},
      {"{0", "{0"},
      {"0}", "0}"},
      {"{{0}}", "{a}"},
      {"no placeholders", "no placeholders"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(Log::Format(c.pattern, "a", "b"), c.expected);
  }
  EXPECT_EQ(Log::Format("{0} and {1}"), "{0} and {1}");
}

TEST_F(LogTest, LevelFiltersLowerLines) {
  struct Case {
    LogLevel level;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {LogLevel::Debug, {"d 1", "i 2", "w 3", "e 4"}},
      {LogLevel::Info, {"i 2", "w 3", "e 4"}},
      {LogLevel::Warning, {"w 3", "e 4"}},
      {LogLevel::Error, {"e 4"}},
      {LogLevel::Off, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.level));
    // Created before SetLevel because a capture opens the level to everything; the other way round
    // it would undo the level under test. Its end also restores the level for the next case.
    LogCapture log;
    Log::SetLevel(c.level);
    Log::Debug("d {0}", 1);
    Log::Info("i {0}", 2);
    Log::Warning("w {0}", 3);
    Log::Error("e {0}", 4);
    EXPECT_EQ(log.Lines(), c.expected);
    // Levels rise from Debug to Off, so a line is enabled when the set level is not above its own.
    EXPECT_EQ(Log::Enabled(LogLevel::Warning), c.level <= LogLevel::Warning);
  }
}

TEST_F(LogTest, CaptureRecordsEverythingAndRestoresTheLevelAndSink) {
  const LogLevel original = Log::Level();
  Log::SetLevel(LogLevel::Error);
  std::vector<std::string> outer;
  Log::Sink previous =
      Log::SetSink([&outer](LogLevel, const std::string& l) { outer.push_back(l); });
  {
    LogCapture log;
    // Gets through although the level was just set to Error, since the capture lowers it.
    Log::Debug("quiet {0}", 1);
    EXPECT_TRUE(log.Contains("quiet 1"));
    EXPECT_EQ(log.Count("quiet"), 1u);
  }
  EXPECT_EQ(Log::Level(), LogLevel::Error);
  // The capture took the sink's place and did not pass its lines on.
  EXPECT_TRUE(outer.empty());
  Log::Warning("dropped");
  Log::Error("kept {0}", true);
  EXPECT_EQ(outer, std::vector<std::string>{"kept True"});
  Log::SetSink(std::move(previous));
  Log::SetLevel(original);
}

// A thread at work for the game keeps only its errors; the game's own lines, on another thread or
// once the quiet ends, are all there.
TEST_F(LogTest, AQuietThreadKeepsOnlyItsErrors) {
  LogCapture log;
  std::thread worker([] {
    QuietThread quiet;
    Log::Info("worker info");
    Log::Warning("worker warning");
    Log::Error("worker error");
  });
  // Joining first fixes the order of the lines: the worker's error comes before the game's.
  worker.join();
  Log::Info("game info");
  {
    // On the same thread, the quiet ends with this block.
    QuietThread quiet;
    Log::Warning("quiet here");
  }
  Log::Warning("loud again");
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"worker error", "game info", "loud again"}));
}

}  // namespace
}  // namespace sh
