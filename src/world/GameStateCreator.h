#pragma once
// Rebuilds a saved board.

#include <string>

#include "platform/engine/Node.h"

namespace sh {

class GameController;
class KeptTiles;
struct GameState;

class GameStateCreator : public Component {
 public:
  GameController* GC = nullptr;

  // Rebuilds the board from `json` ("empty": the mode's stored board) and starts its turn.
  // A text that is not a whole board is logged and changes nothing: false.
  bool CreateGameState(const std::string& json);
  // The same from a record already read, for a board restored many times over; `isRetry` as
  // for a text other than "empty". A record that is not a whole board changes nothing: false.
  // `checked`: the caller has already passed this very record through CheckGameState.
  // `kept`: tiles to stand on their cells in place of pooled ones.
  bool CreateGameState(const GameState& state, bool isRetry, bool checked = false,
                       KeptTiles* kept = nullptr);
};

}  // namespace sh
