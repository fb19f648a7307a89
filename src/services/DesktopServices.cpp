#include "services/DesktopServices.h"

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/services/OnlineServices.h"
#include "platform/services/ServerCloudStore.h"
#include "platform/services/ServerGameServices.h"
#include "services/CloudSaveManager.h"
#include "services/ServiceLinks.h"

namespace sh {

void InstallServerServices(const std::string& serverBase) {
  ServiceLinks::Current().serverBase = serverBase;
  OnlineServices& platform = OnlineServices::Instance();
  platform.cloud.reset();
  platform.games.reset();
  if (serverBase.empty()) return;
  ServerAccount::Storage storage;
  // The daily challenge's id when the player has one; else one of the services' own, kept apart
  // so that the daily still asks for a name on its first start. Once chosen it stays.
  storage.loadUserId = [] {
    const Preferences& prefs = Engine::Instance().prefs;
    const std::string own = prefs.GetString(kServicesIdKey, "");
    return own.empty() ? prefs.GetString("ID", "") : own;
  };
  storage.saveUserId = [](const std::string& id) {
    Preferences& prefs = Engine::Instance().prefs;
    prefs.SetString(kServicesIdKey, id);
    prefs.Save();
  };
  storage.alias = [] { return Engine::Instance().prefs.GetString("username", ""); };
  auto account = std::make_shared<ServerAccount>(serverBase, std::move(storage));
  platform.cloud = std::make_unique<ServerCloudStore>(
      account, std::vector<std::string>{CloudSaveManager::cloudSaveKey});
  platform.games = std::make_unique<ServerGameServices>(account);
}

}  // namespace sh
