/*
 * Reads the downloaded promotion list into a bounded set of entries. Depth is limited during
 * parsing, then the outline is checked, then games are copied one by one with their texts cut and
 * overlong addresses dropped. A broken outline fails the whole list, while a bad entry or field
 * costs only itself.
 */
#include "services/CrossPromoGameInfo.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/text/TextCap.h"

namespace sh {

namespace {
// The document, its list, a game and a game's texts: anything deeper is no promotion list.
constexpr int kMaxNesting = 4;

// A value of the wrong type reads like a missing one, as an empty text.
std::string Text(const nlohmann::json& game, const char* key) {
  auto it = game.find(key);
  return it != game.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string Url(const nlohmann::json& game, const char* key) {
  std::string url = Text(game, key);
  return url.size() > kMaxPromoUrlBytes ? std::string() : url;
}
}  // namespace

bool FromJson(std::string_view text, CrossPromoGameInfo& out, std::string& error) {
  using nlohmann::json;
  bool tooDeep = false;
  // Values below the limit are dropped as they are read, so nothing deep is ever built.
  json::parser_callback_t limit = [&tooDeep](int depth, json::parse_event_t, json&) {
    if (depth <= kMaxNesting) return true;
    tooDeep = true;
    return false;
  };
  json doc = json::parse(text.begin(), text.end(), limit, false);
  // Tested first, because the parser carries on after dropping a value and may return a document
  // with gaps.
  if (tooDeep) {
    error = "the promotion list is nested deeper than " + std::to_string(kMaxNesting) + " levels";
    return false;
  }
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
  size_t skipped = 0;
  for (const json& game : *games) {
    if (!game.is_object()) {
      ++skipped;
      continue;
    }
    // Counts accepted games, not array positions, so skipped entries do not use up places.
    if (info.crossPromoGameData.size() == kMaxPromoGames) break;
    info.crossPromoGameData.push_back(CrossPromoGameData{
        CapText(Text(game, "gameName"), kMaxPromoNameCharacters),
        CapText(Text(game, "gameDesc"), kMaxPromoDescCharacters), Url(game, "gameIconURL"),
        Url(game, "storeURLiOS"), Url(game, "storeURLAndroid")});
  }
  if (skipped > 0) Log::Warning("The promotion list has {0} entries that are not games", skipped);
  // Skipped entries are added to the limit so that they alone cause no warning: with 53 entries, 3
  // of them not games, 53 > 50 + 3 is false and nothing was cut.
  if (games->size() > kMaxPromoGames + skipped)
    Log::Warning("The promotion list has {0} entries; the first {1} games are shown", games->size(),
                 kMaxPromoGames);
  // Replaces the caller's list only after a complete read.
  out = std::move(info);
  return true;
}

}  // namespace sh
