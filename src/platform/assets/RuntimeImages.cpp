#include "platform/assets/RuntimeImages.h"

namespace sh {

RuntimeImages& RuntimeImages::Instance() {
  static RuntimeImages images;
  return images;
}

std::optional<std::string> RuntimeImages::Add(std::string_view bytes) {
  if (!decoder_ || bytes.empty()) return std::nullopt;
  std::optional<Vec2> size = decoder_(bytes);
  if (!size || size->x < 1.0f || size->y < 1.0f) return std::nullopt;
  std::string name = std::string(kPrefix) + std::to_string(next_++);
  images_[name] = Image{std::string(bytes), *size};
  return name;
}

const RuntimeImages::Image* RuntimeImages::Find(std::string_view name) const {
  if (name.substr(0, kPrefix.size()) != kPrefix) return nullptr;
  auto it = images_.find(name);
  return it == images_.end() ? nullptr : &it->second;
}

void RuntimeImages::Remove(const std::string& name) { images_.erase(name); }

}  // namespace sh
