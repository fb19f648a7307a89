#include "platform/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/sound/SoundSynth.h"

namespace sh {

namespace {

constexpr int kEffectChannels = 24;
constexpr int kStopFadeMs = 250;
// SDL_mixer has one device per process: a second controller would close the first one's.
bool g_open = false;

Mix_Chunk* ToChunk(const synth::Pcm& pcm) {
  // A WAV (not raw samples) lets SDL_mixer convert to whatever format the device opened with.
  std::vector<uint8_t> wav = synth::EncodeWav(pcm);
  SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
  return rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
}

int MixerVolume(float volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open(const RecipeBook& book) {
  if (g_open) {
    Log::Error("[Audio] the audio device is already open; this controller would run silent");
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Error("[Audio] no audio ({0}); the game runs silent", SDL_GetError());
    return nullptr;
  }
  // The mixer works in the synthesiser's own format (mono, 16 bits, its rate) and SDL converts
  // to the device's as it plays: a chunk converted at load to a stereo or float device took up
  // to four times its samples (32 MB of music), held for the whole session.
  if (Mix_OpenAudioDevice(synth::kSampleRate, AUDIO_S16SYS, 1, 1024, nullptr, 0) != 0) {
    Log::Error("[Audio] cannot open the audio device ({0}); the game runs silent", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  g_open = true;
  std::unique_ptr<SdlAudio> audio(new SdlAudio());

  audio->loopChannels_ = static_cast<int>(book.loops.size());
  const int channels = audio->loopChannels_ + kEffectChannels;
  Mix_AllocateChannels(channels);
  Mix_ReserveChannels(audio->loopChannels_);  // effects never take a loop's channel
  audio->channelNames_.assign(static_cast<size_t>(channels), std::string());

  // Every name is known at once; its sound follows when it is made.
  int loopChannel = 0;
  for (const auto& [name, recipe] : book.loops)
    audio->sounds_.emplace(name, Sound{nullptr, loopChannel++});
  for (const auto& [name, recipe] : book.effects) audio->sounds_.emplace(name, Sound{nullptr, -1});
  audio->pending_ = audio->sounds_.size();
  audio->ApplyVolumes();
  SdlAudio* raw = audio.get();
  audio->synthesiser_ = std::thread([raw, book] { raw->Synthesise(book); });
  return audio;
}

void SdlAudio::Synthesise(RecipeBook book) {
  auto started = std::chrono::steady_clock::now();
  size_t loaded = 0;
  auto add = [&](const std::string& name, const synth::Pcm& pcm) {
    // Converted here to the device's format: the game thread only takes the finished chunk.
    Mix_Chunk* chunk = ToChunk(pcm);
    if (!chunk) Log::Error("[Audio] sound \"{0}\" could not be loaded ({1})", name, Mix_GetError());
    loaded += chunk ? 1 : 0;
    std::lock_guard lock(madeMutex_);
    made_.push_back(Made{name, chunk});
    --pending_;
  };
  // The short effects first: the first taps want them; the music can come a moment later.
  for (const auto& [name, recipe] : book.effects) {
    if (stopping_) return;
    add(name, synth::RenderEffect(recipe));
  }
  for (const auto& [name, recipe] : book.loops) {
    if (stopping_) return;
    add(name, synth::RenderLoop(recipe));
  }
  if (loaded == 0) Log::Error("[Audio] no sounds loaded; the game runs silent");
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                  started)
                .count();
  Log::Info("[Audio] {0} sounds synthesised in {1} ms", loaded, ms);
}

void SdlAudio::Adopt() {
  std::vector<Made> made;
  {
    std::lock_guard lock(madeMutex_);
    if (made_.empty()) return;
    made.swap(made_);
  }
  for (Made& m : made) {
    auto it = sounds_.find(m.name);
    if (it == sounds_.end() || !m.chunk) continue;
    it->second.chunk = m.chunk;
  }
}

void SdlAudio::WaitUntilReady() {
  if (synthesiser_.joinable()) synthesiser_.join();
  Adopt();
}

SdlAudio::~SdlAudio() {
  stopping_ = true;
  if (synthesiser_.joinable()) synthesiser_.join();
  Adopt();
  Mix_HaltChannel(-1);
  for (auto& [name, sound] : sounds_)
    if (sound.chunk) Mix_FreeChunk(sound.chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_open = false;
}

size_t SdlAudio::SampleBytes() const {
  size_t bytes = 0;
  for (const auto& [name, sound] : sounds_)
    if (sound.chunk) bytes += sound.chunk->alen;
  return bytes;
}

void SdlAudio::Play(std::string_view name) { Start(name, 0); }

void SdlAudio::FadeIn(std::string_view name, float seconds) {
  Start(name, std::max(0, static_cast<int>(std::lround(seconds * 1000.0f))));
}

void SdlAudio::Start(std::string_view name, int fadeMs) {
  Adopt();
  const Sound* sound = Find(name);
  // Not synthesised yet: skipped rather than waited for.
  if (!sound || !sound->chunk) return;
  int channel = sound->loopChannel;
  if (channel >= 0) {
    if (IsPlaying(name)) return;
    // End a fade-out still running (the mixer would keep writing its volume), then set the
    // volume a fade-in aims for.
    Mix_HaltChannel(channel);
    Mix_Volume(channel, MixerVolume(musicVolume_));
    int loops = -1;  // forever
    channel = fadeMs > 0 ? Mix_FadeInChannel(channel, sound->chunk, loops, fadeMs)
                         : Mix_PlayChannel(channel, sound->chunk, loops);
  } else {
    channel = fadeMs > 0 ? Mix_FadeInChannel(-1, sound->chunk, 0, fadeMs)
                         : Mix_PlayChannel(-1, sound->chunk, 0);
  }
  if (channel < 0) {
    // Every effect channel busy: dropping one more effect is inaudible in that din.
    Log::Debug("[Audio] \"{0}\" not played ({1})", name, Mix_GetError());
    return;
  }
  channelNames_[static_cast<size_t>(channel)] = std::string(name);
}

void SdlAudio::Stop(std::string_view name) {
  const Sound* sound = Find(name);
  if (!sound) return;
  if (sound->loopChannel >= 0) {
    // The mixer will not fade a silent channel (muted, or a fade-in just begun): cut it then.
    if (IsPlaying(name) && Mix_FadeOutChannel(sound->loopChannel, kStopFadeMs) == 0)
      Mix_HaltChannel(sound->loopChannel);
    return;
  }
  for (int ch = loopChannels_; ch < static_cast<int>(channelNames_.size()); ++ch)
    if (channelNames_[static_cast<size_t>(ch)] == name && Mix_Playing(ch)) Mix_HaltChannel(ch);
}

bool SdlAudio::IsPlaying(std::string_view name) const { return ChannelOf(name) >= 0; }

int SdlAudio::ChannelOf(std::string_view name) const {
  const Sound* sound = Find(name);
  if (!sound) return -1;
  if (sound->loopChannel >= 0) {
    int ch = sound->loopChannel;
    // A loop fading out after Stop counts as stopped, so that Play starts it again.
    bool playing = Mix_Playing(ch) && Mix_FadingChannel(ch) != MIX_FADING_OUT;
    return playing ? ch : -1;
  }
  for (int ch = loopChannels_; ch < static_cast<int>(channelNames_.size()); ++ch)
    if (channelNames_[static_cast<size_t>(ch)] == name && Mix_Playing(ch)) return ch;
  return -1;
}

void SdlAudio::SetCategoryVolume(std::string_view category, float volume) {
  volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  if (category == "Sound") {
    soundVolume_ = volume;
  } else if (category == "Music") {
    musicVolume_ = volume;
  } else {
    ReportOnce("volume category \"" + std::string(category) + "\"");
    return;
  }
  ApplyVolumes();
}

float SdlAudio::CategoryVolume(std::string_view category) const {
  if (category == "Sound") return soundVolume_;
  if (category == "Music") return musicVolume_;
  return 1.0f;
}

void SdlAudio::Update(double /*now*/) {
  Adopt();
  // The mixer restores a fading channel's old volume when the fade ends, dropping any change
  // made meanwhile; put the category volume back.
  for (int ch = 0; ch < static_cast<int>(channelNames_.size()); ++ch) {
    if (Mix_FadingChannel(ch) != MIX_NO_FADING) continue;
    int wanted = MixerVolume(ch < loopChannels_ ? musicVolume_ : soundVolume_);
    if (Mix_Volume(ch, -1) != wanted) Mix_Volume(ch, wanted);
  }
}

void SdlAudio::ApplyVolumes() {
  for (int ch = 0; ch < static_cast<int>(channelNames_.size()); ++ch)
    Mix_Volume(ch, MixerVolume(ch < loopChannels_ ? musicVolume_ : soundVolume_));
}

const SdlAudio::Sound* SdlAudio::Find(std::string_view name) const {
  auto it = sounds_.find(name);
  if (it != sounds_.end()) return &it->second;
  ReportOnce("sound \"" + std::string(name) + "\"");
  return nullptr;
}

void SdlAudio::ReportOnce(const std::string& what) const {
  if (reported_.insert(what).second) Log::Error("[Audio] unknown {0}; ignored", what);
}

std::unique_ptr<AudioController> CreateSdlAudio(const RecipeBook& book) {
  return SdlAudio::Open(book);
}

std::unique_ptr<AudioController> CreateSdlAudio() {
  return CreateSdlAudio(LoadRecipes(DefaultRecipesFile()));
}

}  // namespace sh
