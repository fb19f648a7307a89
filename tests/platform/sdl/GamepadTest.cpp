// A game controller plays as the keyboard does: through SDL's virtual joystick, hot-plugged,
// it chooses the leap, moves the cell cursor, taps with A, and pauses and resumes with Start.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "board/GameController.h"
#include "board/Tile.h"
#include "platform/sdl/Camera.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlSession.h"
#include "player/CellCursor.h"
#include "player/UIController.h"
#include "services/PauseMenuController.h"
#include "world/BoardInput.h"
#include "world/HeadlessGame.h"

namespace sh {
namespace {

// A controller plugged in for the test's length.
class VirtualPad {
 public:
  // Declares as many axes and buttons as SDL's controller has, so its controller constants can
  // serve directly as joystick numbers. A failed attach gives a negative index and leaves the
  // joystick null, which Ok reports.
  VirtualPad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    index_ = SDL_JoystickAttachVirtualEx(&desc);
    if (index_ >= 0) joystick_ = SDL_JoystickOpen(index_);
  }
  ~VirtualPad() { Unplug(); }
  bool Ok() const { return joystick_ != nullptr; }
  // Closes the handle before detaching the device and clears both fields, so the destructor can
  // call it again after a test has unplugged the pad itself.
  void Unplug() {
    if (joystick_) SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
    index_ = -1;
  }
  // Only stores the new state; it becomes an event when SDL next updates its joysticks, which
  // happens in Pump through SDL_PollEvent.
  void Button(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
  }
  void Axis(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_JoystickSetVirtualAxis(joystick_, axis, value);
  }

 private:
  int index_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

// Joins a headless game to the window's input class, so that a press travels from the virtual pad
// through SDL's queue and SdlInput to the callbacks, and from there to the board.
class GamepadTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session.Ok()) << session.Error();
    // Without the controller subsystem SDL would send no controller events and the presses would
    // go unnoticed.
    ASSERT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    std::string error;
    ASSERT_TRUE(game.StartNew({.mode = "normal", .engineSeed = 7}, error)) << error;
    camera.Fit(720, 1280);
    GameScene scene = game.scene();
    Node* root = game.engine().sceneRoot.get();
    // Wired as the window wires them.
    callbacks.onActionKey = [scene, root](int key) {
      BoardInput(*root, scene).PressActionKey(key);
    };
    // Rows count downwards, so up is y - 1. Enter acts on the cell the cursor is already on.
    callbacks.onNavigate = [this](NavKey key) {
      CellCursor* cursor = CellCursor::For(game.gc());
      if (key == NavKey::enter) cursor->Enter();
      if (key == NavKey::left) cursor->Move(-1, 0);
      if (key == NavKey::right) cursor->Move(1, 0);
      if (key == NavKey::up) cursor->Move(0, -1);
      if (key == NavKey::down) cursor->Move(0, 1);
    };
    // One button does both: it resumes if the pause menu is showing and otherwise presses the
    // game's own button.
    callbacks.onPause = [this] {
      if (PauseMenuController* pause = PauseMenuController::Shown(game.gc()))
        pause->Resume();
      else
        BoardInput::PressButton(game.gc().uiController->restartButton);
    };
    // Only counted, so the back key changes nothing in the game during the test.
    callbacks.onBack = [this] { ++backs; };
    // Made last, once the camera is fitted and the callbacks are filled in.
    input = std::make_unique<SdlInput>(*root, camera, callbacks);
  }
  // What SDL has queued goes to the window's input, as its loop hands it on.
  void Pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) input->Handle(event);
  }
  // Pumps between press and release because the virtual pad holds only its current state: set down
  // and up without an update between, the press would never become an event.
  void Click(VirtualPad& pad, SDL_GameControllerButton button) {
    pad.Button(button, true);
    Pump();
    pad.Button(button, false);
    Pump();
  }

  // Declared first so that SDL is shut down last, after the input and the game.
  SdlSession session{true};
  HeadlessGame game;
  Camera camera;
  InputCallbacks callbacks;
  std::unique_ptr<SdlInput> input;
  int backs = 0;
};

