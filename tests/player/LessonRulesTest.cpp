// The lesson's step rules on hand-drawn boards: which buttons a step refuses,
// the notes that stand together, and the one turn the lesson's taps may start.
#include <gtest/gtest.h>

#include "board/SpikeWall.h"
#include "board/StunUnit.h"
#include "platform/engine/Log.h"
#include "player/HeroTurn.h"
#include "player/LessonPlay.h"
#include "player/Player.h"
#include "player/TextBubble.h"
#include "player/TutorialController.h"
#include "world/HeadlessGame.h"

namespace sh {
namespace {

using test::ManualBoard;
using A = GameController::ActiveAction;
// Far outside the board: a tap on nothing.
constexpr Vec2 kNowhere{-100000.0f, 100000.0f};

// Bubbles on their way out are not counted but may still be in the list, so a count of 0 does not
// prove activeTextBubbles is empty.
size_t ShownBubbles(TutorialController& lesson) {
  size_t n = 0;
  for (TextBubble* b : lesson.activeTextBubbles)
    if (!b->IsLeaving()) ++n;
  return n;
}

TEST(LessonRules, ButtonsTheStepRefusesChooseNothing) {
  struct Case {
    const char* name;
    // A pointer to member lets the table name a button before any board exists; it is resolved
    // against each new board's UIController with ui.*c.button.
    Node* UIController::*button;
    A action;
    std::vector<int> refused;
    std::vector<int> accepted;
  } cases[] = {
      {"dash", &UIController::dashButton, A::dash, {2, 8, 18, 26, 30}, {}},
      {"throw", &UIController::throwButton, A::throwShield, {1, 2, 12, 20, 22, 26, 27}, {28, 29}},
      {"hook", &UIController::hookButton, A::hook, {25, 29}, {8, 14, 18, 30}},
      {"leap", &UIController::leapButton, A::leap, {2, 8, 18, 21, 25, 29}, {20, 22, 26}},
      {"shield", &UIController::shieldButton, A::shield, {29}, {2, 4, 18, 23}},
  };
  for (const Case& c : cases) {
    // The first pass walks the refused steps and the second the accepted ones. Dash has no
    // accepted steps, so its second pass does nothing.
    for (bool expectChosen : {false, true}) {
      for (int step : expectChosen ? c.accepted : c.refused) {
        SCOPED_TRACE(std::string(c.name) + " at step " + std::to_string(step));
        // A new board for each step, so an action chosen by one press cannot show up as the result
        // of the next.
        ManualBoard board({}, "tutorial");
        Unit* hero = board.PlaceHero(4, 4);
        // The dash stands in for the shield only while the shield is away.
        if (c.action == A::dash) hero->hasShield = false;
        test::OpenHeroTurn(board);
        TutorialController& lesson = *board.gc().tutorialController;
        lesson.tutorialStep = step;
        UIController& ui = *board.gc().uiController;
        if (c.action == A::dash) ui.ToggleDashButton(true);
        // The press must land even at a refused step; the refusal then shows in activeAction
        // rather than as a missed button.
        EXPECT_TRUE(test::Press(board, ui.*c.button));
        EXPECT_EQ(board.gc().activeAction == c.action, expectChosen);
        if (!expectChosen) {
          EXPECT_EQ(board.gc().activeAction, A::idle);
          // A refused button must also leave no cell lit, since a lit cell would still look like
          // an offer.
          EXPECT_TRUE(test::Highlighted(board.gc()).empty());
        }
      }
    }
  }
}

TEST(LessonRules, NoActionStartsOnAHighlightedCellWhileTheStepHoldsTheTaps) {
  struct Case {
    const char* name;
    A action;
    // The highlight method is called directly, past the button and its step rule, so cells are lit
    // even at steps that would refuse the button.
    void (InteractionController::*highlight)(bool);
  } cases[] = {
      {"leap", A::leap, &InteractionController::ToggleLeapPositions},
      {"bash", A::shield, &InteractionController::ToggleBashPositions},
      {"hook", A::hook, &InteractionController::ToggleHookPositions},
      {"throw", A::throwShield, &InteractionController::ToggleThrowPositions},
      {"dash", A::dash, &InteractionController::ToggleDashPositions},
  };
  for (const Case& c : cases) {
    for (int step : {24, 26, 27, 31}) {
      SCOPED_TRACE(std::string(c.name) + " at step " + std::to_string(step));
      ManualBoard board({}, "tutorial");
      Unit* hero = board.PlaceHero(4, 4);
      if (c.action == A::dash) hero->hasShield = false;
      board.PlaceEnemy(Unit::UnitType::enemyMelee, 4, 6);
      test::OpenHeroTurn(board);
      GameController& gc = board.gc();
      gc.tutorialController->tutorialStep = step;
      gc.activeAction = c.action;
      (gc.interactionController->*c.highlight)(true);
      const test::Cells lit = test::Highlighted(gc);
      // Without this check, a highlight that lit nothing would leave the loop below with no cell
      // to tap and the test would pass for nothing.
      ASSERT_FALSE(lit.empty());
      // The step's note waits for a tap: the highlights are still there, the taps are not.
      gc.canTap = false;
      for (const auto& [x, y] : lit) {
        board.input().TapCell(x, y);
        // Two frames after each tap give a wrongly started action time to show in the checks
        // below.
        board.engine().RunFrames(2);
      }
      EXPECT_EQ(gc.tutorialController->tutorialStep, step) << "the lesson did not move on";
      EXPECT_EQ(hero->x, 4);
      EXPECT_EQ(hero->y, 4);
      // The hero starts without the shield for dash and with it otherwise, so both sides are false
      // for dash and true for the rest.
      EXPECT_TRUE(hero->hasShield == (c.action != A::dash)) << "no throw left the hand";
      EXPECT_FALSE(gc.heroActedThisTurn);
    }
  }
}

TEST(LessonRules, FreePlayShowsTheDangerOfTheWardogsItBringsIn) {
  test::LessonPlay play;
  ASSERT_TRUE(play.PlayUntil(17)) << "stopped at step " << play.Step();
  ASSERT_TRUE(play.TapBubble());
  ASSERT_EQ(play.Step(), 18);
  play.RunSeconds(0.5);  // the tint takes 0.2 s
  int tinted = 0;
  for (int x = 0; x < GameController::gridWidth; ++x)
    for (int y = 0; y < GameController::gridHeight; ++y) {
      const Color c = play.gc().TileAt(x, y)->sprite->color;
      // Counts a cell whose red stays above 0.9 while green falls below 0.8. Plain white (1, 1, 1)
      // fails the green test and is not counted.
      if (c.g < 0.8f && c.r > 0.9f) ++tinted;
    }
  EXPECT_GT(tinted, 0) << "the cells the two wardogs threaten are tinted";
}

// The star marks of every stunned unit standing on screen.
int ShownStunStars(const GameController& gc) {
  int stars = 0;
  for (const Unit* u : gc.units) {
    // A unit missing any link of this chain is skipped, so a stunned unit whose loop has not been
    // made adds no stars.
    if (!u->isStunned || !u->stunUnit || !u->stunUnit->stunLoopPart) continue;
    const Node* mark = u->stunUnit->stunLoopPart->Find("stunStars");
    if (!mark || !mark->ActiveInHierarchy()) continue;
    for (const auto& star : mark->Children()) {
      const auto* sprite = star->GetComponent<SpriteRenderer>();
      // The whole condition is a bool, so each star adds 0 or 1. A star that is disabled, at most
      // half opaque or narrower than 32 does not count as seen.
      stars += sprite && sprite->enabled && sprite->color.a > 0.5f && sprite->size.x >= 32.0f;
    }
  }
  return stars;
}

// Plays the real lesson up to step 23, where the leap of step 22 has left the wardog stunned on
// (8, 7), then wakes and stuns it again by hand.
TEST(LessonRules, TheWardogStunnedByTheLeapWearsItsStunMarkUntilItWakes) {
  test::LessonPlay play;
  ASSERT_TRUE(play.PlayUntil(23)) << "stopped at step " << play.Step();
  const Unit* wardog = play.gc().TileAt(8, 7)->unit;
  ASSERT_TRUE(wardog && wardog->isStunned);
  EXPECT_EQ(ShownStunStars(play.gc()), 3) << "stars over its head, drawn above the units";
  const int order = wardog->stunUnit->stunLoopPart->Find("stunStars")
                        ->Children()
                        .front()
                        ->GetComponent<SpriteRenderer>()
                        ->sortingOrder;
  // A unit with no SWF is compared as order 0, so the stars must then be above 0.
  EXPECT_GT(order, wardog->SWF ? wardog->SWF->sortingOrder : 0);
  // Waking takes the mark away with the loop; the next stun brings it back on the reused loop.
  Unit* dog = play.gc().TileAt(8, 7)->unit;
  dog->stunUnit->StartCoroutine(dog->stunUnit->CoToggleStun(dog, false));
  play.RunSeconds(0.1);
  EXPECT_EQ(ShownStunStars(play.gc()), 0);
  dog->stunUnit->StartCoroutine(dog->stunUnit->CoToggleStun(dog, true));
  play.RunSeconds(0.1);
  // Exactly 3 again: stars added a second time to the reused loop would give more, and a mark left
  // hidden would give 0.
  EXPECT_EQ(ShownStunStars(play.gc()), 3);
}

// PlayUntil reaches (1, 6) only by walking there in step 4. Here the hero stands in the same
// column, three cells off, so the single bash of step 3 already ends on that cell.
TEST(LessonRules, TheStepThreeBashThatReachesTheMarkedCellAlsoEndsStepFour) {
  ManualBoard board({}, "tutorial");
  board.PlaceHero(1, 3);
  test::OpenHeroTurn(board);
  TutorialController& lesson = *board.gc().tutorialController;
  lesson.tutorialStep = 3;
  board.gc().uiController->ToggleShield();
  ASSERT_TRUE(test::TapCell(board, 1, 6));
  // The tap itself ends step 3 at once; step 4 ends only when the bash has played out, so the two
  // checks stand on either side of the wait.
  EXPECT_EQ(lesson.tutorialStep, 4);
  test::RunUntilHeroIdle(board);
  EXPECT_EQ(lesson.tutorialStep, 5);
  EXPECT_FALSE(board.gc().canTap) << "step 5 holds the taps while its note is read";
}

// Two notes are placed by hand and the hit adds a third, so the test can see that the hit's note
// clears the others along with itself.
TEST(LessonRules, AHitShowsItsNoteBesideTheStepsAndTakesThemAllAwayAfterThreeSeconds) {
  ManualBoard board({}, "tutorial");
  Unit* hero = board.PlaceHero(4, 4);
  Unit* dog = board.PlaceEnemy(Unit::UnitType::enemyMelee, 4, 5);
  TutorialController& lesson = *board.gc().tutorialController;
  lesson.tutorialStep = 8;
  lesson.StartCoroutine(lesson.CoCreateTextBubble("tutorial.step.8", {}, 0.0));
  lesson.StartCoroutine(lesson.CoCreateTextBubble("tutorial.step.7", {}, 0.0));
  hero->node()->GetComponent<Player>()->RemoveHealth(1, dog);
  board.engine().RunFrames(30);
  EXPECT_EQ(ShownBubbles(lesson), 3u);
  EXPECT_EQ(board.gc().playerHealth, 3);
  // The newest bubble is at the back of the list, so this is the one the hit brought.
  EXPECT_EQ(lesson.activeTextBubbles.back()->text->text, "tutorial.step.8.1");
  // With the 30 frames above this makes 210, or 3.5 seconds at 60 frames a second, which is past
  // the three seconds counted from the hit.
  board.engine().RunFrames(3 * 60);
  EXPECT_EQ(ShownBubbles(lesson), 0u);
  EXPECT_TRUE(lesson.activeTextBubbles.empty());
  // They leave the screen and go back to the pool.
  board.engine().RunFrames(60);
  // All three bubbles must be free again; a lower count means one was not handed back to the pool.
  EXPECT_EQ(board.engine().pool.FreeCount("TextBubble"), 3u);
}

TEST(LessonRules, TheStepEightTapFoldsIntoTheHeroTurnAlreadyWaiting) {
  ManualBoard board({}, "tutorial");
  board.PlaceHero(0, 0);
  board.PlaceEnemy(Unit::UnitType::enemyWaller, 6, 6);
  GameController& gc = board.gc();
  ASSERT_TRUE(board.StartTurns());
  TutorialController& lesson = *gc.tutorialController;
  lesson.tutorialStep = 8;
  // Set by hand so that the next tap counts as the one the note waits for, even though it lands on
  // nothing.
  lesson.canContinue = true;
  board.engine().RunFrames(1);
  // Keeps the handle of the hero's turn that is already waiting, to compare after the tap. A
  // second turn started by the tap would replace it.
  const RoutineRef waiting = gc.NextTurnCoroutine;
  board.input().Tap(kNowhere);
  EXPECT_FALSE(lesson.canContinue);
  EXPECT_EQ(gc.NextTurnCoroutine, waiting) << "no second turn alongside the waiting one";
  EXPECT_TRUE(gc.canTap);
  // The hero's action ends that turn and the enemies answer.
  LogCapture log;
  board.EndHeroTurn();
  ASSERT_TRUE(board.RunToHeroTurn());
  EXPECT_TRUE(log.Contains("Moving: "));
}

// The counterpart of the test above: StartTurns is not called, so the tap has no waiting turn to
// join and must start one.
TEST(LessonRules, WithNoTurnRunningTheStepEightTapGivesTheHeroTheFirstTurn) {
  ManualBoard board({}, "tutorial");
  board.PlaceHero(0, 0);
  board.PlaceEnemy(Unit::UnitType::enemyWaller, 6, 6);
  GameController& gc = board.gc();
  TutorialController& lesson = *gc.tutorialController;
  lesson.tutorialStep = 8;
  lesson.canContinue = true;
  gc.isPlayerTurn = true;
  board.engine().RunFrames(1);
  board.input().Tap(kNowhere);
  ASSERT_TRUE(board.RunToHeroTurn());
  EXPECT_TRUE(gc.isPlayerTurn);
  EXPECT_TRUE(gc.canTap);
}

TEST(LessonRules, AHeroTurnKeepsTheTapsTheStepHolds) {
  ManualBoard board({}, "tutorial");
  board.PlaceHero(0, 0);
  GameController& gc = board.gc();
  TutorialController& lesson = *gc.tutorialController;
  lesson.tutorialStep = 15;
  // The taps are held before the turn starts, because the test is about whether CoNextTurn opens
  // them on its own.
  lesson.AllowTaps(false);
  gc.NextTurnCoroutine = gc.StartCoroutine(gc.CoNextTurn());
  board.engine().RunFrames(60);
  EXPECT_TRUE(gc.isPlayerTurn);
  // During its own turn the hero is busy even while it has not acted, so isBusy alone does not
  // tell whether it may move; canTap does.
  EXPECT_TRUE(gc.player->isBusy());
  EXPECT_FALSE(gc.canTap) << "the note of the step is read first";
  lesson.AllowTaps(true);
  // No frame runs in between: with the hero's turn already open, AllowTaps(true) takes effect at
  // once.
  EXPECT_TRUE(gc.canTap);
}

// No turn is running here, so the taps must come back from the end of the action itself and not
// from a new hero turn.
TEST(LessonRules, BetweenTurnsTheHeroMayActAgainOnceItsActionHasPlayed) {
  ManualBoard board({}, "tutorial");
  Unit* hero = board.PlaceHero(0, 6);
  GameController& gc = board.gc();
  TutorialController& lesson = *gc.tutorialController;
  lesson.tutorialStep = 4;
  lesson.AllowTaps(true);
  gc.uiController->ToggleShield();
  ASSERT_TRUE(test::TapCell(board, 0, 3));
  EXPECT_TRUE(hero->isBusy()) << "the action runs as in a turn";
  EXPECT_FALSE(gc.canTap);
  test::RunUntilHeroIdle(board);
  EXPECT_EQ(hero->y, 3);
  EXPECT_TRUE(gc.canTap);
  EXPECT_FALSE(gc.IsRunning(gc.NextTurnCoroutine)) << "no turn is started for it";
}

}  // namespace
}  // namespace sh

