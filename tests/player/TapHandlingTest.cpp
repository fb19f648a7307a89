/*
 * Taps and button presses are sent into a small hand-built board, and the tests check what they
 * start, what is refused and which state is left behind. The usual path is to place a hero, open
 * the hero's turn, choose an action so that its cells light up, then tap one of them. Moves play
 * out over engine frames, so what a tap changes at once, such as the chosen action and the
 * highlights, is checked before running on, and positions after the hero is idle. The lesson tests
 * set the step by hand instead of playing up to it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "player/HeroTurn.h"
#include "player/TooltipController.h"
#include "player/TutorialController.h"

namespace sh {
namespace {

using test::Cells;
using test::Highlighted;
using test::ManualBoard;
using test::Press;
using test::TapCell;
using A = GameController::ActiveAction;
using UT = Unit::UnitType;

UIController& Bar(ManualBoard& board) { return *board.gc().uiController; }

// Each case starts from the same accepted position, with the leap chosen and (4, 6) highlighted,
// so the one thing setUp changes is what gets the tap refused.
TEST(TapHandling, TapsThatMustNotStartTheLeap) {
  struct Case {
    const char* name;
    std::function<Node*(ManualBoard&)> setUp;  // returns what the finger hits
  };
  const Case cases[] = {
      {"a cell that is not highlighted", [](ManualBoard& b) { return b.At(0, 0)->node(); }},
      {"the board paused",
       [](ManualBoard& b) {
         b.gc().isPause = true;
         return b.At(4, 6)->node();
       }},
      {"taps closed between turns",
       [](ManualBoard& b) {
         b.gc().canTap = false;
         return b.At(4, 6)->node();
       }},
      {"the tap information open",
       [](ManualBoard& b) {
         TooltipController::SetTapInfoOpen(true, &b.gc());
         return b.At(4, 6)->node();
       }},
      {"no action chosen",
       [](ManualBoard& b) {
         b.gc().activeAction = A::idle;
         return b.At(4, 6)->node();
       }},
      {"something that is not a cell", [](ManualBoard& b) { return b.gc().unitAnchor; }},
  };
  for (const Case& c : cases) {
    ManualBoard board;
    Unit* hero = board.PlaceHero(4, 4);
    test::OpenHeroTurn(board);
    Bar(board).ToggleLeap();
    ASSERT_TRUE(board.At(4, 6)->isHighlighted);
    Node* hit = c.setUp(board);
    EXPECT_FALSE(board.gc().interactionController->OnTap(hit)) << c.name;
    // A leap takes time to play, so a tap wrongly taken would show in the position or the sound
    // only after some frames.
    board.engine().RunFrames(60);
    // The open state is set through the class and not through a board, so it is put back before
    // the next case builds its own.
    TooltipController::SetTapInfoOpen(false, nullptr);
    EXPECT_EQ(hero->x, 4) << c.name;
    EXPECT_EQ(hero->y, 4) << c.name;
    // A refused tap must not use up the turn: the hero stays busy until an action is carried out.
    EXPECT_TRUE(hero->isBusy()) << c.name << ": the turn goes on";
    EXPECT_EQ(test::Audio(board).PlayCount("jumpSwoosh"), 0u) << c.name;
  }
}

// StartTurns runs the real turn order here, where the other tests open a single hero turn. The
// waller stands far off at (9, 9), so there is an enemy turn to pass through.
TEST(TapHandling, AnActionEndsTheHerosTurnAndTheNextOneComesRound) {
  ManualBoard board;
  Unit* hero = board.PlaceHero(4, 4);
  board.PlaceEnemy(UT::enemyWaller, 9, 9);
  ASSERT_TRUE(board.StartTurns());
  ASSERT_TRUE(Press(board, Bar(board).leapButton));
  ASSERT_TRUE(TapCell(board, 6, 4));
  auto enemies = [&board] { return !board.gc().isPlayerTurn; };
  ASSERT_TRUE(board.engine().RunUntil(enemies, 600));
  EXPECT_FALSE(board.gc().canTap);
  EXPECT_FALSE(TapCell(board, 6, 6)) << "no cell answers during the enemies' turn";
  ASSERT_TRUE(board.RunToHeroTurn());
  EXPECT_EQ(hero->x, 6);
  EXPECT_EQ(hero->y, 4);
  EXPECT_EQ(board.gc().activeAction, A::idle);
}

TEST(TapHandling, ButtonsAnswerThroughTheSameEntryUnlessDisabled) {
  ManualBoard board;
  board.PlaceHero(4, 4);
  test::OpenHeroTurn(board);
  EXPECT_TRUE(Press(board, Bar(board).shieldButton));
  EXPECT_EQ(board.gc().activeAction, A::shield);
  EXPECT_FALSE(Highlighted(board.gc()).empty());
  board.gc().SetButtonsEnabled(false);
  // The action still being shield afterwards shows that the refused press neither switched to the
  // hook nor cleared the earlier choice.
  EXPECT_FALSE(Press(board, Bar(board).hookButton));
  EXPECT_EQ(board.gc().activeAction, A::shield);
}

TEST(TapHandling, ASecondTapDuringALeapDoesNothing) {
  ManualBoard board;
  Unit* hero = board.PlaceHero(4, 4);
  test::OpenHeroTurn(board);
  Bar(board).ToggleLeap();
  ASSERT_TRUE(TapCell(board, 4, 6));
  // Five frames put the next inputs in the middle of the leap, after the take-off and before the
  // landing.
  board.engine().RunFrames(5);
  Press(board, Bar(board).hookButton);
  EXPECT_EQ(board.gc().activeAction, A::leap) << "the hook button is refused mid-leap";
  EXPECT_TRUE(Highlighted(board.gc()).empty());
  EXPECT_FALSE(TapCell(board, 6, 4));
  ASSERT_TRUE(test::RunUntilHeroIdle(board));
  EXPECT_EQ(hero->x, 4);
  EXPECT_EQ(hero->y, 6);
  // One move event means the second tap was not kept back and carried out after the landing
  // either.
  EXPECT_EQ(test::EventsOf(board.gc(), BoardEvent::Kind::move).size(), 1u);
}

TEST(TapHandling, ASecondTapWhileTheHookFliesDoesNothing) {
  ManualBoard board;
  board.PlaceHero(1, 5);
  board.PlaceEnemy(UT::enemyMelee, 5, 5);
  test::OpenHeroTurn(board);
  Bar(board).ToggleHook();
  ASSERT_TRUE(TapCell(board, 5, 5));
  board.engine().RunFrames(5);
  // Unlike the leap, the hook has already set the bar back to idle while it flies. The toggle is
  // called directly, so the refusal has to come from the toggle itself and not from a disabled
  // button.
  Bar(board).ToggleShield();
  EXPECT_EQ(board.gc().activeAction, A::idle);
  EXPECT_TRUE(Highlighted(board.gc()).empty());
  EXPECT_FALSE(TapCell(board, 5, 5));
  EXPECT_EQ(test::Audio(board).PlayCount("hookThrow"), 1u);
  test::RunUntilHeroIdle(board);
}

// Row 5: the hero, a free cell, a wardog, then open floor to the board's edge.
const std::vector<std::string> kOpenRow{"", "", "", "", "", ".........."};

TEST(TapHandling, BashPowerComesFromTheLandingCellTheDistanceOr99) {
  // heroX and enemyX are the columns expected once the bash is over; everything happens on row 5.
  struct Case {
    const char* name;
    int tapX;
    int heroX;
    int enemyX;
  };
  // The hero starts at 1 and the wardog at 3. A tap on 2 moves the hero one cell and leaves the
  // wardog alone. A tap on 5 takes the hero to 3 and pushes the wardog two cells, to 5. A tap on 3
  // also brings the hero to 3, but the wardog slides on to 9, the last cell of the row.
  const Case cases[] = {
      {"empty cell: its distance", 2, 2, 3},
      {"landing cell: lands the wardog there", 5, 3, 5},
      {"the wardog itself: 99 slides it to the edge", 3, 3, 9},
  };
  for (const Case& c : cases) {
    ManualBoard board(kOpenRow);
    Unit* hero = board.PlaceHero(1, 5);
    Unit* dog = board.PlaceEnemy(UT::enemyMelee, 3, 5);
    test::OpenHeroTurn(board);
    Bar(board).ToggleShield();
    ASSERT_TRUE(TapCell(board, c.tapX, 5)) << c.name;
    EXPECT_EQ(board.gc().activeAction, A::idle) << c.name << ": the bar is reset at once";
    EXPECT_TRUE(Highlighted(board.gc()).empty()) << c.name;
    ASSERT_TRUE(test::RunUntilHeroIdle(board)) << c.name;
    EXPECT_EQ(hero->x, c.heroX) << c.name;
    EXPECT_EQ(dog->x, c.enemyX) << c.name;
    EXPECT_EQ(hero->node()->localScale.x, 1.0f) << c.name << ": faces right";
  }
}

TEST(TapHandling, DashResetsTheBarAndRunsIntoEnemiesWithoutPushing) {
  ManualBoard board(kOpenRow);
  Unit* hero = board.PlaceHero(0, 5);
  hero->hasShield = false;
  // The shield lies on row 0, away from the dash line, so the hero cannot pick it up on the way
  // and is still dashing at the end.
  board.PlacePiece(UT::shield, 9, 0);
  Unit* dog = board.PlaceEnemy(UT::enemyMelee, 3, 5);
  test::OpenHeroTurn(board);
  UIController& ui = Bar(board);
  ui.ToggleDashButton(true);
  ui.ToggleDash();
  ASSERT_EQ(board.gc().activeAction, A::dash);
  ASSERT_TRUE(board.At(5, 5)->isHighlighted) << "the dash line runs past the wardog";
  ASSERT_TRUE(TapCell(board, 5, 5));
  EXPECT_EQ(board.gc().activeAction, A::idle);
  EXPECT_EQ(ui.dashButton->localPosition.x, UIController::kButtonXs[0]);
  EXPECT_EQ(ui.dashButtonSprite->spriteName, "buttonGameUp") << "no button stays pressed";
  ASSERT_TRUE(test::RunUntilHeroIdle(board));
  // The tap was on 5, but the wardog at 3 stops the hero at 2 and keeps its own cell.
  EXPECT_EQ(hero->x, 2);
  EXPECT_EQ(dog->x, 3);
  EXPECT_TRUE(hero->isDashing) << "until the shield is back";
}

TEST(TapHandling, DashIsNotOfferedWithTheShieldInHand) {
  ManualBoard board;
  board.PlaceHero(0, 5);
  test::OpenHeroTurn(board);
  Bar(board).ToggleDash();
  EXPECT_EQ(board.gc().activeAction, A::idle);
  EXPECT_TRUE(Highlighted(board.gc()).empty());
}

TEST(TapHandling, LessonLeapStepsAcceptOnlyTheirTap) {
  ManualBoard board({}, "tutorial");
  Unit* hero = board.PlaceHero(8, 4);
  GameController& gc = board.gc();
  TutorialController& lesson = *gc.tutorialController;
  test::OpenHeroTurn(board);
  // The leap is chosen at step 22 and the lesson then set back to 21; the highlighted cells stay
  // lit, so the refusals below are the lesson's doing.
  lesson.tutorialStep = 22;
  Bar(board).ToggleLeap();
  ASSERT_TRUE(board.At(6, 4)->isHighlighted);

  // Step 21: the tap only opens taps again.
  lesson.tutorialStep = 21;
  gc.canTap = false;
  // (8, 6) is the very cell step 22 accepts, yet one step earlier it moves nobody.
  EXPECT_FALSE(TapCell(board, 8, 6));
  EXPECT_TRUE(gc.canTap);
  EXPECT_EQ(hero->y, 4);

  // Step 22: any leap cell but (8, 6) is refused.
  lesson.tutorialStep = 22;
  gc.canTap = false;
  // (6, 4) is highlighted and would be a legal leap outside the lesson. Taps open again after the
  // refusal, so the right cell can be tapped straight away.
  EXPECT_FALSE(TapCell(board, 6, 4));
  EXPECT_TRUE(gc.canTap);
  EXPECT_EQ(lesson.tutorialStep, 22);
  EXPECT_TRUE(TapCell(board, 8, 6));
  // The step advances with the tap itself, before the hero has landed.
  EXPECT_EQ(lesson.tutorialStep, 23);
  ASSERT_TRUE(test::RunUntilHeroIdle(board));
  EXPECT_EQ(hero->x, 8);
  EXPECT_EQ(hero->y, 6);
}

TEST(TapHandling, LessonBashAtStepThreeMovesTheLessonOn) {
  ManualBoard board({}, "tutorial");
  board.PlaceHero(1, 1);
  test::OpenHeroTurn(board);
  board.gc().tutorialController->tutorialStep = 3;
  Bar(board).ToggleShield();
  ASSERT_TRUE(TapCell(board, 1, 4));
  EXPECT_EQ(board.gc().tutorialController->tutorialStep, 4);
  // Lets the bash play out before the board is destroyed; its outcome is not checked here.
  test::RunUntilHeroIdle(board);
}

}  // namespace
}  // namespace sh
