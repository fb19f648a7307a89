// The one input path: the window's gestures, the tests' taps and the action keys all reach the
// board through BoardInput and its hit test.
#include <gtest/gtest.h>

#include <optional>

#include "board/GameController.h"
#include "board/SettingsKeys.h"
#include "board/Tile.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/sdl/Camera.h"
#include "platform/sdl/SdlInput.h"
#include "player/ActionPreviewOverlay.h"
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
  callbacks.onTap = [&](Vec2 at, bool touch) { return b.board.input().Tap(at, touch); };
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

// A tap as the window makes it: a finger's (SDL's finger events, with the copy SDL makes as a
// mouse click) or the mouse's, at the middle of a cell.
struct Window {
  explicit Window(ShieldBoard& b) : board(b) {
    camera.Fit(720, 1280);
    InputCallbacks callbacks;
    callbacks.onTap = [&b](Vec2 at, bool touch) { return b.board.input().Tap(at, touch); };
    sdl.emplace(*b.board.engine().sceneRoot, camera, callbacks);
  }
  void Tap(int x, int y, bool finger) {
    const Vec3 at = board.board.At(x, y)->node()->WorldPosition();
    const Vec2 pixel = camera.WorldToScreen(at.x, at.y);
    for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      const bool fingerEvent = type == SDL_FINGERDOWN || type == SDL_FINGERUP;
      SDL_Event e{};
      e.type = type;
      if (fingerEvent) {
        if (!finger) continue;
        e.tfinger.fingerId = 4;
        e.tfinger.x = pixel.x / 720.0f;
        e.tfinger.y = pixel.y / 1280.0f;
      } else {
        e.button.which = finger ? SDL_TOUCH_MOUSEID : 0;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(pixel.x);
        e.button.y = static_cast<int>(pixel.y);
      }
      sdl->Handle(e);
    }
  }
  ShieldBoard& board;
  Camera camera;
  std::optional<SdlInput> sdl;
};

// Stands in for the look-ahead: every target previews as the hero ending on it.
struct PreviewSource {
  PreviewSource() {
    ActionPreviewOverlay::source = [](GameController& gc, A action, int x, int y) {
      ActionPreview p;
      p.action = action;
      p.target = {x, y};
      p.units.push_back({.unitId = gc.player->ID, .path = {{gc.player->x, gc.player->y}, {x, y}}});
      return std::optional<ActionPreview>(p);
    };
  }
  ~PreviewSource() { ActionPreviewOverlay::source = nullptr; }
};

TEST(BoardInput, ConfirmTapsShowTheFirstTapsPreviewAndActOnTheSecondTapOnThatCell) {
  struct Case {
    int setting;
    bool finger;
    bool confirms;
  } cases[] = {
      {settings::kConfirmTapsAuto, true, true}, {settings::kConfirmTapsAuto, false, false},
      {settings::kConfirmTapsOn, true, true},   {settings::kConfirmTapsOn, false, true},
      {settings::kConfirmTapsOff, true, false}, {settings::kConfirmTapsOff, false, false},
  };
  PreviewSource source;
  for (const Case& c : cases) {
    SCOPED_TRACE("setting " + std::to_string(c.setting) + (c.finger ? " finger" : " mouse"));
    ShieldBoard b;
    b.board.engine().prefs.SetInt(settings::kConfirmTaps, c.setting);
    Window window(b);
    b.board.input().PressActionKey(1);
    ASSERT_TRUE(b.board.At(0, 3)->isHighlighted);
    ASSERT_TRUE(b.board.At(0, 4)->isHighlighted);
    const ActionPreviewOverlay& overlay = *ActionPreviewOverlay::For(b.gc());

    window.Tap(0, 4, c.finger);
    if (!c.confirms) {
      EXPECT_TRUE(b.gc().heroActedThisTurn) << "the first tap acts";
      test::RunUntilHeroIdle(b.board);
      EXPECT_EQ(b.hero->y, 4);
      continue;
    }
    EXPECT_FALSE(b.gc().heroActedThisTurn) << "the first tap only shows the preview";
    ASSERT_TRUE(overlay.Shown());
    EXPECT_EQ(overlay.Shown()->target, (PreviewCell{0, 4}));
    // A tap on another target moves the preview there; it does not act either.
    window.Tap(0, 3, c.finger);
    EXPECT_FALSE(b.gc().heroActedThisTurn);
    ASSERT_TRUE(overlay.Shown());
    EXPECT_EQ(overlay.Shown()->target, (PreviewCell{0, 3}));
    b.board.engine().RunFrames(5);
    window.Tap(0, 3, c.finger);
    EXPECT_TRUE(b.gc().heroActedThisTurn) << "the second tap on the previewed cell acts";
    test::RunUntilHeroIdle(b.board);
    EXPECT_EQ(b.hero->y, 3);
    EXPECT_EQ(window.sdl->TapCount(), 3u);
  }
}

TEST(BoardInput, AFirstTapIsForgottenByAnyOtherTapAndByLeavingTheAction) {
  PreviewSource source;
  ShieldBoard b;
  b.board.engine().prefs.SetInt(settings::kConfirmTaps, settings::kConfirmTapsOn);
  Window window(b);
  b.board.input().PressActionKey(1);
  window.Tap(0, 4, true);
  // Choosing another action and coming back forgets the first tap, as its preview went.
  b.board.input().PressActionKey(5);
  b.board.engine().RunFrames(1);
  b.board.input().PressActionKey(1);
  b.board.engine().RunFrames(1);
  ASSERT_TRUE(b.board.At(0, 4)->isHighlighted);
  window.Tap(0, 4, true);
  EXPECT_FALSE(b.gc().heroActedThisTurn) << "a first tap again";
  // So does a tap on a cell that is no target, or on nothing.
  window.Tap(5, 0, true);
  window.Tap(0, 4, true);
  EXPECT_FALSE(b.gc().heroActedThisTurn);
  b.board.input().Tap({-100000.0f, 100000.0f}, true);
  window.Tap(0, 4, true);
  EXPECT_FALSE(b.gc().heroActedThisTurn);
  window.Tap(0, 4, true);
  EXPECT_TRUE(b.gc().heroActedThisTurn);
}

}  // namespace
}  // namespace sh
