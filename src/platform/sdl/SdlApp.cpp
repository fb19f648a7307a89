#include "platform/sdl/SdlApp.h"

#include <stdlib.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SH_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SH_LEAK_CHECKED 1
#endif
#if defined(SH_LEAK_CHECKED)
#include <dlfcn.h>
#include <link.h>

#include <string>
#endif

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/assets/AssetPaths.h"
#include "platform/engine/Log.h"
#include "platform/sdl/IconArt.h"
#include "platform/sdl/WindowPlacement.h"

namespace sh {

namespace {
// How long after opening the window manager's moves count as its placing of the window.
constexpr double kPlacementSeconds = 3.0;
// Real seconds without input or a real change after which idle loops stop being drawn.
constexpr double kLoopsRestAfter = 2.0;
// Real seconds without input or a change on screen after which the screensaver may come.
constexpr double kAwakeAfterStill = 60.0;

#if defined(SH_LEAK_CHECKED)
// The GL driver (Mesa's *_dri.so) keeps a little memory to the end and is unloaded when SDL
// shuts down, before LeakSanitizer reports: its frames then show as "<unknown module>", which
// no suppression can name. Pinned, every module loaded so far stays to the end and is named.
void KeepModulesForTheLeakReport() {
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        if (info->dlpi_name && *info->dlpi_name)
          static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
        return 0;
      },
      &names);
  // Opened outside the iteration, which holds the loader's lock.
  for (const std::string& name : names)
    dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
#endif
}  // namespace

SdlApp::SdlApp(Engine& engine) : engine_(engine) {}

SdlApp::~SdlApp() {
  input_.reset();
  renderer_.reset();
  if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
  if (window_) SDL_DestroyWindow(window_);
  session_.reset();
}

bool SdlApp::Open(const WindowConfig& config, std::string& error) {
#if defined(__GLIBC__)
  // glibc raises its mmap threshold to the size of every large block freed (synthesised mixes,
  // rasters, downloaded pictures), after which such blocks come from the heap and the holes
  // they leave stay resident for the whole session (about 20 MB on the menu). A fixed
  // threshold hands them back to the system when they go.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  // Taps come as finger events; mouse clicks must not come back as fingers too.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  // Software drawing straight into the window: without this the window's surface goes through
  // GL, and the whole GL stack (Mesa, LLVM) loads for nothing.
  if (config.software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // SDL reads these from the environment only, when its video back end starts; a class the
  // player set there still wins.
  if (!config.appId.empty()) {
    setenv("SDL_VIDEO_X11_WMCLASS", config.appId.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", config.appId.c_str(), 0);
  }
  session_ = std::make_unique<SdlSession>(true);
  if (!session_->Ok()) {
    error = session_->Error();
    return false;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  int width = config.width;
  int height = config.height;
  int x = config.x;
  int y = config.y;
  if (config.remembered && !PlaceRemembered(config, x, y, width, height)) {
    Log::Info("The remembered window {0}x{1} does not fit a display; fitted anew", width, height);
    width = 0;
    height = 0;
    x = SDL_WINDOWPOS_CENTERED;
    y = SDL_WINDOWPOS_CENTERED;
  }
  if (width <= 0 || height <= 0) {
    SDL_Rect usable{0, 0, 720, 1280};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
      Log::Warning("The display's size is unknown: {0}", SDL_GetError());
    FitToDisplay(usable.w, usable.h, width, height);
  }
  window_ = SDL_CreateWindow(config.title.c_str(), x, y, width, height, flags);
  if (!window_) {
    error = std::string("no window: ") + SDL_GetError();
    return false;
  }
  const bool placed = !SDL_WINDOWPOS_ISCENTERED(x) && !SDL_WINDOWPOS_ISUNDEFINED(x) &&
                      !SDL_WINDOWPOS_ISCENTERED(y) && !SDL_WINDOWPOS_ISUNDEFINED(y);
  if (placed && !config.fullscreen) askedAt_ = std::pair{x, y};
  openedAt_ = SDL_GetPerformanceCounter();
  if (!config.iconFile.empty()) {
    if (SDL_Surface* icon = RenderIconArt(config.iconFile.c_str(), 64)) {
      SDL_SetWindowIcon(window_, icon);
      SDL_FreeSurface(icon);
    } else {
      Log::Warning("The window icon {0} could not be drawn: {1}", config.iconFile, SDL_GetError());
    }
  }
  if (!config.software) {
    sdlRenderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    vsync_ = sdlRenderer_ != nullptr;
  }
  if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!sdlRenderer_) {
    error = std::string("no renderer: ") + SDL_GetError();
    return false;
  }
#if defined(SH_LEAK_CHECKED)
  KeepModulesForTheLeakReport();
#endif
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(sdlRenderer_, &info) == 0)
    Log::Info("Window renderer: {0} ({1})", info.name, vsync_ ? "vsync" : "paced");
  clips_.Load(AssetsDir() / "clips");
  renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_, &clips_, config.renderer);
  input_ = std::make_unique<SdlInput>(*engine_.sceneRoot, renderer_->camera(), callbacks_);
  maxSeconds_ = config.maxSeconds;
  return true;
}

