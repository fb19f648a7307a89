/*
 * Drives a game in fixed frames, with Step running the parts of a frame in a set order. RunUntil
 * and RunFrames repeat Step, while FastForwardUntil asks QuietFrames how far it can jump, lets
 * SkipQuietFrames do so, then steps on. Construction makes the engine the current one that
 * Instance returns, and destruction withdraws it.
 */
#include "platform/engine/Engine.h"

#include "platform/engine/CurrentInstance.h"

namespace sh {

Engine::Engine(EngineConfig config)
    : random(config.randomSeed),
      prefs(config.preferencesFile),
      audioController(config.audio ? std::move(config.audio) : std::make_unique<HeadlessAudio>()),
      sceneRoot(std::make_unique<Node>("Scene")) {
  headlessAudio_ = dynamic_cast<HeadlessAudio*>(audioController.get()) != nullptr;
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

// Needs a current engine on this thread; ask HasInstance first where there may be none.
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
  // Multiplied from the frame number rather than summed, so rounding does not build up and
  // SkipQuietFrames arrives at the same time.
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

int Engine::QuietFrames(int most) const {
  if (most <= 0 || !headlessAudio_ || web.InFlight() != 0) return 0;
  constexpr double dt = Scheduler::kFrameStep;
  const uint64_t now = scheduler.Frame();
  // Something due at `limit` or later leaves all `most` frames quiet.
  uint64_t next = now + static_cast<uint64_t>(most) + 1;
  next = scheduler.NextReadyFrame(dt, next);
  // At `now + 2` or sooner at most one frame is quiet, too few for FastForwardUntil to skip, so
  // the other searches are spared.
  if (next > now + 2) next = tweens.NextEventFrame(now, dt, next);
  if (next > now + 2) next = pool.NextDueFrame(now, dt, next);
  // The frame with the event is not counted: at frame 10, something due at 13 leaves 11 and 12, so
  // 2.
  return static_cast<int>(next - now - 1);
}

void Engine::SkipQuietFrames(int frames) {
  const uint64_t last = scheduler.Frame() + static_cast<uint64_t>(frames);
  const double at = static_cast<double>(last) * Scheduler::kFrameStep;
  scheduler.JumpTo(last);
  pool.Update(at);
  // One update puts every tween where the skipped frames would have left it.
  tweens.SetTime(at);
  tweens.Update(at);
}

bool Engine::FastForwardUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames;) {
    if (done()) return true;
    const int quiet = QuietFrames(maxFrames - i);
    if (quiet > 1) {
      SkipQuietFrames(quiet);
      i += quiet;
      // The skip used up the whole budget, so no further frame may run.
      if (i >= maxFrames) break;
    }
    Step();
    ++i;
  }
  return done();
}

}  // namespace sh
