// Tap information: a tap on an enemy shows what it does, under the board's
// conditions, and the next press of the finger takes it away.
#include <gtest/gtest.h>

#include <functional>

#include "player/HeroTurn.h"
#include "player/TextBubble.h"
#include "player/TooltipController.h"
#include "player/TutorialController.h"

namespace sh {
namespace {

using test::ManualBoard;
using UT = Unit::UnitType;

// Bubbles on their way out are still in the list, so they are skipped. An empty result therefore
// means that nothing is staying on screen, even while a bubble is still leaving.
std::vector<std::string> Shown(GameController& gc) {
  std::vector<std::string> texts;
  for (TextBubble* b : gc.tutorialController->activeTextBubbles)
    if (!b->IsLeaving()) texts.push_back(b->text->text);
  return texts;
}

// A hero at (0, 0) and a wardog at (0, 3) on the same line, with the hero's turn open. The wardog
// is near enough for its cell to become a shield target, which one of the cases needs.
struct InfoBoard {
  explicit InfoBoard(std::string mode = "normal") : board({}, std::move(mode)) {
    board.PlaceHero(0, 0);
    dog = board.PlaceEnemy(UT::enemyMelee, 0, 3);
    test::OpenHeroTurn(board);
  }
  // The body runs before the board member is destroyed, so the information is closed while its
  // board still exists, even when a test ends early on a failed assertion.
  ~InfoBoard() { TooltipController::SetTapInfoOpen(false, nullptr); }
  void TapDog() { board.input().TapNode(*dog->node()); }
  void Finger(bool down) {
    board.engine().pointerDown = down;
    board.engine().RunFrames(2);
  }
  ManualBoard board;
  Unit* dog = nullptr;
};

TEST(Tooltip, ATapOnAnEnemyShowsWhatItDoesUntilTheNextPress) {
  InfoBoard b;
  GameController& gc = b.board.gc();
  b.TapDog();
  EXPECT_TRUE(TooltipController::IsTapInfoOpen());
  EXPECT_FALSE(gc.canTap);
  b.board.engine().RunFrames(30);
  // The text is compared by its key, built around the name InfoName gives for enemyMelee.
  EXPECT_EQ(Shown(gc), std::vector<std::string>{"help.wardog.desc"});

  // Taps while it is open reach nothing, not even a highlighted cell.
  gc.canTap = true;
  // Taps are opened just around this call so that the shield can be chosen, then closed again as
  // the open information had left them.
  gc.uiController->ToggleShield();
  gc.canTap = false;
  ASSERT_TRUE(gc.TileAt(0, 1)->isHighlighted);
  EXPECT_FALSE(test::TapCell(b.board, 0, 1));
  EXPECT_EQ(gc.player->y, 0);

  b.Finger(true);
  EXPECT_TRUE(Shown(gc).empty()) << "the next press takes it away";
  // The text goes on the press but the open state lasts until the release, so the press that
  // dismisses it cannot also act on the board.
  EXPECT_TRUE(TooltipController::IsTapInfoOpen()) << "until the finger is lifted";
  b.Finger(false);
  EXPECT_FALSE(TooltipController::IsTapInfoOpen());
  EXPECT_TRUE(gc.canTap);
}

TEST(Tooltip, OpensOnlyWhenTheBoardAllowsIt) {
  struct Case {
    const char* name;
    std::function<void(InfoBoard&)> set;
  } cases[] = {
      {"taps blocked", [](InfoBoard& b) { b.board.gc().canTap = false; }},
      {"enemy turn", [](InfoBoard& b) { b.board.gc().isPlayerTurn = false; }},
      {"game over", [](InfoBoard& b) { b.board.gc().gameEnd = true; }},
      {"paused", [](InfoBoard& b) { b.board.gc().isPause = true; }},
      {"its cell is a target",
       [](InfoBoard& b) {
         // With the shield chosen, the wardog's cell is where a bash can go, so a tap there
         // belongs to the action and not to the information.
         b.board.gc().uiController->ToggleShield();
         ASSERT_TRUE(b.board.gc().GetTile(b.dog)->isHighlighted);
       }},
      {"already open",
       [](InfoBoard& b) { TooltipController::SetTapInfoOpen(true, &b.board.gc()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InfoBoard b;
    c.set(b);
    // The last case starts with the information open, so the state is compared with what it was
    // before the tap and not with false.
    const bool wasOpen = TooltipController::IsTapInfoOpen();
    b.TapDog();
    // The same 30 frames are enough for the text to appear in the test above, so its absence here
    // means it was not opened.
    b.board.engine().RunFrames(30);
    EXPECT_TRUE(Shown(b.board.gc()).empty());
    EXPECT_EQ(TooltipController::IsTapInfoOpen(), wasOpen);
  }
}

TEST(Tooltip, TheLessonHasNone) {
  InfoBoard b("tutorial");
  b.TapDog();
  b.board.engine().RunFrames(30);
  EXPECT_FALSE(TooltipController::IsTapInfoOpen());
  EXPECT_TRUE(Shown(b.board.gc()).empty());
  EXPECT_TRUE(b.board.gc().canTap);
}

TEST(Tooltip, EveryEnemyKindHasItsTextAndOtherUnitsNone) {
  const std::pair<UT, const char*> named[] = {
      {UT::enemyMelee, "wardog"},         {UT::enemyArcher, "centaur"},
      {UT::enemyRam, "minotaur"},         {UT::enemyBomb, "gator"},
      {UT::enemyFlying, "medusa"},        {UT::enemyHook, "satyr"},
      {UT::enemyBlocker, "cyclops"},      {UT::enemyMimic, "mimic"},
      {UT::enemyLeaper, "leaper"},        {UT::enemyWaller, "waller"},
      {UT::enemyObstructor, "obstructor"}};
  for (const auto& [type, name] : named) EXPECT_EQ(TooltipController::InfoName(type), name);
  for (UT other : {UT::player, UT::shield, UT::bomb, UT::barell})
    EXPECT_FALSE(TooltipController::InfoName(other).has_value());
}

TEST(Tooltip, ABoardThatClosesWithItsInformationOpenLeavesNoneBehind) {
  {
    // A plain ManualBoard is used because InfoBoard's destructor closes the information itself,
    // which would hide whether the closing board does so.
    ManualBoard board;
    board.PlaceHero(0, 0);
    Unit* dog = board.PlaceEnemy(UT::enemyMelee, 0, 3);
    test::OpenHeroTurn(board);
    board.input().TapNode(*dog->node());
    EXPECT_TRUE(TooltipController::IsTapInfoOpen());
  }
  InfoBoard next;
  EXPECT_FALSE(TooltipController::IsTapInfoOpen());
  // The new board must also be able to open its own information, not just start with it closed.
  next.TapDog();
  EXPECT_TRUE(TooltipController::IsTapInfoOpen());
}

}  // namespace
}  // namespace sh
