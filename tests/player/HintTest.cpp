// Where hints are offered, and the mark a hint leaves on its run: kept for a resumed board,
// gone with a new run.
#include <gtest/gtest.h>

#include "board/GameController.h"
#include "board/SettingsKeys.h"
#include "platform/engine/Engine.h"
#include "player/Hint.h"
#include "world/HeadlessGame.h"

namespace sh {
namespace {

class HintTest : public testing::Test {
 protected:
  void SetUp() override {
    Hint::request = [this] { ++asked; };
  }
  void TearDown() override { Hint::request = nullptr; }
  int asked = 0;
};

TEST_F(HintTest, OfferedInNormalAndExpertRunsOnly) {
  const struct {
    NewBoardOptions options;
    bool offered;
  } cases[] = {
      {{.mode = "normal", .engineSeed = 3}, true},
      {{.mode = "expert", .engineSeed = 3}, true},
      {{.mode = "daily", .engineSeed = 3, .date = "2027-01-04"}, false},
      {{.mode = "odysee", .engineSeed = 3, .day = 2}, false},
      {{.mode = "tutorial", .engineSeed = 3}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options.mode);
    HeadlessGame game;
    std::string error;
    ASSERT_TRUE(game.StartNew(c.options, error)) << error;
    EXPECT_EQ(Hint::Offered(game.gc()), c.offered);
    const int before = asked;
    EXPECT_EQ(Hint::Ask(game.gc()), c.offered && game.gc().isPlayerTurn);
    EXPECT_EQ(asked - before, c.offered && game.gc().isPlayerTurn ? 1 : 0);
  }
  // Nothing that can think one up: no hint anywhere.
  Hint::request = nullptr;
  HeadlessGame game;
  std::string error;
  ASSERT_TRUE(game.StartNew({.mode = "normal", .engineSeed = 3}, error)) << error;
  EXPECT_FALSE(Hint::Offered(game.gc()));
}

TEST_F(HintTest, TheMarkStaysWithAResumedRunAndGoesWithANewOne) {
  HeadlessGame game;
  std::string error;
  ASSERT_TRUE(game.StartNew({.mode = "normal", .engineSeed = 3}, error)) << error;
  GameController& gc = game.gc();
  EXPECT_FALSE(gc.hintUsed);
  Hint::Mark(gc);
  EXPECT_TRUE(gc.hintUsed);
  Preferences& prefs = game.engine().prefs;
  EXPECT_TRUE(prefs.GetBool(std::string(settings::kHintUsedPrefix) + "normal", false));

  const std::string saved = "{}";
  gc.hintUsed = false;
  gc.BeginRun(&saved);  // the same run resumed
  EXPECT_TRUE(gc.hintUsed);
  gc.BeginRun(nullptr);  // a new run
  EXPECT_FALSE(gc.hintUsed);
  EXPECT_FALSE(prefs.GetBool(std::string(settings::kHintUsedPrefix) + "normal", false));
}

}  // namespace
}  // namespace sh
