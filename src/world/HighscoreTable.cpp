/*
 * Reads and writes one mode's best runs as JSON text in the preference store; loading falls back
 * to an empty table, so callers need no error path.
 */
#include "world/HighscoreTable.h"

#include "platform/engine/Log.h"
#include "platform/storage/Preferences.h"
#include "world/PersistentDataJson.h"

namespace sh {

std::string HighscoreKey(const std::string& mode) { return "highscores" + mode; }

Highscores LoadHighscores(Preferences& prefs, const std::string& mode) {
  const std::string key = HighscoreKey(mode);
  const std::string text = prefs.GetString(key, "");
  Highscores table;
  if (text.empty()) return table;
  std::string error;
  if (FromJson(text, table, error, Reading::tolerant)) return table;
  Log::Error(
      "Highscore table \"{0}\" is unreadable ({1}); starting an empty one, the old text is "
      "kept under \"{0}.corrupt\"",
      key, error);
  prefs.SetString(key + ".corrupt", text);
  prefs.Save();
  // Returns a fresh table, since the failed read was handed `table` and may have filled part of
  // it.
  return Highscores{};
}

void StoreHighscores(Preferences& prefs, const std::string& mode, const Highscores& table) {
  prefs.SetString(HighscoreKey(mode), ToJson(table));
  prefs.Save();
}

}  // namespace sh
