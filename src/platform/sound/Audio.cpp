/*
 * Records plays instead of making sound. played_ is a log of requested names, trimmed at the
 * front, while playing_ holds the loops started and not yet stopped; one-shots do not enter it, so
 * IsPlaying is false for them.
 */
#include "platform/sound/Audio.h"

#include <algorithm>

namespace sh {

namespace {
// Music and ambience loop until stopped; sound effects are one-shots.
bool IsLoop(std::string_view name) { return name.ends_with("Music") || name.ends_with("Ambient"); }
}  // namespace

void HeadlessAudio::Play(std::string_view name) {
  // At 8192 entries the oldest 4096 go in one erase, which spares a shift of the whole vector at
  // each play. PlayCount sees just what is left.
  if (played_.size() >= 2 * kKeptPlays)
    played_.erase(played_.begin(), played_.begin() + static_cast<std::ptrdiff_t>(kKeptPlays));
  played_.emplace_back(name);
  if (IsLoop(name) && !IsPlaying(name)) playing_.emplace_back(name);
}

void HeadlessAudio::Stop(std::string_view name) {
  std::erase_if(playing_, [name](const std::string& n) { return n == name; });
}

bool HeadlessAudio::IsPlaying(std::string_view name) const {
  return std::find(playing_.begin(), playing_.end(), name) != playing_.end();
}

void HeadlessAudio::FadeIn(std::string_view name, float /*seconds*/) { Play(name); }

void HeadlessAudio::SetCategoryVolume(std::string_view category, float volume) {
  volumes_[std::string(category)] = std::clamp(volume, 0.0f, 1.0f);
}

float HeadlessAudio::CategoryVolume(std::string_view category) const {
  // A category that was never set counts as full volume.
  auto it = volumes_.find(category);
  return it == volumes_.end() ? 1.0f : it->second;
}

size_t HeadlessAudio::PlayCount(std::string_view name) const {
  return static_cast<size_t>(std::count(played_.begin(), played_.end(), name));
}

}  // namespace sh