namespace sh {
namespace {

// A throw that missed the wardog would strand the lesson: the hero could not get the shield back.
TEST(LessonRules, TheThrowingStepOffersOnlyTheWardogAndWhereItLands) {
  test::LessonPlay p;
  ASSERT_TRUE(p.PlayUntil(29)) << "stopped at step " << p.Step();
  // Waits for the lit cell as well as for the taps, since the set below is read only once and must
  // not be taken before the highlights are up.
  auto open = [&p] { return p.gc().canTap && p.Highlighted(2, 5); };
  ASSERT_TRUE(p.RunUntil(open));
  std::set<std::pair<int, int>> marked;
  for (int x = 0; x < GameController::gridWidth; ++x)
    for (int y = 0; y < GameController::gridHeight; ++y)
      if (p.Highlighted(x, y)) marked.insert({x, y});
  // The wardog stands on (2, 5) and is driven towards the wall at (2, 3), so it stops on (2, 4).
  // Comparing whole sets makes one extra lit cell fail the test.
  const std::set<std::pair<int, int>> wanted = {{2, 5}, {2, 4}};
  EXPECT_EQ(marked, wanted);
}

// Step 29 slams a wardog into the spikes under (2, 3): whatever the spike draw, they are there.
TEST(LessonRules, TheWallAboveTheThrowAlwaysHasItsBottomSpikes) {
  // Each seed starts a new game, so the spikes are checked over 25 different starts instead of one
  // lucky draw.
  for (uint64_t seed = 1; seed <= 25; ++seed) {
    SCOPED_TRACE(seed);
    HeadlessGame game;
    std::string error;
    ASSERT_TRUE(game.StartNew({.mode = "tutorial", .engineSeed = seed}, error)) << error;
    Tile* wall = game.gc().TileAt(2, 3);
    auto* spikes = wall->node()->GetComponent<SpikeWall>();
    ASSERT_NE(spikes, nullptr);
    EXPECT_TRUE(spikes->hasSpikesBottom);
    // The flag decides the rule and the sprite what the player sees, so both must agree.
    EXPECT_TRUE(wall->spikeSpriteBottom->enabled);
  }
}

}  // namespace
}  // namespace sh
