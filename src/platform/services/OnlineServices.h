#pragma once
// The online platform services installed for this process (web pages and the like are the
// engine's PlatformServices). A missing one means the platform has none:
// the game then keeps everything local. The front end installs them; tests install their own.

#include <functional>
#include <memory>
#include <string>

#include "platform/services/AlertDialog.h"
#include "platform/services/CloudStore.h"
#include "platform/services/GameServices.h"

namespace sh {

struct OnlineServices {
  std::unique_ptr<CloudStore> cloud;
  std::unique_ptr<GameServices> games;
  std::unique_ptr<AlertDialog> alert;

  static OnlineServices& Instance();
  // Removes them all (end of a test, shutdown before the engine goes).
  void Clear();
};

}  // namespace sh
