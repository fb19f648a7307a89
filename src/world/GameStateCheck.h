#pragma once
// Whether a saved board can be rebuilt as it stands, checked before anything
// is built so that a bad record leaves the board untouched.

#include <string>

#include "world/PersistentData.h"

namespace sh {

// Every cell present and in its place, known cell and unit kinds, flags that fit their cell,
// one hero, distinct ids below the id counter and counters in range. False with `error` set.
bool CheckGameState(const GameState& state, std::string& error);

}  // namespace sh
