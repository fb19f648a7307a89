// The whole lesson played through the board's input, from its first note to the
// normal run that follows it.
#include <gtest/gtest.h>

#include "player/LessonPlay.h"

namespace sh::test {
namespace {

using A = GameController::ActiveAction;

// What the lesson shows once an input has played out: the step, its note, the arrows and the
// buttons on the bar.
#define EXPECT_SHOWN(p, step, arrows, buttons)                    \
  do {                                                            \
    ASSERT_TRUE((p).ReachStep(step)) << "at step " << (p).Step(); \
    EXPECT_TRUE((p).ShowsNote(step)) << "note of step " << step;  \
    EXPECT_EQ((p).Arrows(), size_t{arrows}) << "step " << step;   \
    EXPECT_EQ((p).ButtonsShown(), buttons) << "step " << step;    \
  } while (0)

TEST(Lesson, PlaysThroughEveryStepIntoANormalRun) {
  LessonPlay p;
  GameController& gc = p.gc();
  auto open = [&gc] { return gc.canTap; };

  EXPECT_SHOWN(p, 1, 0, "");
  EXPECT_FALSE(gc.canTap);
  ASSERT_TRUE(p.TapBubble());
  EXPECT_SHOWN(p, 2, 1, "S");
  ASSERT_TRUE(p.Press(p.ui().shieldButton));
  EXPECT_SHOWN(p, 3, 0, "S");
  EXPECT_EQ(gc.activeAction, A::shield);
  p.TapCell(0, 1);
  EXPECT_SHOWN(p, 4, 1, "S");
  ASSERT_TRUE(p.Settle());
  EXPECT_FALSE(gc.canTap) << "the note comes first";
  ASSERT_TRUE(p.TapBubble());
  EXPECT_TRUE(p.RunUntil(open));
  ASSERT_TRUE(p.WalkTo(0, 6));
  EXPECT_EQ(p.Step(), 4);
  ASSERT_TRUE(p.WalkTo(1, 6));
  EXPECT_SHOWN(p, 5, 0, "S");
  EXPECT_EQ(p.Enemies(), 1);
  ASSERT_TRUE(p.TapBubble());
  EXPECT_SHOWN(p, 6, 1, "S");
  ASSERT_TRUE(p.Act(p.ui().shieldButton, 3, 6));  // into the lava at (4, 6)
  EXPECT_SHOWN(p, 7, 0, "S");
  EXPECT_EQ(p.Enemies(), 2);
  ASSERT_TRUE(p.TapBubble());
  EXPECT_SHOWN(p, 8, 0, "S");
  ASSERT_TRUE(p.TapBubble());
  ASSERT_TRUE(p.Fight(8));
  EXPECT_SHOWN(p, 9, 0, "S");
  EXPECT_EQ(gc.playerHealth, 3) << "the lesson costs no hearts";
  ASSERT_TRUE(p.TapBubble());
  EXPECT_SHOWN(p, 10, 0, "S");
  ASSERT_TRUE(p.TapBubble());
  EXPECT_SHOWN(p, 11, 1, "S");
  ASSERT_TRUE(p.TapBubble());
  ASSERT_TRUE(p.WalkTo(3, 1));
  EXPECT_SHOWN(p, 12, 1, "SH");
  ASSERT_TRUE(p.Press(p.ui().hookButton));
  EXPECT_SHOWN(p, 13, 0, "SH");
  EXPECT_EQ(gc.activeAction, A::hook);
  ASSERT_TRUE(p.TapBubble());
  EXPECT_SHOWN(p, 14, 1, "SH");
  ASSERT_TRUE(p.RunUntil(open));
  ASSERT_TRUE(p.Highlighted(8, 1));
  p.TapCell(8, 1);  // pulled over the lava at (5, 1)
  EXPECT_SHOWN(p, 15, 0, "SH");
  ASSERT_TRUE(p.TapBubble());
  EXPECT_SHOWN(p, 16, 1, "SH");
  auto hookChosen = [&gc] { return gc.activeAction == A::hook && gc.canTap; };
  ASSERT_TRUE(p.RunUntil(hookChosen));
  ASSERT_TRUE(p.Highlighted(1, 1));
  p.TapCell(1, 1);  // pulled past the hero into the lava
  EXPECT_SHOWN(p, 17, 0, "SH");
  EXPECT_EQ(p.Enemies(), 2);
  ASSERT_TRUE(p.TapBubble());
  ASSERT_TRUE(p.ReachStep(18));
  EXPECT_EQ(gc.activeAction, A::idle);
  ASSERT_TRUE(p.Fight(18));
  EXPECT_SHOWN(p, 18, 0, "SH");
  ASSERT_TRUE(p.TapBubble());
  EXPECT_SHOWN(p, 19, 1, "SH");
  ASSERT_TRUE(p.TapBubble());
  ASSERT_TRUE(p.WalkTo(8, 4));
  EXPECT_SHOWN(p, 20, 1, "SHL");
  ASSERT_TRUE(p.Press(p.ui().leapButton));
  EXPECT_SHOWN(p, 21, 0, "SHL");
  ASSERT_TRUE(p.TapBubble());
  EXPECT_SHOWN(p, 22, 1, "SHL");
  ASSERT_TRUE(p.RunUntil(open));
  p.TapCell(8, 6);  // next to the wardog, which the landing stuns
  EXPECT_SHOWN(p, 23, 1, "SHL");
  ASSERT_TRUE(p.Settle());
  ASSERT_TRUE(p.Act(p.ui().shieldButton, 8, 9));
  EXPECT_SHOWN(p, 24, 1, "SHL");
  ASSERT_TRUE(p.TapBubble());
  EXPECT_SHOWN(p, 25, 0, "SHL");
  ASSERT_TRUE(p.Settle());
  ASSERT_TRUE(p.WalkTo(8, 7));
  ASSERT_TRUE(p.Act(p.ui().shieldButton, 7, 7));  // onto the rune, which sends it into the lava
  EXPECT_SHOWN(p, 26, 1, "SHL");
  ASSERT_TRUE(p.TapBubble());
  ASSERT_TRUE(p.Act(p.ui().leapButton, 5, 8));
  ASSERT_TRUE(p.Settle());
  ASSERT_TRUE(p.Act(p.ui().leapButton, 3, 8));
  ASSERT_TRUE(p.Settle());
  ASSERT_TRUE(p.WalkTo(2, 8));
  EXPECT_SHOWN(p, 27, 0, "SHL");
  ASSERT_TRUE(p.TapBubble());
  EXPECT_SHOWN(p, 28, 1, "SHTL");
  ASSERT_TRUE(p.Press(p.ui().throwButton));
  EXPECT_SHOWN(p, 29, 1, "SHTL");
  ASSERT_TRUE(p.RunUntil(open));
  EXPECT_TRUE(p.Highlighted(2, 5)) << "the throw's cells include the new wardog";
  p.TapCell(2, 5);  // slammed into the spikes under (2, 3)
  EXPECT_SHOWN(p, 30, 0, "SHTL");
  ASSERT_TRUE(p.Press(p.ui().hookButton));
  ASSERT_TRUE(p.TapShieldWithHook());
  EXPECT_SHOWN(p, 31, 0, "SHTL");
  EXPECT_TRUE(gc.player->hasShield);
  ASSERT_TRUE(p.TapBubble());
  EXPECT_SHOWN(p, 32, 0, "SHTL");
  ASSERT_TRUE(p.TapBubble());
  EXPECT_FALSE(gc.canTap);

  // The hero leaves through the exit into depth 1 of a normal run, with a board of its own.
  auto normalTurn = [&gc] { return gc.IsMode("normal") && gc.isPlayerTurn && gc.canTap; };
  ASSERT_TRUE(p.RunUntil(normalTurn, 30));
  EXPECT_EQ(gc.depth, 1);
  EXPECT_EQ(gc.playerHealth, 3);
  EXPECT_EQ(gc.maxChainedKill, 0);
  EXPECT_GT(p.Enemies(), 0);
  EXPECT_TRUE(p.Bubbles().empty());
  EXPECT_EQ(p.Arrows(), size_t{0});
  EXPECT_TRUE(p.ui().depthText->enabled);
  EXPECT_EQ(p.engine().prefs.GetString("gameMode", ""), "normal");
}

// The scripted player reaches every step (the screenshots of the lesson rely on it).
TEST(Lesson, EveryStepIsReachedByFollowingTheNotes) {
  for (int step : {14, 29}) {
    LessonPlay p;
    EXPECT_TRUE(p.PlayUntil(step)) << "stopped at step " << p.Step();
  }
}

}  // namespace
}  // namespace sh::test
