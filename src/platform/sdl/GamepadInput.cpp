/*
 * Keeps the connected controllers open and turns their events into the game's input callbacks.
 * Handle sorts the events: device events open and close controllers, while button and axis events
 * count only for those opened here. Open controllers and held stick directions are both keyed by
 * SDL's instance id. The stick acts as a four-way pad with a separate press and release mark, so
 * that a trembling lean does not repeat a step.
 */
#include "platform/sdl/GamepadInput.h"

#include "platform/engine/Log.h"
#include "platform/sdl/SdlInput.h"

namespace sh {

// The callbacks are kept by reference, so they must outlive this object; handlers set later are
// still seen, since each is checked when it is called.
GamepadInput::GamepadInput(const InputCallbacks& callbacks) : callbacks_(callbacks) {
  // Those plugged in already (their "added" events may have gone to an earlier input).
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return;
  for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i) Open(i);
}

GamepadInput::~GamepadInput() {
  for (auto& [id, controller] : open_) SDL_GameControllerClose(controller);
}

void GamepadInput::Open(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) {
    Log::Warning("Game controller {0} cannot be opened: {1}", deviceIndex, SDL_GetError());
    return;
  }
  // A device index is only good for opening and shifts as devices come and go; later events name
  // the controller by its instance id, so that is the key.
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  if (open_.count(id)) {
    // The close only undoes this extra open, and the controller in the map stays usable. This
    // happens when the constructor opened a device whose "added" event arrives afterwards.
    SDL_GameControllerClose(controller);  // already open: SDL counts the second open
    return;
  }
  open_[id] = controller;
  const char* name = SDL_GameControllerName(controller);
  Log::Info("Game controller connected: {0}", name ? name : "unnamed");
}

void GamepadInput::Close(SDL_JoystickID id) {
  auto it = open_.find(id);
  // A removal may name a device that was never opened here, such as a joystick that is no game
  // controller.
  if (it == open_.end()) return;
  SDL_GameControllerClose(it->second);
  open_.erase(it);
  stick_.erase(id);
  Log::Info("Game controller disconnected");
}

void GamepadInput::Button(Uint8 button) {
  auto navigate = [this](NavKey key) {
    if (callbacks_.onNavigate) callbacks_.onNavigate(key);
  };
  auto action = [this](int key) {
    if (callbacks_.onActionKey) callbacks_.onActionKey(key);
  };
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      navigate(NavKey::up);
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      navigate(NavKey::down);
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      navigate(NavKey::left);
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      navigate(NavKey::right);
      break;
    case SDL_CONTROLLER_BUTTON_A:
      navigate(NavKey::enter);
      break;
    case SDL_CONTROLLER_BUTTON_B:
      if (callbacks_.onBack) callbacks_.onBack();
      break;
    case SDL_CONTROLLER_BUTTON_X:
      action(1);
      break;
    case SDL_CONTROLLER_BUTTON_Y:
      action(2);
      break;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      action(3);
      break;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      action(5);
      break;
    case SDL_CONTROLLER_BUTTON_START:
      if (callbacks_.onPause) callbacks_.onPause();
      break;
    default:
      break;
  }
}

void GamepadInput::Stick(SDL_JoystickID id, Uint8 axis, Sint16 value) {
  if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return;
  // The first event of a controller creates its pair as {0, 0}, which means that neither axis is
  // held.
  auto& [heldX, heldY] = stick_[id];
  int& held = axis == SDL_CONTROLLER_AXIS_LEFTX ? heldX : heldY;
  // A lean past the press mark is one step; the stick must come back before the next.
  if (held != 0) {
    // Multiplying by the held sign measures the lean in the held direction. Held at -1, a value of
    // -15000 gives 15000 and stays held, while -11000 gives 11000 and lets go. A swing to the far
    // side gives a negative number and lets go too, but the step that way needs another event.
    if (value * held < kStickRelease) held = 0;
    return;
  }
  if (value > -kStickPress && value < kStickPress) return;
  held = value > 0 ? 1 : -1;
  if (!callbacks_.onNavigate) return;
  // SDL's vertical axis grows downwards, so a positive value means down, unlike board units, where
  // y grows upwards.
  if (axis == SDL_CONTROLLER_AXIS_LEFTX)
    callbacks_.onNavigate(held > 0 ? NavKey::right : NavKey::left);
  else
    callbacks_.onNavigate(held > 0 ? NavKey::down : NavKey::up);
}

bool GamepadInput::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      Open(event.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      Close(event.cdevice.which);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
      // Events of controllers not opened here do nothing, yet still return true because they are
      // controller events.
      if (open_.count(event.cbutton.which)) Button(event.cbutton.button);
      return true;
    case SDL_CONTROLLERBUTTONUP:
      return true;
    case SDL_CONTROLLERAXISMOTION:
      if (open_.count(event.caxis.which))
        Stick(event.caxis.which, event.caxis.axis, event.caxis.value);
      return true;
    default:
      return false;
  }
}

}  // namespace sh
