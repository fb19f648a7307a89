#pragma once
// The downloaded list of the maker's other games.

#include <string>
#include <string_view>
#include <vector>

namespace sh {

struct CrossPromoGameData {
  std::string gameName;
  std::string gameDesc;
  std::string gameIconURL;
  std::string storeURLiOS;
  std::string storeURLAndroid;
};

struct CrossPromoGameInfo {
  std::vector<CrossPromoGameData> crossPromoGameData;
};

// A list longer than this is cut: the panel is one screen of entries, not a catalogue.
inline constexpr size_t kMaxPromoGames = 50;
// What an entry shows: a title on one line, a description on two. Longer texts are cut.
inline constexpr size_t kMaxPromoNameCharacters = 40;
inline constexpr size_t kMaxPromoDescCharacters = 120;
// A longer address is dropped (read as none): cut, it would lead somewhere else.
inline constexpr size_t kMaxPromoUrlBytes = 2048;

// Missing texts read as empty; a document that is not an object with that array fails, and so
// does one nested deeper than a list of games is (`error` says which).
bool FromJson(std::string_view text, CrossPromoGameInfo& out, std::string& error);

}  // namespace sh
