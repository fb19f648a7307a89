#pragma once
// Rebuilds a saved board.

#include <string>

#include "platform/Node.h"

namespace sh {

class GameController;

class GameStateCreator : public Component {
 public:
  GameController* GC = nullptr;

  // Rebuilds the board from `json` ("empty": the mode's stored board) and starts its turn.
  // A text that is not a whole board is logged and changes nothing: false.
  bool CreateGameState(const std::string& json);
};

}  // namespace sh
