#pragma once
// The saved board's JSON text, written directly: the board is saved at every hero turn, and a
// JSON tree of a hundred cells costs more than the save. The bytes are those of the generic
// writer (`ToJsonByTree`), which stays the reference the tests compare with.

#include <string>

#include "world/PersistentData.h"

namespace sh {

std::string SavedBoardText(const GameState& record);

}  // namespace sh
