#pragma once
// The game window and its loop: events, then as many fixed 1/60 s logic steps
// as real time (times the game speed) calls for, then one drawn frame when the
// picture changed; while it stands still the loop sleeps on events.

#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/sdl/ClipSet.h"
#include "platform/sdl/FrameClock.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlSession.h"

namespace sh {

struct WindowConfig {
  // 0 x 0: portrait, fitted to the display (at most 90% of its height).
  int width = 720;
  int height = 1280;
  // SDL_WINDOWPOS_CENTERED unless a remembered place is given.
  int x = SDL_WINDOWPOS_CENTERED;
  int y = SDL_WINDOWPOS_CENTERED;
  // A size and place from an earlier start (x and y the frame's corner): kept inside a display
  // that still exists, else fitted as on a first start. The frame's extra width and height.
  bool remembered = false;
  int frameWidth = 0;
  int frameHeight = 0;
  std::string title = "Shield & Hook";
  // The window's class (X11) or app id (Wayland): the desktop entry's id, so a dock matches the
  // window to its launcher and icon. Empty: SDL's default, the executable's name.
  std::string appId;
  // An SVG drawn as the window's own icon; empty or unreadable: the desktop's generic one.
  std::string iconFile;
  bool fullscreen = false;
  bool software = false;    // pin SDL's software renderer
  double maxSeconds = 0.0;  // > 0: close by itself after this much real time
  RendererConfig renderer;
};

class SdlApp {
 public:
  explicit SdlApp(Engine& engine);
  ~SdlApp();
  SdlApp(const SdlApp&) = delete;
  SdlApp& operator=(const SdlApp&) = delete;

  // Opens the window; false with `error` set when SDL or the window cannot start.
  bool Open(const WindowConfig& config, std::string& error);
  void SetCallbacks(InputCallbacks callbacks);
  // Runs after every logic step (the game's own per-step checks).
  std::function<void()> afterStep;
  // True while the game wants the display awake (a board in play); unset: never held awake.
  std::function<bool()> keepAwake;

  // Loops until the window closes or Quit() is called; returns the exit code.
  int Run();
  void Quit() { running_ = false; }
  void ToggleFullscreen();
  // Opens pages, closes the game, reports the device's locales, sets the speed and the fonts.
  void ConnectPlatform(PlatformServices& platform);

  // The window's place, for remembering it: the frame's corner (where the window manager puts
  // a window opened there) and the client area's size.
  struct Placement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int frameWidth = 0;
    int frameHeight = 0;
    bool fullscreen = false;
  };
  Placement CurrentPlacement() const;
  // A portrait 9:16 window at most 90% of the display's usable height.
  static void FitToDisplay(int displayWidth, int displayHeight, int& width, int& height);

  FrameClock& clock() { return clock_; }
  SdlRenderer& renderer() { return *renderer_; }
  SdlInput& input() { return *input_; }
  ClipSet& clips() { return clips_; }
  SDL_Window* window() const { return window_; }
  float ScreenRatio() const;
  // Frames drawn and presented so far; a still picture is not drawn again.
  uint64_t PresentedFrames() const { return presented_; }

  // One logic step: the engine's frame, then the clips' frames.
  static void StepGame(Engine& engine, const ClipSet& clips);

 private:
  void SyncPixelRatio();
  // Learns how far from the asked place the window manager put the window, from its first
  // reports until the player first acts or a few seconds have passed.
  void NotePlacement(const SDL_Event* event);
  // Moves a remembered window inside a display; false when it fits none.
  static bool PlaceRemembered(const WindowConfig& config, int& x, int& y, int& width, int& height);

  Engine& engine_;
  std::unique_ptr<SdlSession> session_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  ClipSet clips_;
  std::unique_ptr<SdlRenderer> renderer_;
  std::unique_ptr<SdlInput> input_;
  InputCallbacks callbacks_;
  FrameClock clock_;
  bool running_ = false;
  bool firstFrame_ = true;
  // Where a remembered window was asked to open, and how far from there the manager put its
  // client area: stored less that offset, the place holds start after start, also under
  // managers that tell no frame extents.
  std::optional<std::pair<int, int>> askedAt_;
  std::optional<std::pair<int, int>> placedOffset_;
  Uint64 openedAt_ = 0;
  bool placementLearnt_ = false;
  bool vsync_ = false;
  uint64_t presented_ = 0;
  double maxSeconds_ = 0.0;
};

}  // namespace sh