void SdlApp::SetCallbacks(InputCallbacks callbacks) {
  callbacks_ = std::move(callbacks);
  if (input_)
    input_ = std::make_unique<SdlInput>(*engine_.sceneRoot, renderer_->camera(), callbacks_);
}

void SdlApp::StepGame(Engine& engine, const ClipSet& clips) {
  engine.Step(FrameClock::kStep);
  clips.Advance(*engine.sceneRoot, FrameClock::kStep);
}

float SdlApp::ScreenRatio() const {
  int w = 0;
  int h = 0;
  if (window_) SDL_GetWindowSize(window_, &w, &h);
  return w > 0 ? static_cast<float>(h) / static_cast<float>(w) : 16.0f / 9.0f;
}

void SdlApp::ToggleFullscreen() {
  if (!window_) return;
  bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    Log::Warning("Fullscreen could not be switched: {0}", SDL_GetError());
}

void SdlApp::FitToDisplay(int displayWidth, int displayHeight, int& width, int& height) {
  height = std::max(320, displayHeight * 9 / 10);
  width = height * 9 / 16;
  if (displayWidth > 0 && width > displayWidth * 9 / 10) {
    width = std::max(180, displayWidth * 9 / 10);
    height = width * 16 / 9;
  }
}

bool SdlApp::PlaceRemembered(const WindowConfig& config, int& x, int& y, int& width, int& height) {
  std::vector<WindowRect> areas;
  for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(i, &usable) == 0)
      areas.push_back(WindowRect{usable.x, usable.y, usable.w, usable.h});
  }
  if (areas.empty()) return true;  // nothing to check against
  // A size without a place: on the first display, centred.
  const bool placed = !SDL_WINDOWPOS_ISCENTERED(x) && !SDL_WINDOWPOS_ISUNDEFINED(x) &&
                      !SDL_WINDOWPOS_ISCENTERED(y) && !SDL_WINDOWPOS_ISUNDEFINED(y);
  WindowRect stored{placed ? x : areas[0].x, placed ? y : areas[0].y, width, height};
  std::optional<WindowRect> fitted =
      PlaceRememberedWindow(stored, config.frameWidth, config.frameHeight, areas);
  if (!fitted) return false;
  if (placed) {
    x = fitted->x;
    y = fitted->y;
  }
  return true;
}

SdlApp::Placement SdlApp::CurrentPlacement() const {
  Placement p;
  if (!window_) return p;
  p.fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_GetWindowPosition(window_, &p.x, &p.y);
  SDL_GetWindowSize(window_, &p.width, &p.height);
  // SDL reports the client area's corner, but a window opened at a place has its frame there:
  // stored as the client's, it would creep by the frame's size at every start.
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
  const bool borders = SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0;
  if (borders) {
    p.frameWidth = left + right;
    p.frameHeight = top + bottom;
  }
  if (askedAt_ && placedOffset_) {
    // Opened at a place: where the manager put it from there is known, whatever it tells.
    p.x -= placedOffset_->first;
    p.y -= placedOffset_->second;
  } else if (borders) {
    p.x -= left;
    p.y -= top;
  }
  return p;
}

void SdlApp::NotePlacement(const SDL_Event* event) {
  if (!askedAt_ || placementLearnt_ || !window_) return;
  if (event) {
    const Uint32 type = event->type;
    // The player's own doing from here on: a move now is theirs, not the manager's placing.
    if (type == SDL_KEYDOWN || type == SDL_MOUSEBUTTONDOWN || type == SDL_FINGERDOWN) {
      placementLearnt_ = true;
      return;
    }
    if (type != SDL_WINDOWEVENT) return;
  }
  const double since = static_cast<double>(SDL_GetPerformanceCounter() - openedAt_) /
                       static_cast<double>(SDL_GetPerformanceFrequency());
  if (since > kPlacementSeconds) {
    placementLearnt_ = true;
    return;
  }
  int x = 0;
  int y = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  placedOffset_ = std::pair{x - askedAt_->first, y - askedAt_->second};
}

