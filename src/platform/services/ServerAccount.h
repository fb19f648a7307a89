#pragma once
// The player's account on the score server: its address and the user id that is the key to the
// cloud slot, the leaderboards and the achievements. A missing id is asked for once
// (/id/getID.php) and handed to the game to keep. The id is a secret: it is never logged.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Routine.h"
#include "platform/engine/Scheduler.h"
#include "platform/web/WebRequest.h"

namespace sh {

class ServerAccount : public RoutineOwner {
 public:
  struct Storage {
    std::function<std::string()> loadUserId;  // "" when the player has none yet
    std::function<void(const std::string&)> saveUserId;
    std::function<std::string()> alias;  // the name shown on leaderboards
  };
  using IdCallback = std::function<void(const std::string& userId, const std::string& error)>;

  // `serverBase` ends with '/'.
  ServerAccount(std::string serverBase, Storage storage);

  const std::string& ServerBase() const { return base_; }
  std::string Alias() const { return storage_.alias ? storage_.alias() : std::string(); }
  std::string UserId() const;
  // Calls back with the id (at once when known); with an error when none could be had.
  void EnsureUserId(IdCallback done);
  // Sends `request` and calls back with the answer on a frame boundary, unless this account
  // is destroyed first.
  void Send(WebRequest request, std::function<void(const WebResponse&)> done);
  // `base` + path + "?userID=..." and the other query fields, escaped.
  std::string Url(const std::string& path,
                  const std::vector<std::pair<std::string, std::string>>& query = {}) const;

  // Answers slower than this count as failed (the game never waits on them).
  static constexpr double kTimeoutSeconds = 8.0;

 private:
  Routine CoSend(WebRequest request, std::function<void(const WebResponse&)> done);
  void IdArrived(const WebResponse& response);

  std::string base_;
  Storage storage_;
  std::vector<IdCallback> waiting_;
};

// "a b" -> "a%20b": letters, digits and -._~ stay.
std::string EscapeQuery(const std::string& text);

}  // namespace sh
