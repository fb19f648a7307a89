#pragma once
// The SDL_mixer back end of the audio controller. Every recipe is synthesised
// once, on a thread of its own started when the controller opens, so the first
// frame does not wait for it: a sound asked for before it is ready is skipped.
// Music and ambience loop on channels of their own (so they play together, each
// with the "Music" volume); effects share the others.

#include <SDL_mixer.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/sound/Audio.h"
#include "platform/sound/SoundRecipes.h"

namespace sh {

class SdlAudio final : public AudioController {
 public:
  // Null (after logging why) when the device cannot open; the game then runs silent.
  // One may be open at a time.
  static std::unique_ptr<SdlAudio> Open(const RecipeBook& book);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // A loop already playing keeps playing; an unknown name logs one error and is ignored.
  void Play(std::string_view name) override;
  // Loops fade out over a quarter second (no click); effects stop at once.
  void Stop(std::string_view name) override;
  bool IsPlaying(std::string_view name) const override;
  void FadeIn(std::string_view name, float seconds) override;
  void SetCategoryVolume(std::string_view category, float volume) override;
  float CategoryVolume(std::string_view category) const override;
  void Update(double now) override;

  // The mixer channel playing `name`, or -1.
  int ChannelOf(std::string_view name) const;
  // Waits until every sound is synthesised (tests, and a caller that must hear the first one).
  void WaitUntilReady();
  bool Ready() const { return pending_.load() == 0; }
  // Bytes of samples the adopted sounds hold.
  size_t SampleBytes() const;

 private:
  struct Sound {
    Mix_Chunk* chunk = nullptr;  // null until synthesised
    int loopChannel = -1;        // -1: an effect
  };
  struct Made {
    std::string name;
    Mix_Chunk* chunk = nullptr;
  };

  SdlAudio() = default;
  void Synthesise(RecipeBook book);
  // Takes over the sounds the synthesiser has finished since the last call.
  void Adopt();
  void Start(std::string_view name, int fadeMs);
  const Sound* Find(std::string_view name) const;
  void ReportOnce(const std::string& what) const;
  void ApplyVolumes();

  std::map<std::string, Sound, std::less<>> sounds_;
  int loopChannels_ = 0;
  std::vector<std::string> channelNames_;  // what each channel last started
  float soundVolume_ = 1.0f;
  float musicVolume_ = 1.0f;
  mutable std::set<std::string, std::less<>> reported_;

  std::mutex madeMutex_;
  std::vector<Made> made_;
  std::atomic<size_t> pending_{0};
  std::atomic<bool> stopping_{false};
  std::thread synthesiser_;
};

// The shipped recipes (assets/sounds/recipes.json); null when the device cannot open.
std::unique_ptr<AudioController> CreateSdlAudio();
std::unique_ptr<AudioController> CreateSdlAudio(const RecipeBook& book);

}  // namespace sh
