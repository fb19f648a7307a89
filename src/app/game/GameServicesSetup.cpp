/*
 * Loads the service links from the data folder, then installs the services on whatever server
 * address the daily settings hold; shutdown clears them again.
 */
#include "app/game/GameServicesSetup.h"

#include "platform/services/OnlineServices.h"
#include "platform/storage/DataPaths.h"
#include "services/DesktopServices.h"
#include "services/ServiceLinks.h"
#include "world/DailyServerSettings.h"

namespace sh {

void SetUpGameServices(Engine& engine) {
  (void)engine;
  ServiceLinks::Load(UserDataDir());
  InstallServerServices(DailyServerSettings::Current().serverBase);
}

void ShutDownGameServices() { OnlineServices::Instance().Clear(); }

}  // namespace sh
