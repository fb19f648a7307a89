#pragma once
// The audio controller: sounds and music played and stopped by name, with the
// category volumes "Sound" and "Music". The headless form plays nothing and
// records what was asked, for tests and the simulator.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace sh {

class AudioController {
 public:
  virtual ~AudioController() = default;
  virtual void Play(std::string_view name) = 0;
  virtual void Stop(std::string_view name) = 0;
  virtual bool IsPlaying(std::string_view name) const = 0;
  virtual void FadeIn(std::string_view name, float seconds) = 0;
  virtual void SetCategoryVolume(std::string_view category, float volume) = 0;
  virtual float CategoryVolume(std::string_view category) const = 0;
  // Called once per frame by the engine.
  virtual void Update(double /*now*/) {}
};

class HeadlessAudio : public AudioController {
 public:
  void Play(std::string_view name) override;
  void Stop(std::string_view name) override;
  bool IsPlaying(std::string_view name) const override;
  void FadeIn(std::string_view name, float seconds) override;
  void SetCategoryVolume(std::string_view category, float volume) override;
  float CategoryVolume(std::string_view category) const override;

  // The newest plays, at least this many: a long session (the window when no audio device
  // opens, a lasting look-ahead board) must not keep every sound it ever made.
  static constexpr size_t kKeptPlays = 4096;
  const std::vector<std::string>& Played() const { return played_; }
  size_t PlayCount(std::string_view name) const;
  void ClearLog() { played_.clear(); }

 private:
  std::vector<std::string> played_;
  std::vector<std::string> playing_;  // music and loops stay listed until stopped
  std::map<std::string, float, std::less<>> volumes_{{"Sound", 1.0f}, {"Music", 1.0f}};
};

}  // namespace sh
