#pragma once
// The cloud store on the score server: each key is the player's slot there. Synchronize sends
// what was written since the last one (PUT), then reads every key back (GET); it completes once,
// with success only when every request was answered as expected.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/services/CloudStore.h"
#include "platform/services/ServerAccount.h"

namespace sh {

class ServerCloudStore : public CloudStore {
 public:
  // `keys` are read back at every synchronisation; keys written later join them.
  ServerCloudStore(std::shared_ptr<ServerAccount> account, std::vector<std::string> keys);

  void Synchronize() override;
  std::string GetString(const std::string& key) const override;
  void SetString(const std::string& key, const std::string& value) override;

  bool Synchronizing() const { return inFlight_ > 0 || syncing_; }
  // Version numbers of the slots as last read or written.
  int64_t Version(const std::string& key) const;

 private:
  struct Pass;
  void Run(const std::shared_ptr<Pass>& pass);
  void Step(const std::shared_ptr<Pass>& pass);
  void Finish(const std::shared_ptr<Pass>& pass, bool success);

  std::shared_ptr<ServerAccount> account_;
  std::set<std::string> keys_;
  std::map<std::string, std::string> values_;
  std::map<std::string, std::string> unsent_;
  std::map<std::string, int64_t> versions_;
  int inFlight_ = 0;
  bool syncing_ = false;
  int queued_ = 0;  // synchronisations asked for while one ran
};

}  // namespace sh
