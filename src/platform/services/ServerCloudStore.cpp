/*
 * Keeps a local copy of the player's slots and synchronises it in passes, one request at a time.
 * Synchronize obtains the user id and copies the unsent writes and the key list into a Pass; Step
 * sends the next request, and its answer calls Step again until none remain. Results gather in the
 * Pass and reach values_ and versions_ only at the end, so a failed pass leaves the local state as
 * it was. Finish closes both outcomes and starts a queued pass.
 */
#include "platform/services/ServerCloudStore.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"

namespace sh {

// The snapshot one pass works from, shared by the callbacks of its requests; writes made while it
// runs do not change what it sends.
struct ServerCloudStore::Pass {
  std::string userId;
  std::vector<std::pair<std::string, std::string>> puts;
  std::vector<std::string> gets;
  size_t next = 0;  // puts first, then gets
  std::map<std::string, std::string> read;
  std::map<std::string, int64_t> versions;
};

ServerCloudStore::ServerCloudStore(std::shared_ptr<ServerAccount> account,
                                   std::vector<std::string> keys)
    : account_(std::move(account)), keys_(keys.begin(), keys.end()) {}

std::string ServerCloudStore::GetString(const std::string& key) const {
  // An unsent write wins over the slot last read, so the game reads back its own text before it is
  // sent.
  auto unsent = unsent_.find(key);
  if (unsent != unsent_.end()) return unsent->second;
  auto it = values_.find(key);
  return it == values_.end() ? std::string() : it->second;
}

void ServerCloudStore::SetString(const std::string& key, const std::string& value) {
  keys_.insert(key);
  unsent_[key] = value;
}

int64_t ServerCloudStore::Version(const std::string& key) const {
  auto it = versions_.find(key);
  return it == versions_.end() ? 0 : it->second;
}

void ServerCloudStore::Synchronize() {
  // One pass at a time; a request made meanwhile runs after it, so none is lost.
  if (syncing_) {
    ++queued_;
    return;
  }
  syncing_ = true;
  auto pass = std::make_shared<Pass>();
  account_->EnsureUserId([this, pass](const std::string& id, const std::string& error) {
    if (id.empty()) {
      Log::Warning("Cloud store cannot synchronise without a user id: {0}", error);
      Finish(pass, false);
      return;
    }
    pass->userId = id;
    // Copied once the id is there, so writes made while waiting for it still go out with this
    // pass.
    pass->puts.assign(unsent_.begin(), unsent_.end());
    pass->gets.assign(keys_.begin(), keys_.end());
    Run(pass);
  });
}

void ServerCloudStore::Run(const std::shared_ptr<Pass>& pass) { Step(pass); }

void ServerCloudStore::Step(const std::shared_ptr<Pass>& pass) {
  const size_t puts = pass->puts.size();
  if (pass->next >= puts + pass->gets.size()) {
    for (const auto& [key, value] : pass->puts) {
      // Written meanwhile again: the newer text still waits.
      auto it = unsent_.find(key);
      if (it != unsent_.end() && it->second == value) unsent_.erase(it);
    }
    // SetString adds each key to keys_, so a text just dropped from unsent_ has its slot among
    // those read.
    for (auto& [key, value] : pass->read) values_[key] = value;
    for (auto& [key, version] : pass->versions) versions_[key] = version;
    Finish(pass, true);
    return;
  }
  // With 2 puts and 3 gets, indexes 0 and 1 are puts, and 2 to 4 take gets[0] to gets[2].
  const size_t i = pass->next++;
  if (i < puts) {
    // Named, not a structured binding: clang cannot capture one in the lambda below.
    const std::string key = pass->puts[i].first;
    WebRequest put =
        WebRequest::Put(account_->Url("services/cloud", {{"userID", pass->userId}, {"key", key}}),
                        pass->puts[i].second);
    ++inFlight_;
    account_->Send(std::move(put), [this, pass, key](const WebResponse& r) {
      --inFlight_;
      if (r.Failed()) {
        Log::Warning("Cloud slot {0} not written: {1} {2}", key, r.status, r.error);
        Finish(pass, false);
        return;
      }
      // A body that is not JSON parses to a non-object here instead of throwing: the write still
      // counts and the known version stays.
      nlohmann::json doc = nlohmann::json::parse(r.body, nullptr, false);
      if (doc.is_object() && doc.contains("version") && doc["version"].is_number_integer())
        pass->versions[key] = doc["version"].get<int64_t>();
      Step(pass);
    });
    return;
  }
  const std::string key = pass->gets[i - puts];
  ++inFlight_;
  account_->Send(
      WebRequest::Get(account_->Url("services/cloud", {{"userID", pass->userId}, {"key", key}})),
      [this, pass, key](const WebResponse& r) {
        --inFlight_;
        // Tested before the general failure check, so a slot that does not exist yet reads as
        // empty text and the pass goes on.
        if (r.httpError && r.status == 404) {
          pass->read[key] = "";  // an empty slot
          Step(pass);
          return;
        }
        if (r.Failed()) {
          Log::Warning("Cloud slot {0} not read: {1} {2}", key, r.status, r.error);
          Finish(pass, false);
          return;
        }
        nlohmann::json doc = nlohmann::json::parse(r.body, nullptr, false);
        if (!doc.is_object() || !doc.contains("value") || !doc["value"].is_string()) {
          Log::Warning("Cloud slot {0}: the server's answer is not a slot", key);
          Finish(pass, false);
          return;
        }
        pass->read[key] = doc["value"].get<std::string>();
        if (doc.contains("version") && doc["version"].is_number_integer())
          pass->versions[key] = doc["version"].get<int64_t>();
        Step(pass);
      });
}

void ServerCloudStore::Finish(const std::shared_ptr<Pass>&, bool success) {
  // Cleared before the callback, which may then start a new pass itself; the check below leaves a
  // queued one until that pass ends.
  syncing_ = false;
  if (onSynchronizeComplete) {
    auto done = onSynchronizeComplete;
    done(success);
  }
  if (queued_ > 0 && !syncing_) {
    // One pass for each queued call: three calls made during a pass lead to three more, each with
    // its own completion.
    --queued_;
    Synchronize();
  }
}

}  // namespace sh
