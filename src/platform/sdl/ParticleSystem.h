#pragma once
// Runs the particles of every effect the scene shows. Each effect simulates in
// fixed 1/60 s steps of game time from its own start, with a random stream
// seeded from the effect itself, so the picture at a given game time does not
// depend on how often it is drawn. Particles live in the effect node's space.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Geometry.h"
#include "platform/sdl/CosmeticRandom.h"
#include "platform/sdl/ParticleStyles.h"

namespace sh {

class ParticleEffect;

struct Particle {
  Vec2 position;
  Vec2 velocity;
  float age = 0.0f;
  float life = 1.0f;
  float sizeScale = 1.0f;
  uint8_t emitter = 0;
};

class ParticleSystem {
 public:
  static constexpr double kStep = 1.0 / 60.0;

  // Brings the effect's particles up to game time `now` and returns them (null
  // for an effect name without a style; that name is reported once).
  const std::vector<Particle>* Update(const ParticleEffect& effect, uint64_t sceneOrder,
                                      double now);
  const ParticleStyle* StyleOf(const ParticleEffect& effect) const;
  // Forgets effects not updated since the last call (they left the scene).
  void EndFrame();
  size_t LiveEffects() const { return states_.size(); }
  size_t LiveParticles() const;

 private:
  struct State {
    const ParticleStyle* style = nullptr;
    std::string effectName;
    double startTime = 0.0;
    double simTime = 0.0;
    std::vector<float> emitDebt;  // fractional particles owed per emitter
    std::vector<Particle> particles;
    CosmeticRandom random;
    bool seen = false;
    bool initialised = false;
  };
  void Reset(State& state, const ParticleEffect& effect, uint64_t sceneOrder, double now);
  void Step(State& state, bool emitting, bool looping, double stepStart);
  void Emit(State& state, uint8_t emitterIndex);

  std::unordered_map<const ParticleEffect*, State> states_;
  std::vector<std::string> reportedMissing_;
};

}  // namespace sh
