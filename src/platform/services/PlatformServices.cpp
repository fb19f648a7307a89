/*
 * Each call notes what was asked, where a field exists for it, and forwards it to the matching
 * hook if one is set, so callers need no check for a missing front end. Without a hook a page
 * counts as not opened, while clipboard text counts as copied.
 */
#include "platform/services/PlatformServices.h"

#include "platform/engine/Log.h"

namespace sh {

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
  // Set before the hook runs, so code called from it already sees the request.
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

bool PlatformServices::SetClipboard(const std::string& text) {
  lastClipboard = text;
  // Headless, the text stays here for whoever asks; it counts as copied.
  if (!setClipboard) return true;
  if (setClipboard(text)) return true;
  Log::Warning("The clipboard did not take the text");
  return false;
}

void PlatformServices::LanguageChanged(const std::string& language) {
  if (languageChanged) languageChanged(language);
}

}  // namespace sh
