// The lesson's bubble and arrow: a bubble sizes itself to its text, bounces in and
// rises out back to the pool; an arrow turns to its direction and bobs while it points.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "player/HeroTurn.h"
#include "player/TextBubble.h"
#include "player/TutorialArrow.h"
#include "player/TutorialController.h"

namespace sh {
namespace {

using test::ManualBoard;

TEST(TextBubble, SizesToItsTextBouncesInAndRisesOutToThePool) {
  ManualBoard board;
  TutorialController& lesson = *board.gc().tutorialController;
  const Vec3 at = TutorialController::LessonPoint(0, 0);
  lesson.StartCoroutine(lesson.CoCreateTextBubble("A short note", at, 0.5));
  // The bubble's delay is 0.5 s: 20 frames are too few for it, and the 20 after them pass it.
  board.engine().RunFrames(20);
  EXPECT_TRUE(lesson.activeTextBubbles.empty()) << "it waits for its delay";
  board.engine().RunFrames(20);
  ASSERT_EQ(lesson.activeTextBubbles.size(), 1u);
  TextBubble& bubble = *lesson.activeTextBubbles[0];
  board.engine().RunFrames(15);  // past the measuring pause
  const Vec2 text = bubble.text->PreferredSize();
  // The text's width is capped at maxTextWidth before the padding is added; the height has no cap,
  // so a long text gains height instead.
  EXPECT_EQ(bubble.Size().x, std::min(text.x, bubble.maxTextWidth) + bubble.paddingX);
  EXPECT_EQ(bubble.Size().y, text.y + bubble.paddingTop + bubble.paddingBottom);
  EXPECT_EQ(bubble.shadow->size, bubble.Size());
  EXPECT_LT(bubble.node()->localScale.x, 1.0f) << "still bouncing in";
  board.engine().RunFrames(40);
  EXPECT_FLOAT_EQ(bubble.node()->localScale.x, 1.0f);
  EXPECT_FLOAT_EQ(bubble.bg->color.a, 1.0f);
  EXPECT_FLOAT_EQ(bubble.text->color.a, 1.0f);
  EXPECT_FLOAT_EQ(bubble.shadow->color.a, 0.5f);
  EXPECT_EQ(bubble.node()->localPosition, at);
  EXPECT_GT(bubble.text->sortingOrder, bubble.bg->sortingOrder);
  EXPECT_GT(bubble.bg->sortingOrder, bubble.shadow->sortingOrder);

  // A long text wraps within the bubble's width.
  lesson.StartCoroutine(lesson.CoCreateTextBubble(std::string(400, 'w'), at, 0.0));
  // 400 letters without a space still have to wrap. The first bubble stays in the list, so this
  // one is at index 1.
  board.engine().RunFrames(15);
  TextBubble& wide = *lesson.activeTextBubbles[1];
  EXPECT_LE(wide.Size().x, wide.maxTextWidth + wide.paddingX);
  EXPECT_GT(wide.Size().y, bubble.Size().y * 2.0f);

  // Removal empties the list at once, but the bubble's node lives on for its exit: after 31 frames
  // it has risen 25 and faded out while still spawned, and 10 frames later it is back in the pool.
  lesson.RemoveAllTextBubbles();
  EXPECT_TRUE(lesson.activeTextBubbles.empty());
  board.engine().RunFrames(31);
  EXPECT_NEAR(bubble.node()->localPosition.y, at.y + 25.0f, 0.5f);
  EXPECT_FLOAT_EQ(bubble.bg->color.a, 0.0f);
  EXPECT_TRUE(board.engine().pool.IsSpawned(bubble.node()));
  board.engine().RunFrames(10);
  EXPECT_FALSE(board.engine().pool.IsSpawned(bubble.node()));
}

TEST(TextBubble, TakenAwayWhileComingInItNeverShows) {
  ManualBoard board;
  TutorialController& lesson = *board.gc().tutorialController;
  lesson.StartCoroutine(lesson.CoCreateTextBubble("Gone", {}, 0.0));
  // With no delay the bubble is in the list as soon as the routine starts, before a frame has run.
  TextBubble& bubble = *lesson.activeTextBubbles[0];
  board.engine().RunFrames(3);
  // After 3 frames the bubble is still on its way in. Its entrance must not go on after the
  // removal, or the alpha would climb again during the next 20 frames.
  lesson.RemoveAllTextBubbles();
  board.engine().RunFrames(20);
  EXPECT_FLOAT_EQ(bubble.bg->color.a, 0.0f);
  EXPECT_FLOAT_EQ(bubble.text->color.a, 0.0f);
}

TEST(TutorialArrow, TurnsToItsDirectionAndBobsTowardsWhatItPointsAt) {
  const float b = TutorialArrow::kBob;
  // The sprite points down when unturned; up is half a turn, left and right are quarter turns of
  // opposite sign.
  struct Case {
    const char* dir;
    float turn;
    Vec3 bobbed;
  } cases[] = {{"down", 0.0f, {0, -b, 0}},
               {"up", std::numbers::pi_v<float>, {0, b, 0}},
               {"left", std::numbers::pi_v<float> / 2, {-b, 0, 0}},
               {"right", -std::numbers::pi_v<float> / 2, {b, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir);
    ManualBoard board;
    TutorialController& lesson = *board.gc().tutorialController;
    lesson.CreateArrow(c.dir, Vec3{300, -300, 0});
    ASSERT_EQ(lesson.activeTutorialArrows.size(), 1u);
    TutorialArrow& arrow = *lesson.activeTutorialArrows[0];
    EXPECT_TRUE(arrow.canPoint);
    EXPECT_FLOAT_EQ(arrow.sprite->node()->localRotation, c.turn);
    EXPECT_EQ(arrow.node()->localPosition, (Vec3{300, -300, 0}));
    // The bob moves the sprite's parent while the turn sits on the sprite, so the offset is
    // measured along unturned axes: "left" is x = -kBob, although the sprite itself is turned.
    Node* bob = arrow.sprite->node()->Parent();
    board.engine().RunFrames(45);  // towards its target over 0.5 s, then a rest
    EXPECT_NEAR(bob->localPosition.x, c.bobbed.x, 0.5f) << "never away from what it points at";
    EXPECT_NEAR(bob->localPosition.y, c.bobbed.y, 0.5f);
    board.engine().RunFrames(75);  // back from 1.25 s, resting from 1.75 s
    EXPECT_NEAR(bob->localPosition.x, 0.0f, 0.5f);
    EXPECT_NEAR(bob->localPosition.y, 0.0f, 0.5f);
    // Unlike a bubble, an arrow has no exit: no frame runs between this call and the checks, and
    // its node is already back in the pool.
    lesson.RemoveAllTutorialArrows();
    EXPECT_FALSE(arrow.canPoint);
    EXPECT_FALSE(board.engine().pool.IsSpawned(arrow.node()));
    EXPECT_TRUE(lesson.activeTutorialArrows.empty());
  }
}

}  // namespace
}  // namespace sh
