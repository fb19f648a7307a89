/*
 * Turns linear progress into eased progress with one closed formula per curve, and maps curves to
 * and from their names through a single table. Evaluate handles both ends itself, so the formulas
 * only see t strictly between 0 and 1.
 */
#include "platform/engine/Ease.h"

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace sh {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;

// Four parabolas that meet at 1, with low points at 0.75, 0.9375 and 0.984375 between the bounces.
// For t = 0.5 the second applies: 7.5625 * 0.04545^2 + 0.75 is about 0.766.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

constexpr std::array<std::pair<Ease, std::string_view>, kEaseCount> kNames{{
    {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},
    {Ease::OutExpo, "OutExpo"},
    {Ease::OutElastic, "OutElastic"},
    {Ease::InBack, "InBack"},
    {Ease::OutBack, "OutBack"},
    {Ease::OutBounce, "OutBounce"},
}};
// A curve added before OutBounce without a row here leaves the last entry blank, which fails the
// build.
static_assert(kNames.back().first == Ease::OutBounce && kNames.back().second == "OutBounce");
}  // namespace

float Evaluate(Ease ease, float t) {
  if (t <= 0.0f) return 0.0f;
  // OutExpo's formula alone would stop at 1 - 2^-10, about 0.999.
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine:
      return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine:
      return -0.5f * (std::cos(kPi * t) - 1.0f);
    case Ease::InQuad:
      return t * t;
    case Ease::OutExpo:
      return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::OutElastic:
      return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * (2.0f * kPi / 3.0f)) +
             1.0f;
    case Ease::InBack:
      // Dips below 0 first: t = 0.5 gives about -0.088, so callers must accept values outside [0,
      // 1].
      return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      float u = t - 1.0f;
      return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
    }
    case Ease::OutBounce:
      return OutBounce(t);
  }
  return t;
}

std::optional<Ease> EaseFromName(std::string_view name) {
  for (const auto& [e, n] : kNames)
    if (n == name) return e;
  return std::nullopt;
}

std::string_view EaseName(Ease ease) {
  for (const auto& [e, n] : kNames)
    if (e == ease) return n;
  return "Linear";
}

}  // namespace sh
