#pragma once
// The tiles of a board restored again and again in one scene (the bot's look-ahead): taken off
// the old board as the pool takes back a returned tile, and stood on the next board's cells as
// the pool hands tiles out, without the pool's round trip for a hundred cells every time.

#include <array>
#include <memory>

#include "board/GameController.h"
#include "platform/engine/Node.h"

namespace sh {

class KeptTiles {
 public:
  KeptTiles() = default;
  ~KeptTiles();
  KeptTiles(const KeptTiles&) = delete;
  KeptTiles& operator=(const KeptTiles&) = delete;

  // Takes every tile off `gc`'s grid, in the order the board's teardown returns them, each reset
  // as the pool resets an object it gets back. The tiles stay spawned and belong to this stock.
  void Take(GameController& gc);
  // The kept tile of cell (x, y), put under `parent` as the pool puts a spawned object there;
  // nullptr when none is kept for that cell.
  Node* Place(int x, int y, Node* parent);
  // Returns whatever is still kept to the engine's pool (under `parent` first, as the pool
  // expects a spawned object to hang somewhere).
  void ReturnRest(Node* parent);
  bool Empty() const;

 private:
  std::array<std::unique_ptr<Node>, GameController::gridWidth * GameController::gridHeight> cells_;
  // Whether a kept tile holds only components that do nothing on being spawned.
  std::array<bool, GameController::gridWidth * GameController::gridHeight> quiet_{};
};

}  // namespace sh