TEST_F(GamepadTest, PlaysATurnAndPausesThroughTheWindowsInput) {
  VirtualPad pad;
  ASSERT_TRUE(pad.Ok()) << SDL_GetError();
  // Delivers the event for the newly attached pad; until then the input does not know of it.
  Pump();
  ASSERT_EQ(input->gamepad().Connected(), 1u) << "plugged in while the game runs";
  GameController& gc = game.gc();
  ASSERT_TRUE(game.RunToHeroTurn());

  Click(pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
  ASSERT_EQ(gc.activeAction, GameController::ActiveAction::leap) << "the right shoulder is key 5";
  const Tile* target = nullptr;
  // Takes the first highlighted cell of the 10x10 board, column by column, so the test does not
  // depend on where the hero stands.
  for (int x = 0; x < 10 && !target; ++x)
    for (int y = 0; y < 10 && !target; ++y)
      if (gc.TileAt(x, y)->isHighlighted) target = gc.TileAt(x, y);
  ASSERT_NE(target, nullptr);
  CellCursor* cursor = CellCursor::For(gc);
  Click(pad, SDL_CONTROLLER_BUTTON_DPAD_UP);  // the first press shows it on the hero
  ASSERT_TRUE(cursor->shown);
  // Crossing the board takes at most 9 steps, so the guard of 10 is enough. A cursor that does not
  // move ends the loop, and the asserts below report it.
  for (int guard = 0; cursor->x != target->x && guard < 10; ++guard)
    Click(pad, cursor->x < target->x ? SDL_CONTROLLER_BUTTON_DPAD_RIGHT
                                     : SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  for (int guard = 0; cursor->y != target->y && guard < 10; ++guard)
    Click(pad,
          cursor->y < target->y ? SDL_CONTROLLER_BUTTON_DPAD_DOWN : SDL_CONTROLLER_BUTTON_DPAD_UP);
  ASSERT_EQ(cursor->x, target->x);
  ASSERT_EQ(cursor->y, target->y);
  Click(pad, SDL_CONTROLLER_BUTTON_A);
  // Lets the leap play out until the hero may act again, before his position is compared.
  ASSERT_TRUE(game.RunToHeroTurn());
  EXPECT_EQ(gc.player->x, target->x) << "A tapped the cell under the cursor: the hero leapt";
  EXPECT_EQ(gc.player->y, target->y);

  // The stick steps once per lean.
  const int x = cursor->x;
  // Leans towards the farther side, so that both steps stay on the board: from 4 the cursor goes
  // to 6, from 5 to 3.
  const int dir = x < 5 ? 1 : -1;
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(dir * 30000));
  Pump();
  // A slightly different value, because SDL sends no event for an unchanged axis. The stick is
  // still leaning the same way, so the cursor must not step again.
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(dir * 32000));
  Pump();
  EXPECT_EQ(cursor->x, x + dir);
  // Back to the centre ends the lean, so the next push counts as a new one.
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  Pump();
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(dir * 30000));
  Pump();
  EXPECT_EQ(cursor->x, x + 2 * dir);

  Click(pad, SDL_CONTROLLER_BUTTON_START);
  game.engine().RunFrames(90);
  ASSERT_NE(PauseMenuController::Shown(gc), nullptr) << "Start pauses";
  EXPECT_TRUE(gc.isPause);
  // Pressed while paused: the counter goes up and the game stays paused, which leaves the second
  // Start to resume it.
  Click(pad, SDL_CONTROLLER_BUTTON_B);
  EXPECT_EQ(backs, 1) << "B is the back key";
  Click(pad, SDL_CONTROLLER_BUTTON_START);
  game.engine().RunFrames(90);
  EXPECT_FALSE(gc.isPause) << "and resumes";

  pad.Unplug();
  Pump();
  EXPECT_EQ(input->gamepad().Connected(), 0u) << "unplugged while the game runs";
}

}  // namespace
}  // namespace sh
