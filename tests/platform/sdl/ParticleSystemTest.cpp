/*
 * Checks that particles follow from game time and not from how often they are drawn, and that
 * effects end, start over and are forgotten. Each test puts a ParticleEffect on a bare node and
 * calls ParticleSystem::Update with a chosen time, so neither a window nor a renderer is needed.
 * Update gives the particles alive at that time, or null for a name without a style.
 */
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/sdl/ParticleSystem.h"

namespace sh {
namespace {

TEST(ParticleSystem, EveryNamedEffectHasAStyleThatShowsParticles) {
  const char* names[] = {"leapParticle",
                         "moveParticleup",
                         "moveParticledown",
                         "moveParticleleft",
                         "moveParticleright",
                         "bloodParticle",
                         "stunParticle",
                         "stunParticleLoop",
                         "lavaParticle",
                         "bombParticle",
                         "bombBurnParticle",
                         "runeParticle",
                         "teleportParticle",
                         "chestParticle",
                         "ButtonParticles",
                         "MenuParticles",
                         "dust"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    ASSERT_NE(FindParticleStyle(name), nullptr);
    Node n("fx");
    auto* fx = n.AddComponent<ParticleEffect>();
    fx->effectName = name;
    // Looping keeps short bursts from having died out by the time of the check.
    fx->looping = true;
    ParticleSystem system;
    const std::vector<Particle>* alive = system.Update(*fx, 1, 0.5);
    ASSERT_NE(alive, nullptr);
    EXPECT_GT(alive->size(), 0u);
  }
}

TEST(ParticleSystem, TheSameGameTimeGivesTheSameParticlesHoweverOftenItIsDrawn) {
  Node n("fx");
  auto* fx = n.AddComponent<ParticleEffect>();
  fx->effectName = "bloodParticle";
  fx->startTime = 2.0;
  ParticleSystem everyFrame;
  ParticleSystem once;
  // One system is stepped through 31 frames from 2.0 to 2.5 seconds, the other jumps straight to
  // 2.5. Both must end with the same particles in the same places.
  for (int f = 0; f <= 30; ++f) everyFrame.Update(*fx, 5, 2.0 + f / 60.0);
  const std::vector<Particle> a = *everyFrame.Update(*fx, 5, 2.5);
  const std::vector<Particle> b = *once.Update(*fx, 5, 2.5);
  ASSERT_EQ(a.size(), b.size());
  ASSERT_FALSE(a.empty());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].position, b[i].position);
}

TEST(ParticleSystem, ASpawnAgainStartsOverAndAOneShotEnds) {
  Node n("fx");
  auto* fx = n.AddComponent<ParticleEffect>();
  fx->effectName = "leapParticle";
  ParticleSystem system;
  EXPECT_GT(system.Update(*fx, 1, 0.1)->size(), 0u);
  EXPECT_EQ(system.Update(*fx, 1, 3.0)->size(), 0u);  // the burst has died out
  // A changed start time is all that marks a new spawn. At 3.1 the effect is again 0.1 seconds
  // old, as in the first check.
  fx->startTime = 3.0;                                // the pool handed it out again
  EXPECT_GT(system.Update(*fx, 1, 3.1)->size(), 0u);
  // Not drawn for a frame: forgotten.
  system.EndFrame();
  // The first call closes the frame in which the effect was updated; the second closes one without
  // it, and that drops it.
  system.EndFrame();
  EXPECT_EQ(system.LiveEffects(), 0u);
}

TEST(ParticleSystem, AnUnknownEffectIsReportedOnceAndDrawsNothing) {
  // Set up before the first Update so that it catches the message.
  LogCapture log;
  Node n("fx");
  auto* fx = n.AddComponent<ParticleEffect>();
  fx->effectName = "noSuchEffect";
  ParticleSystem system;
  EXPECT_EQ(system.Update(*fx, 1, 0.2), nullptr);
  EXPECT_EQ(system.Update(*fx, 1, 0.3), nullptr);
  EXPECT_EQ(log.Count("noSuchEffect"), 1u);
}

}  // namespace
}  // namespace sh
