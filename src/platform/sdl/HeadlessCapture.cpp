/*
 * Runs the game loop without a window: checks the settings, sets up SDL, an offscreen target,
 * clips and renderer, then steps and draws frame by frame before saving the picture. The engine is
 * the caller's and keeps the state it has reached.
 */
#include "platform/sdl/HeadlessCapture.h"

#include "platform/assets/AssetPaths.h"
#include "platform/sdl/ClipSet.h"
#include "platform/sdl/FrameClock.h"
#include "platform/sdl/OffscreenTarget.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/SdlSession.h"

namespace sh {

bool CaptureFrames(Engine& engine, const CaptureConfig& config, std::string& error,
                   const std::function<void()>& afterStep) {
  if (config.frames < 1) {
    error = "--frames must be 1 or more";
    return false;
  }
  FrameClock clock;
  if (!clock.SetSpeed(config.speed)) {
    error = "the speed must be 1, 2 or 4";
    return false;
  }
  SdlSession session(false);
  if (!session.Ok()) {
    error = session.Error();
    return false;
  }
  // Declared after the session, so it is destroyed before it.
  OffscreenTarget target(config.width, config.height);
  if (!target.Ok()) {
    error = target.Error();
    return false;
  }
  ClipSet clips;
  // The result is not checked: clips that did load are still drawn.
  clips.Load(AssetsDir() / "clips");
  SdlRenderer renderer(target.Renderer(), &clips, config.renderer);
  // A language chosen in the menus changes the fonts here as in the window.
  auto previous = engine.platform.languageChanged;
  // The handler refers to the local renderer, so the previous one must be put back before this
  // function returns.
  engine.platform.languageChanged = [&renderer](const std::string& language) {
    renderer.SetLanguage(language);
  };
  for (int frame = 0; frame < config.frames; ++frame) {
    // The same accumulator as the window, fed exact display frames.
    int steps = clock.Advance(FrameClock::kStep);
    // Each displayed frame yields one step times the speed: 30 frames at speed 4 run 120 steps but
    // draw 30 times.
    for (int i = 0; i < steps; ++i) {
      SdlApp::StepGame(engine, clips);
      if (afterStep) afterStep();
    }
    renderer.Render(*engine.sceneRoot, engine.Time());
  }
  engine.platform.languageChanged = previous;
  if (!renderer.RenderToPng(config.png)) {
    error = "the screenshot " + config.png.string() + " could not be written";
    return false;
  }
  return true;
}

}  // namespace sh
