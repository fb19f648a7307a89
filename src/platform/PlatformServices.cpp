/*
 * Forwards requests to optional host callbacks, recording the page, quit request or speed first so
 * that it can be read even with no callback set.
 */
#include "platform/PlatformServices.h"

#include "platform/Log.h"

namespace sh {

// True only when the callback reports success; a missing callback is logged as information, a
// failed one as a warning.
bool PlatformServices::OpenUrl(const std::string& url) {
  lastUrl = url;
  if (!openUrl) {
    Log::Info("No browser here; the page {0} is not opened", url);
    return false;
  }
  if (openUrl(url)) return true;
  Log::Warning("The page {0} could not be opened", url);
  return false;
}

void PlatformServices::Quit() {
  quitRequested = true;
  if (quit) quit();
}

std::vector<std::string> PlatformServices::PreferredLocales() const {
  return preferredLocales ? preferredLocales() : std::vector<std::string>{};
}

void PlatformServices::SetGameSpeed(int speed) {
  gameSpeed = speed;
  if (setGameSpeed) setGameSpeed(speed);
}

void PlatformServices::LanguageChanged(const std::string& language) {
  if (languageChanged) languageChanged(language);
}

}  // namespace sh
