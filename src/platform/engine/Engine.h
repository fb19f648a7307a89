#pragma once
// The engine context: clock and scheduler, tweens, object pool, engine random,
// preferences, audio and the scene root. One exists per process (per test);
// game code reaches it through Engine::Instance().

#include <functional>
#include <memory>

#include "platform/engine/EngineRandom.h"
#include "platform/engine/Node.h"
#include "platform/engine/ObjectPool.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/Tween.h"
#include "platform/services/PlatformServices.h"
#include "platform/sound/Audio.h"
#include "platform/storage/Preferences.h"
#include "platform/web/WebClient.h"

namespace sh {

struct EngineConfig {
  uint64_t randomSeed = 1;
  std::filesystem::path preferencesFile;   // empty: preferences live in memory only
  std::unique_ptr<AudioController> audio;  // null: headless audio
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Instance();
  static bool HasInstance();
  // Makes this engine, its clock, tweens and pool the ones game code reaches. For a tool that
  // keeps two games alive and drives them in turn; an engine made later still goes first.
  void MakeCurrent();

  // One fixed frame of game time: routines, then tweens, then timed pool returns.
  void Step(double dt = Scheduler::kFrameStep);
  // Steps frames until `done` holds (checked before each frame); false after `maxFrames`.
  bool RunUntil(const std::function<bool()>& done, int maxFrames);
  void RunFrames(int frames);
  // As RunUntil, but a stretch of frames in which nothing would happen except tweens moving
  // on (no routine resumes, no tween starts or ends, nothing returns to the pool, no answer is
  // awaited) is run as its last frame alone: the end state is the one stepping reaches. So
  // `done`, like every WaitUntil condition, must read only what routines and callbacks change,
  // never a tweened value. Headless games only: a window draws every frame.
  bool FastForwardUntil(const std::function<bool()>& done, int maxFrames);

  double Time() const { return scheduler.Time(); }

  // Runs at the start of every frame, before anything of it, as the window's input does: what
  // stands in for the player (the replay viewer) acts here, between frames.
  std::function<void()> beforeFrame;

  // The finger (or mouse button) is held on the screen; the window's input keeps it.
  bool pointerDown = false;

  // Declared first so it is destroyed last: frames may reference everything below.
  Scheduler scheduler;
  Tweener tweens;
  EngineRandom random;
  Preferences prefs;
  PlatformServices platform;
  std::unique_ptr<AudioController> audioController;
  ObjectPool pool;
  std::unique_ptr<Node> sceneRoot;
  // Answers reach their routines at the start of a frame (see WebClient).
  WebClient web;

  AudioController& audio() { return *audioController; }

 private:
  // Frames from now, `most` at the most, that would only move tweens along.
  int QuietFrames(int most) const;
  void SkipQuietFrames(int frames);

  bool headlessAudio_ = false;  // a sound device is fed every frame: nothing is skipped then
};

}  // namespace sh
