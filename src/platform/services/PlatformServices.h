#pragma once
// What the game asks of the device that the engine layer cannot answer itself: opening a web
// page, closing the application, the device's preferred languages, the game speed, the
// language the text renderer draws and the clipboard. The window front end fills these in;
// headless, each call is remembered so tests can see what was asked.

#include <functional>
#include <string>
#include <vector>

namespace sh {

class PlatformServices {
 public:
  std::function<bool(const std::string&)> openUrl;
  std::function<void()> quit;
  // Locale names, most preferred first ("de_DE", "pt-BR"); empty when the device gives none.
  std::function<std::vector<std::string>()> preferredLocales;
  std::function<void(int)> setGameSpeed;
  std::function<void(const std::string&)> languageChanged;
  std::function<bool(const std::string&)> setClipboard;

  // False (logged) when the page could not be opened.
  bool OpenUrl(const std::string& url);
  void Quit();
  std::vector<std::string> PreferredLocales() const;
  void SetGameSpeed(int speed);
  void LanguageChanged(const std::string& language);
  // False (logged) when the text could not be put on the clipboard.
  bool SetClipboard(const std::string& text);

  std::string lastUrl;
  std::string lastClipboard;
  bool quitRequested = false;
  int gameSpeed = 1;
};

}  // namespace sh
