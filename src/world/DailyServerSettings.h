#pragma once
// Where the daily challenge's score server lives: the server base (time.php, id/getID.php), the
// game folder (Daily/...) and the connectivity probe page. Read from "server.json" in the data
// folder, overridden by $SHIELDHOOK_SERVER and the window's --server URL. With none set the game
// runs its own server on loopback and points these at it.

#include <filesystem>
#include <optional>
#include <string>

namespace sh {

struct DailyServerSettings {
  std::string serverBase;  // ends with '/'
  std::string gameFolder;  // ends with '/'
  std::string probePage;
  // False for the server inside the game: on loopback, on a port that changes at every start, so
  // a link to it means nothing to anyone else.
  bool reachableByOthers = true;

  bool Empty() const { return serverBase.empty(); }

  // One address for all three: base and folder are the URL, the probe its time page.
  static DailyServerSettings FromUrl(std::string url);

  // The settings in use; empty until the front end sets them.
  static DailyServerSettings& Current();

  // `commandLineUrl`, else $SHIELDHOOK_SERVER, else server.json; empty when none is set. Only a
  // command-line address that is not http(s) gives nullopt and `error`; a broken environment
  // or file is logged and passed over.
  static std::optional<DailyServerSettings> Load(const std::filesystem::path& dataDir,
                                                 const std::string& commandLineUrl,
                                                 std::string& error);
};

}  // namespace sh
