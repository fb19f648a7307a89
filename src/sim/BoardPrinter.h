#pragma once
// Prints a board: an ASCII map with a unit list, or JSON.

#include <string>

namespace sh {

class GameController;

std::string BoardToAscii(const GameController& gc);
// The saved-board record of the board as it stands plus what the record does not hold.
std::string BoardToJson(GameController& gc, bool runOver = false);
// The same on one line with the members sorted, as the line protocol replies; without the
// saved-board record when `withGameState` is false.
std::string BoardReplyJson(GameController& gc, bool runOver, bool withGameState);

}  // namespace sh
