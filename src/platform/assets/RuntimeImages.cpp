/*
 * Keeps decoded pictures in one shared map and a running byte total that Add raises and Remove
 * lowers. Add makes up the name that Find and Remove later take.
 */
#include "platform/assets/RuntimeImages.h"

namespace sh {

RuntimeImages& RuntimeImages::Instance() {
  static RuntimeImages images;
  return images;
}

std::optional<std::string> RuntimeImages::Add(DecodedPicture picture) {
  const size_t bytes = picture.pixels.size();
  // Four bytes a pixel: a 2 x 3 picture must bring exactly 24.
  if (picture.width < 1 || picture.height < 1 ||
      bytes != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4)
    return std::nullopt;
  // Tested before `next_` advances, so a refused picture uses up no name.
  if (totalBytes_ + bytes > kMaxTotalBytes) return std::nullopt;
  std::string name = std::string(kPrefix) + std::to_string(next_++);
  const Vec2 size{static_cast<float>(picture.width), static_cast<float>(picture.height)};
  images_[name] = Image{std::make_shared<const std::string>(std::move(picture.pixels)), size};
  totalBytes_ += bytes;
  return name;
}

const RuntimeImages::Image* RuntimeImages::Find(std::string_view name) const {
  if (name.substr(0, kPrefix.size()) != kPrefix) return nullptr;
  auto it = images_.find(name);
  return it == images_.end() ? nullptr : &it->second;
}

void RuntimeImages::Remove(const std::string& name) {
  auto it = images_.find(name);
  if (it == images_.end()) return;
  // Must come before the erase, which ends the entry.
  totalBytes_ -= it->second.pixels->size();
  images_.erase(it);
}

}  // namespace sh
