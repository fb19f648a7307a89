#pragma once
// The platform's cloud key-value store: strings by key, made to agree with the remote copy by
// Synchronize. Every event runs on the game thread.

#include <functional>
#include <string>

namespace sh {

class CloudStore {
 public:
  virtual ~CloudStore() = default;

  // Raised once per Synchronize, with whether the store now agrees with the remote copy.
  std::function<void(bool success)> onSynchronizeComplete;
  std::function<void()> onUserChanged;
  std::function<void()> onSavedDataChanged;

  // Sends what SetString wrote since the last synchronisation and fetches the remote values.
  virtual void Synchronize() = 0;
  // The last synchronised value, or what SetString wrote since; "" when there is none.
  virtual std::string GetString(const std::string& key) const = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
};

}  // namespace sh
