#pragma once
// Drives the hero's turn on a hand-drawn board the way a player does: press an action button,
// tap a cell (both through the window's input path), run until the action has resolved. The
// enemies' reply is left out so each test sees the hero's action alone.

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "board/GameController.h"
#include "platform/sound/Audio.h"
#include "player/InteractionController.h"
#include "player/UIController.h"
#include "support/ManualBoard.h"

namespace sh::test {

using Cell = std::pair<int, int>;
using Cells = std::set<Cell>;

// Taps open and the hero busy, as the turn engine leaves them at the start of its turn.
inline void OpenHeroTurn(ManualBoard& board) {
  GameController& gc = board.gc();
  gc.isPlayerTurn = true;
  gc.canTap = true;
  gc.player->isBusy(true);
}

// A click on the button, through the hit test.
inline bool Press(ManualBoard& board, Node* button) { return board.input().TapNode(*button); }

// A click on the middle of the cell, through the hit test: the unit standing there takes it.
inline bool TapCell(ManualBoard& board, int x, int y) { return board.input().TapCell(x, y); }

inline bool AnyUnitBusy(GameController& gc) {
  for (const Unit* u : gc.units)
    if (u->isBusy()) return true;
  return false;
}

// Runs until the hero's action has resolved, then lets the board settle.
inline bool RunUntilHeroIdle(ManualBoard& board, int maxFrames = 900) {
  GameController& gc = board.gc();
  auto idle = [&gc] { return !gc.player->isBusy() && !AnyUnitBusy(gc); };
  bool done = board.engine().RunUntil(idle, maxFrames);
  board.engine().RunFrames(100);
  return done;
}

inline Cells Highlighted(GameController& gc) {
  Cells cells;
  for (int x = 0; x < GameController::gridWidth; ++x)
    for (int y = 0; y < GameController::gridHeight; ++y)
      if (gc.grid[x][y]->isHighlighted) cells.insert({x, y});
  return cells;
}

inline Cells CellsOf(const std::vector<std::pair<Tile*, int>>& table) {
  Cells cells;
  for (const auto& [t, power] : table) cells.insert({t->x, t->y});
  return cells;
}

inline HeadlessAudio& Audio(ManualBoard& board) {
  return dynamic_cast<HeadlessAudio&>(board.engine().audio());
}

inline std::vector<BoardEvent> EventsOf(GameController& gc, BoardEvent::Kind kind) {
  std::vector<BoardEvent> found;
  for (const BoardEvent& e : gc.events)
    if (e.kind == kind) found.push_back(e);
  return found;
}

}  // namespace sh::test
