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

// Missing texts read as empty; a document that is not an object with that array fails.
bool FromJson(std::string_view text, CrossPromoGameInfo& out, std::string& error);

}  // namespace sh
