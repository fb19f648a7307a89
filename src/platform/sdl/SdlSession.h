#pragma once
// SDL, SDL_image and SDL_ttf started for as long as this object lives.

#include <string>

namespace sh {

class SdlSession {
 public:
  // `video` starts the video subsystem (a window); headless drawing needs none.
  explicit SdlSession(bool video);
  ~SdlSession();
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;

  bool Ok() const { return ok_; }
  const std::string& Error() const { return error_; }

 private:
  bool ok_ = false;
  bool ttf_ = false;
  unsigned flags_ = 0;
  std::string error_;
};

}  // namespace sh
