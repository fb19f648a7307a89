#pragma once
// A mode's table of best runs, kept in the preference store under "highscores" + mode.

#include <string>

#include "world/PersistentData.h"

namespace sh {

class Preferences;

std::string HighscoreKey(const std::string& mode);

// The stored table, or an empty one when there is none. A stored text that is not a table is
// logged and copied aside under the key + ".corrupt" before anything can overwrite it.
Highscores LoadHighscores(Preferences& prefs, const std::string& mode);
void StoreHighscores(Preferences& prefs, const std::string& mode, const Highscores& table);

}  // namespace sh
