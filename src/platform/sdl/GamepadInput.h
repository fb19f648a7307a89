#pragma once
// SDL's game controllers to the same callbacks as the keyboard: the d-pad or the left stick
// moves (the board's cell cursor, or the focus between buttons on a menu), A taps what is under
// the cursor or presses the focused button, B is the back key, X, Y and the shoulders choose
// actions as keys 1, 2, 3 and 5 do (1 gives the dash while it stands in the shield's place),
// Start pauses. Controllers may come and go while the game runs.

#include <SDL.h>

#include <functional>
#include <map>

namespace sh {

enum class NavKey;
struct InputCallbacks;

class GamepadInput {
 public:
  explicit GamepadInput(const InputCallbacks& callbacks);
  ~GamepadInput();
  GamepadInput(const GamepadInput&) = delete;
  GamepadInput& operator=(const GamepadInput&) = delete;

  // Controller events (added, removed, buttons, the stick); true when the event was one.
  bool Handle(const SDL_Event& event);
  size_t Connected() const { return open_.size(); }

  // How far the stick must lean to count as a press (of 32767), and back below which it lets go.
  static constexpr int kStickPress = 20000;
  static constexpr int kStickRelease = 12000;

 private:
  void Open(int deviceIndex);
  void Close(SDL_JoystickID id);
  void Button(Uint8 button);
  void Stick(SDL_JoystickID id, Uint8 axis, Sint16 value);

  const InputCallbacks& callbacks_;
  std::map<SDL_JoystickID, SDL_GameController*> open_;
  // Per controller, the stick's held direction on each axis (-1, 0, 1).
  std::map<SDL_JoystickID, std::pair<int, int>> stick_;
};

}  // namespace sh
