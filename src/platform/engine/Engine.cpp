#include "platform/engine/Engine.h"

#include "platform/engine/CurrentInstance.h"

namespace sh {

Engine::Engine(EngineConfig config)
    : random(config.randomSeed),
      prefs(config.preferencesFile),
      audioController(config.audio ? std::move(config.audio) : std::make_unique<HeadlessAudio>()),
      sceneRoot(std::make_unique<Node>("Scene")) {
  CurrentInstance<Engine>::Add(this);
}

Engine::~Engine() {
  // Routine frames go first: their locals may point into the scene.
  scheduler.Clear();
  // Nothing is drawn again: each dying node need not look for its tweens.
  tweens.Clear();
  sceneRoot.reset();
  scheduler.Sweep();
  CurrentInstance<Engine>::Remove(this);
}

Engine& Engine::Instance() { return *CurrentInstance<Engine>::Get(); }
bool Engine::HasInstance() { return CurrentInstance<Engine>::Get() != nullptr; }

void Engine::MakeCurrent() {
  CurrentInstance<Engine>::Set(this);
  scheduler.MakeCurrent();
  tweens.MakeCurrent();
  pool.MakeCurrent();
}

void Engine::Step(double dt) {
  if (beforeFrame) beforeFrame();
  double next = static_cast<double>(scheduler.Frame() + 1) * dt;
  tweens.SetTime(next);
  pool.Update(next);
  web.Deliver();
  scheduler.Tick(dt);
  tweens.Update(scheduler.Time());
  audioController->Update(scheduler.Time());
  scheduler.Sweep();
}

bool Engine::RunUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Step();
  }
  return done();
}

void Engine::RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) Step();
}

}  // namespace sh
