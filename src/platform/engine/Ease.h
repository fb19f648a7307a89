#pragma once
// The named easing curves tweens use.

#include <cstddef>
#include <optional>
#include <string_view>

namespace sh {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutExpo,
  OutElastic,
  InBack,
  OutBack,
  OutBounce
};
// Number of eases: OutBounce stays the last one.
inline constexpr size_t kEaseCount = static_cast<size_t>(Ease::OutBounce) + 1;

// Maps t in [0, 1] to eased progress; 0 -> 0 and 1 -> 1 for every curve.
float Evaluate(Ease ease, float t);
std::optional<Ease> EaseFromName(std::string_view name);
std::string_view EaseName(Ease ease);

}  // namespace sh
