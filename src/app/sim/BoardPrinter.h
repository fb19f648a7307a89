#pragma once
// Prints a board: an ASCII map with a unit list, or JSON.

#include <string>

namespace sh {

class GameController;

std::string BoardToAscii(const GameController& gc);
std::string BoardToJson(const GameController& gc);

}  // namespace sh
