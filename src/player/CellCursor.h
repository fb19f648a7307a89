#pragma once
// The keyboard's way onto the board: the arrow keys move a highlighted cursor from cell to
// cell and Enter taps the cell under it, through the same entry point as a finger.

#include "platform/engine/Node.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SpriteRenderer.h"

namespace sh {

class GameController;

class CellCursor : public Component {
 public:
  GameController* GC = nullptr;
  SpriteRenderer* sprite = nullptr;
  int x = 0;
  int y = 0;
  bool shown = false;

  // The board's cursor, made on first use under the board's tile anchor.
  static CellCursor* For(GameController& gc);

  // Moves one cell (the first press only shows the cursor, on the hero's cell).
  void Move(int dx, int dy);
  // Taps the cell under the cursor; false when nothing took the tap.
  bool Enter();
  // A panel covers the board (pause, Second Chance, results, the odyssee day): the cursor hides
  // and the menu focus takes the keys instead.
  bool Covered() const;
  // The same for any board: the board's marks (the cursor, the action preview) hide.
  static bool BoardCovered(const GameController& gc);

 private:
  void Place();
  // Hidden under any panel over the board, and gone with the board it was shown on.
  Routine CoFollow();
  int board_ = 0;
};

}  // namespace sh
