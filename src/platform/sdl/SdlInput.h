#pragma once
// Mouse, touch and keyboard to game input. A tap (press and release close
// together, one pointer at a time) goes to the tap callback as the release point in board units,
// told whether a finger or the mouse made it; the game's input finds what is under it.
// Keys 1-5 choose actions, Escape (on release) is the back key, F11 fullscreen; a game
// controller does the same (GamepadInput). While a text
// field has the focus, typing, editing keys and Ctrl+V go to it instead. The wheel, a drag and
// the up and down keys scroll the topmost scroll area.
// A press on a collider that drags (a slider) drags it until release; the wheel goes to
// the collider under the pointer that takes it before any scroll area.

#include <SDL.h>

#include <functional>
#include <memory>

#include "platform/engine/Node.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/sdl/Camera.h"
#include "platform/sdl/GamepadInput.h"

namespace sh {

// Keys that move a cursor or scroll: arrows, page up and down, Enter.
enum class NavKey { up, down, left, right, pageUp, pageDown, enter };

struct InputCallbacks {
  // A point in board units and whether a finger made the tap; true when it did something.
  std::function<bool(Vec2, bool touch)> onTap;
  std::function<void(int)> onActionKey;  // 1 to 5
  std::function<void()> onBack;
  std::function<void()> onPause;  // a gamepad's Start
  std::function<void(NavKey)> onNavigate;
  std::function<void()> onToggleFullscreen;
  std::function<void()> onQuit;
  std::function<void(Vec2)> onHover;  // the mouse moved with no button held, in board units
  std::function<void()> onHint;       // H
};

class SdlInput {
 public:
  SdlInput(Node& root, const Camera& camera, InputCallbacks callbacks);

  // Window coordinates to render pixels (they differ on high-density screens).
  void SetPixelRatio(float x, float y);
  void Handle(const SDL_Event& event);
  const GamepadInput& gamepad() const { return gamepad_; }
  // SDL's text input follows the focused text field: on while one has the focus.
  void SyncTextInput();

  // The pointer (mouse button or finger) is held down.
  bool PointerDown() const { return pointer_ != kNoPointer; }
  // Presses and releases in render pixels; `id` tells fingers and the mouse apart.
  void Press(int64_t id, float x, float y);
  void Release(int64_t id, float x, float y);
  void Move(int64_t id, float x, float y);
  // Mouse wheel notches at a render pixel; true when a scroll area took them.
  bool Wheel(float x, float y, float notches);
  bool Dragging() const { return drag_ != nullptr; }
  // Delivers a tap at a render pixel now; true when it did something.
  bool Tap(float x, float y, bool touch = false);
  size_t TapCount() const { return taps_; }

 private:
  // Typing and editing keys go to the focused text field; true when it took the event.
  bool EditText(const SDL_Event& event);
  // Arrows, page keys and Enter to the navigation callback.
  void Navigate(SDL_Keycode key);
  // A held pointer moving scrolls the topmost scroll area.
  void Drag(int64_t id, float y);

  // One row of a score table per wheel notch or arrow key.
  static constexpr float kWheelStep = 180.0f;

  static constexpr int64_t kNoPointer = -1;
  static constexpr int64_t kMouse = -2;

  Node& root_;
  const Camera& camera_;
  InputCallbacks callbacks_;
  GamepadInput gamepad_{callbacks_};
  float ratioX_ = 1.0f;
  float ratioY_ = 1.0f;
  int64_t pointer_ = kNoPointer;
  float pressX_ = 0.0f;
  float pressY_ = 0.0f;
  float lastY_ = 0.0f;
  size_t taps_ = 0;
  TapCollider* drag_ = nullptr;
  float mouseX_ = 0.0f;
  float mouseY_ = 0.0f;
};

}  // namespace sh
