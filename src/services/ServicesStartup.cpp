/*
 * Puts the alert dialog and the back-key handler in place, then starts the cloud save and the game
 * services, which therefore find the alert from their first step on.
 */
#include "services/ServicesStartup.h"

#include <algorithm>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/services/OnlineServices.h"
#include "services/AlertDialogController.h"
#include "services/BackKeyManager.h"
#include "services/CloudSaveManager.h"
#include "services/CrossPromoUIController.h"
#include "services/GameServiceManager.h"

namespace sh {

namespace {
// Returns true only when it really closed the panel, so false means the key press was not used
// here.
bool ClosePromoPanel() {
  CrossPromoUIController* promo = CrossPromoUIController::Current();
  if (!promo || !promo->isOpen) return false;
  promo->Close();
  return true;
}
}  // namespace

void StartServices(Engine& engine) {
  (void)engine;
  OnlineServices& platform = OnlineServices::Instance();
  if (!platform.alert) platform.alert = std::make_unique<AlertDialogController>();
  // The back key on the main menu closes the promotion panel before anything else.
  auto& closers = BackKeyManager::Instance().mainSceneClosers;
  // Looks for this exact function pointer among the stored callables; entries of another type give
  // null and are passed over. Starting the services again therefore adds no second closer.
  const bool added = std::any_of(closers.begin(), closers.end(), [](const auto& close) {
    auto* target = close.template target<bool (*)()>();
    return target && *target == &ClosePromoPanel;
  });
  if (!added) closers.emplace_back(&ClosePromoPanel);
  CloudSaveManager::Instance().Start();
  GameServiceManager::Instance().Start();
}

}  // namespace sh