void SdlApp::ConnectPlatform(PlatformServices& platform) {
  platform.openUrl = [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; };
  platform.quit = [this] { Quit(); };
  platform.preferredLocales = [] {
    std::vector<std::string> names;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
      for (SDL_Locale* l = locales; l->language; ++l)
        names.push_back(l->country ? std::string(l->language) + "_" + l->country
                                   : std::string(l->language));
      SDL_free(locales);
    }
    return names;
  };
  platform.setGameSpeed = [this](int speed) {
    if (!clock_.SetSpeed(speed)) Log::Warning("Game speed {0} is not offered", speed);
  };
  platform.languageChanged = [this](const std::string& language) {
    if (renderer_) renderer_->SetLanguage(language);
  };
  platform.setClipboard = [](const std::string& text) {
    return SDL_SetClipboardText(text.c_str()) == 0;
  };
}

void SdlApp::SyncPixelRatio() {
  int ww = 0;
  int wh = 0;
  int rw = 0;
  int rh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(sdlRenderer_, &rw, &rh);
  if (ww > 0 && wh > 0)
    input_->SetPixelRatio(static_cast<float>(rw) / static_cast<float>(ww),
                          static_cast<float>(rh) / static_cast<float>(wh));
}

int SdlApp::Run() {
  if (!renderer_) return 1;
  running_ = true;
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  const Uint64 start = SDL_GetPerformanceCounter();
  Uint64 last = start;
  bool drewLast = true;
  bool shownAny = false;
  SdlRenderer::Digests shown;
  double lastLively = 0.0;
  while (running_) {
    SDL_Event event;
    SyncPixelRatio();
    input_->SyncTextInput();
    bool input = false;
    if (!drewLast) {
      // The picture stood still last frame: sleep until an event or the next logic step.
      int wait = static_cast<int>(std::ceil(clock_.UntilNextStep() * 1000.0));
      if (SDL_WaitEventTimeout(&event, std::max(1, wait)) != 0) {
        NotePlacement(&event);
        input_->Handle(event);
        input = true;
      }
    }
    while (SDL_PollEvent(&event)) {
      NotePlacement(&event);
      input_->Handle(event);
      input = true;
    }
    if (!running_) break;

    Uint64 now = SDL_GetPerformanceCounter();
    double elapsed = static_cast<double>(now - last) / static_cast<double>(frequency);
    last = now;
    int steps = clock_.Advance(elapsed);
    for (int i = 0; i < steps && running_; ++i) {
      StepGame(engine_, clips_);
      if (afterStep) afterStep();
    }
    // Logic steps run whatever happens; only a frame that looks new is drawn. Any event
    // (an expose, a resize) draws too, since the window's old picture may be gone. Idle
    // loops (lava, breathing, dust) play on only for a while after the last real change:
    // a board waiting for its player then rests on a still picture.
    SdlRenderer::Digests digest = renderer_->Prepare(*engine_.sceneRoot, engine_.Time());
    const double realNow = static_cast<double>(now - start) / static_cast<double>(frequency);
    if (input || !shownAny || digest.steady != shown.steady) lastLively = realNow;
    // SDL holds the screensaver off while a window is open: only a board in play that moves
    // keeps it off, so a menu or a still screen left alone lets the display sleep.
    const bool awake = keepAwake && keepAwake() && realNow - lastLively < kAwakeAfterStill;
    if (awake != (SDL_IsScreenSaverEnabled() == SDL_FALSE)) {
      if (awake)
        SDL_DisableScreenSaver();
      else
        SDL_EnableScreenSaver();
    }
    drewLast = input || !shownAny || digest.steady != shown.steady ||
               (digest.all != shown.all && realNow - lastLively < kLoopsRestAfter);
    if (drewLast) {
      renderer_->DrawPrepared(engine_.Time());
      SDL_RenderPresent(sdlRenderer_);
      if (std::exchange(firstFrame_, false)) {
        Log::Info("First frame shown");
        NotePlacement(nullptr);
      }
      shown = digest;
      shownAny = true;
      ++presented_;
    } else {
      renderer_->SkipPrepared();
    }

    double total =
        static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(frequency);
    if (maxSeconds_ > 0.0 && total >= maxSeconds_) {
      Log::Info("Closing after {0} s, as asked.", maxSeconds_);
      running_ = false;
    }
    if (drewLast) {
      // Keep to about the display rate even where vsync does not hold the present back
      // (a virtual display, a driver that ignores it).
      double spent =
          static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(frequency);
      if (spent < FrameClock::kStep)
        SDL_Delay(static_cast<Uint32>((FrameClock::kStep - spent) * 1000.0));
    }
  }
  Log::Info("Window drew {0} frames in {1} logic steps.", presented_, engine_.scheduler.Frame());
  return 0;
}

}  // namespace sh
