/*
 * Reads the downloaded promotion list from JSON into plain structs. A wrong outer shape fails the
 * whole read, while a bad entry or text inside the array is tolerated.
 */
#include "services/CrossPromoGameInfo.h"

#include <nlohmann/json.hpp>

namespace sh {

namespace {
// A value of another type, such as a number or null, also gives an empty text instead of an
// exception.
std::string Text(const nlohmann::json& game, const char* key) {
  auto it = game.find(key);
  return it != game.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

bool FromJson(std::string_view text, CrossPromoGameInfo& out, std::string& error) {
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "the promotion list is not a JSON object";
    return false;
  }
  auto games = doc.find("crossPromoGameData");
  if (games == doc.end() || !games->is_array()) {
    error = "the promotion list has no \"crossPromoGameData\" array";
    return false;
  }
  CrossPromoGameInfo info;
  for (const nlohmann::json& game : *games) {
    if (!game.is_object()) continue;
    // Tested after the skip above, so array elements that are not objects do not use up the limit.
    if (info.crossPromoGameData.size() == kMaxPromoGames) break;
    info.crossPromoGameData.push_back(CrossPromoGameData{
        Text(game, "gameName"), Text(game, "gameDesc"), Text(game, "gameIconURL"),
        Text(game, "storeURLiOS"), Text(game, "storeURLAndroid")});
  }
  // The caller's list is replaced whole, and only on success.
  out = std::move(info);
  return true;
}

}  // namespace sh
