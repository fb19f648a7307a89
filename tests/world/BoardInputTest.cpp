// The one input path: the window's gestures, the tests' taps and the action keys all reach the
// board through BoardInput and its hit test.
#include <gtest/gtest.h>

#include "board/GameController.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/sdl/Camera.h"
#include "platform/sdl/SdlInput.h"
#include "player/HeroTurn.h"
#include "player/UIController.h"
#include "support/ManualBoard.h"
#include "world/BoardInput.h"

namespace sh {
namespace {

using test::ManualBoard;
using A = GameController::ActiveAction;

// A hero in the left column, its turn open: the shield's bash reaches (0, 3).
struct ShieldBoard {
  ShieldBoard() {
    hero = board.PlaceHero(0, 6);
    test::OpenHeroTurn(board);
  }
  GameController& gc() { return board.gc(); }
  ManualBoard board;
  Unit* hero = nullptr;
};

TEST(BoardInput, ClicksInTheWindowPressTheButtonAndTapTheCellAsTheTestsDo) {
  ShieldBoard b;
  Camera camera;
  camera.Fit(720, 1280);
  // Wired as the game's window wires it.
  InputCallbacks callbacks;
  callbacks.onTap = [&](Vec2 at) { return b.board.input().Tap(at); };
  SdlInput window(*b.board.engine().sceneRoot, camera, callbacks);
  auto click = [&](const Node& node) {
    const Vec3 at = node.WorldPosition();
    const Vec2 pixel = camera.WorldToScreen(at.x, at.y);
    window.Press(-2, pixel.x, pixel.y);
    window.Release(-2, pixel.x, pixel.y);
  };

  click(*b.gc().uiController->shieldButton);
  EXPECT_EQ(b.gc().activeAction, A::shield);
  click(*b.board.At(0, 3)->node());
  EXPECT_TRUE(b.hero->isBusy());
  test::RunUntilHeroIdle(b.board);
  EXPECT_EQ(b.hero->y, 3);
  EXPECT_EQ(window.TapCount(), 2u);
}

TEST(BoardInput, ACellUnderAPanelIsNotTapped) {
  ShieldBoard b;
  b.board.input().PressActionKey(1);
  ASSERT_TRUE(b.board.At(0, 3)->isHighlighted);
  // Anything drawn over the board with a collider of its own takes the tap, as on screen.
  Node* panel = b.board.engine().sceneRoot->CreateChild("panel");
  panel->SetWorldPosition(b.board.At(0, 3)->node()->WorldPosition());
  panel->AddComponent<SpriteRenderer>()->sortingOrder = 10000;
  auto* cover = panel->AddComponent<TapCollider>();
  cover->enabled = true;
  cover->size = {600.0f, 600.0f};

  EXPECT_FALSE(b.board.input().TapCell(0, 3));
  b.board.engine().RunFrames(10);
  EXPECT_EQ(b.hero->y, 6);
  panel->SetActive(false);
  EXPECT_TRUE(b.board.input().TapCell(0, 3));
  EXPECT_FALSE(b.board.input().TapCell(10, 3)) << "off the board";
}

TEST(BoardInput, ActionKeysPressTheButtonsAFingerCouldPress) {
  struct Case {
    int key;
    bool shield;
    A chosen;
  } cases[] = {
      {1, true, A::shield}, {1, false, A::dash}, {2, true, A::hook}, {3, true, A::throwShield},
      {4, true, A::idle},   {4, false, A::dash}, {5, true, A::leap}, {6, true, A::idle},
  };
  for (const Case& c : cases) {
    for (const char* refusal : {"", "disabled", "hidden"}) {
      SCOPED_TRACE("key " + std::to_string(c.key) + (c.shield ? " with" : " without") +
                   " the shield " + refusal);
      ShieldBoard b;
      UIController& ui = *b.gc().uiController;
      if (!c.shield) {
        b.hero->hasShield = false;
        ui.ToggleDashButton(true);
      }
      const std::string why = refusal;
      // The exit flow disables the bar's buttons; the lesson hides them.
      if (why == "disabled") b.gc().SetButtonsEnabled(false);
      if (why == "hidden")
        for (Node* button :
             {ui.shieldButton, ui.hookButton, ui.throwButton, ui.dashButton, ui.leapButton})
          button->SetActive(false);
      b.board.input().PressActionKey(c.key);
      EXPECT_EQ(b.gc().activeAction, why.empty() ? c.chosen : A::idle);
    }
  }
}

}  // namespace
}  // namespace sh
