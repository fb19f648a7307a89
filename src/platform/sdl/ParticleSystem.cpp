/*
 * Keeps one simulation state per effect, keyed by the effect's address, and advances it in fixed
 * steps. Update creates or restarts the state and calls Step until it catches up with game time;
 * Step moves and removes old particles, then has Emit add new ones. EndFrame belongs after a
 * frame's Update calls, because it erases the states that none of them marked as seen. The
 * particle list Update returns lives inside that state, so it must not be used once the state is
 * erased.
 */
#include "platform/sdl/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>

#include "platform/engine/Log.h"
#include "platform/engine/SpriteRenderer.h"

namespace sh {

namespace {
// Folds the start time's raw bits and the scene order into the name's hash, so equal effects
// started at the same moment still get different seeds.
uint64_t MixSeed(const std::string& name, double startTime, uint64_t sceneOrder) {
  uint64_t bits = 0;
  std::memcpy(&bits, &startTime, sizeof bits);
  uint64_t h = std::hash<std::string>{}(name);
  h ^= bits + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  h ^= sceneOrder + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  return h;
}
}  // namespace

// Null means either that the effect has no state yet or that its name has no style.
const ParticleStyle* ParticleSystem::StyleOf(const ParticleEffect& effect) const {
  auto it = states_.find(&effect);
  return it == states_.end() ? nullptr : it->second.style;
}

size_t ParticleSystem::LiveParticles() const {
  size_t n = 0;
  for (const auto& [fx, state] : states_) n += state.particles.size();
  return n;
}

void ParticleSystem::Reset(State& state, const ParticleEffect& effect, uint64_t sceneOrder,
                           double now) {
  state.initialised = true;
  state.style = FindParticleStyle(effect.effectName);
  state.effectName = effect.effectName;
  state.startTime = effect.startTime;
  state.particles.clear();
  state.random.Seed(MixSeed(effect.effectName, effect.startTime, sceneOrder));
  state.emitDebt.assign(state.style ? state.style->emitters.size() : 0, 0.0f);
  state.simTime = effect.startTime;
  if (!state.style) return;
  // Joining late: start where the oldest particle still alive would have been born,
  // so a looping effect appears already running.
  double window = state.style->LongestLife() + state.style->LongestEmission() + kStep;
  if (now - effect.startTime > window) {
    // Whole steps keep simTime on the grid counted from the start. With a window of 3.0167 s and
    // 100.01 s elapsed, 5819 steps are skipped.
    double steps = std::floor((now - window - effect.startTime) / kStep);
    state.simTime = effect.startTime + steps * kStep;
    // A debt this far below -1 works as an off switch: Step tests for it before both bursts and
    // steady emission.
    if (!effect.looping) state.emitDebt.assign(state.emitDebt.size(), -1e9f);  // long done
  }
}

const std::vector<Particle>* ParticleSystem::Update(const ParticleEffect& effect,
                                                    uint64_t sceneOrder, double now) {
  State& state = states_[&effect];
  // A pooled effect spawned again gets a new start time: it starts over.
  if (!state.initialised || state.startTime != effect.startTime ||
      state.effectName != effect.effectName)
    Reset(state, effect, sceneOrder, now);
  // Set for an unknown style too, so its state survives EndFrame and is not reset every frame.
  state.seen = true;
  if (!state.style) {
    if (std::find(reportedMissing_.begin(), reportedMissing_.end(), effect.effectName) ==
        reportedMissing_.end()) {
      reportedMissing_.push_back(effect.effectName);
      Log::Error("No particle style for effect '{0}'; nothing is drawn for it.", effect.effectName);
    }
    return nullptr;
  }
  // A long gap (a paused window) is not replayed step by step.
  if (now - state.simTime > 10.0) state.simTime = now - 10.0;
  // The small tolerance keeps rounding from pushing a step that is due now into the next call.
  while (state.simTime + kStep <= now + 1e-9) {
    Step(state, effect.playing, effect.looping, state.simTime);
    state.simTime += kStep;
  }
  return &state.particles;
}

void ParticleSystem::Step(State& state, bool emitting, bool looping, double stepStart) {
  const auto dt = static_cast<float>(kStep);
  const auto& emitters = state.style->emitters;
  // Age and move what is alive.
  for (Particle& p : state.particles) {
    const EmitterStyle& e = emitters[p.emitter];
    p.age += dt;
    p.velocity.y += e.gravity * dt;
    // Drag 3 keeps 0.95 of the speed per step. The clamp stops a drag above 60 from reversing the
    // motion.
    float keep = std::max(0.0f, 1.0f - e.drag * dt);
    p.velocity.x *= keep;
    p.velocity.y *= keep;
    p.position.x += p.velocity.x * dt;
    p.position.y += p.velocity.y * dt;
  }
  std::erase_if(state.particles, [](const Particle& p) { return p.age >= p.life; });

  // A stopped effect gets no new particles, but those alive have already been moved and fade out
  // normally.
  if (!emitting) return;
  double elapsed = stepStart - state.startTime;
  for (size_t i = 0; i < emitters.size(); ++i) {
    const EmitterStyle& e = emitters[i];
    auto index = static_cast<uint8_t>(i);
    // Half a step of slack picks out the first step alone, despite rounding: elapsed is about 0
    // there and 1/60 on the next.
    if (elapsed < kStep * 0.5) {
      if (state.emitDebt[i] > -1.0f)
        for (int n = 0; n < e.burst; ++n) Emit(state, index);
    }
    bool inWindow = looping || elapsed < e.duration;
    if (!inWindow || e.rate <= 0.0f || state.emitDebt[i] < -1.0f) continue;
    // The fraction carries over between steps. At rate 100 a step adds about 1.67: the first emits
    // one and keeps 0.67, the next reaches 2.33 and emits two.
    state.emitDebt[i] += e.rate * dt;
    while (state.emitDebt[i] >= 1.0f) {
      state.emitDebt[i] -= 1.0f;
      Emit(state, index);
    }
  }
}

// The draws come from the effect's own stream, so adding or reordering them changes every later
// particle of that effect.
void ParticleSystem::Emit(State& state, uint8_t emitterIndex) {
  const EmitterStyle& e = state.style->emitters[emitterIndex];
  CosmeticRandom& rnd = state.random;
  Particle p;
  p.emitter = emitterIndex;
  Vec2 at = e.offset;
  if (e.shape == EmitterStyle::Shape::Box) {
    float ox = rnd.Range(-0.5f, 0.5f);
    float oy = rnd.Range(-0.5f, 0.5f);
    at.x += ox * e.box.x;
    at.y += oy * e.box.y;
  } else if (e.shape == EmitterStyle::Shape::Circle) {
    float a = rnd.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
    // The square root spreads particles evenly over the area: a draw of 0.25 gives half the
    // radius, which encloses a quarter of the circle.
    float r = e.box.x * std::sqrt(rnd.Unit());
    at.x += r * std::cos(a);
    at.y += r * std::sin(a);
  }
  p.position = at;
  // Spread is the full cone, so angle 90 with spread 60 gives 60 to 120 degrees.
  float degrees = e.angle + rnd.Range(-0.5f, 0.5f) * e.spread;
  float radians = degrees * std::numbers::pi_v<float> / 180.0f;
  float speed = rnd.Range(e.speedMin, e.speedMax);
  p.velocity = Vec2{speed * std::cos(radians), speed * std::sin(radians)};
  p.life = rnd.Range(e.lifeMin, e.lifeMax);
  p.sizeScale = 1.0f + rnd.Range(-e.sizeJitter, e.sizeJitter);
  state.particles.push_back(p);
}

void ParticleSystem::EndFrame() {
  for (auto it = states_.begin(); it != states_.end();) {
    if (!it->second.seen) {
      // Erasing returns the next entry, so the loop advances by itself only in the other branch.
      it = states_.erase(it);
    } else {
      it->second.seen = false;
      ++it;
    }
  }
}

}  // namespace sh
