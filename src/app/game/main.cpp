// shieldhook: the game in a window, or headless to a screenshot.
#include <SDL.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <random>
#include <utility>

#include "app/game/DailyServerSetup.h"
#include "app/game/GameInput.h"
#include "app/game/GameServicesSetup.h"
#include "app/game/HintDisplay.h"
#include "board/DailySeed.h"
#include "board/GameController.h"
#include "board/SettingsKeys.h"
#include "platform/assets/AssetPaths.h"
#include "platform/cli/CommandLine.h"
#include "platform/engine/ActivityIndicator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/sdl/HeadlessCapture.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/storage/DataPaths.h"
#include "platform/storage/WriteFailures.h"
#include "platform/text/Localization.h"
#include "platform/web/CurlTransport.h"
#include "player/ActionPreviewOverlay.h"
#include "player/Hint.h"
#include "player/UIController.h"
#include "server/CheckReplay.h"
#include "services/BackKeyManager.h"
#include "services/DataFolderNotice.h"
#include "services/GameServiceManager.h"
#include "services/PauseMenuController.h"
#include "sim/ActionPreviewer.h"
#include "sim/ReplayViewer.h"
#include "sim/ReplayViewerScene.h"
#include "sim/RunRecorder.h"
#include "sim/RunsScreen.h"
#include "world/BoardInput.h"
#include "world/DailyResultMenuController.h"
#include "world/GameFlow.h"
#include "world/GameScene.h"
#include "world/LoadManager.h"
#include "world/PersistentDataManager.h"
#include "world/ReplayViewerEntry.h"
#include "world/ResultMenuController.h"

namespace {

struct Options {
  uint64_t engineSeed = 0;
  std::string mode = "normal";
  bool modeGiven = false;
  std::string date;
  int day = 1;
  std::string dataDir;
  std::string server;
  int speed = 0;  // 0: the "gameSpeed" preference
  std::string screenshot;
  int frames = 1;
  std::string size = "720x1280";
  bool sizeGiven = false;
  bool software = false;
  bool logTurns = false;
  double maxSeconds = 0.0;
  bool verbose = false;
  std::string watch;  // a replay file, played in the viewer once the menu shows
};

bool ParseSize(const std::string& text, int& width, int& height) {
  const size_t x = text.find('x');
  if (x == std::string::npos) return false;
  auto number = [](std::string_view digits, int& out) {
    const char* end = digits.data() + digits.size();
    if (digits.empty() || digits.size() > 5 || digits.front() < '0' || digits.front() > '9')
      return false;
    auto [ptr, ec] = std::from_chars(digits.data(), end, out);
    return ec == std::errc{} && ptr == end;
  };
  const std::string_view all(text);
  if (!number(all.substr(0, x), width) || !number(all.substr(x + 1), height)) return false;
  return width >= 64 && height >= 64 && width <= 8192 && height <= 8192;
}

// Checked before anything opens, so a wrong command line touches no device or file.
bool CheckMode(const Options& o, std::string& error) {
  if (o.modeGiven && o.mode == "daily" &&
      (o.date.find(' ') != std::string::npos || !sh::DailySeedFromText(o.date))) {
    error = "--mode daily needs --date YYYY-MM-DD (a real day)";
    return false;
  }
  return true;
}

// The run's settings go into the preferences, as the main menu would store them.
void ApplyMode(sh::Preferences& prefs, const Options& o) {
  prefs.SetString("gameMode", o.mode);
  if (o.mode == "daily") prefs.SetString("fixedDailyTime", o.date + " 00:00:00");
  if (o.mode == "odysee") prefs.SetInt("odyseeLevel", o.day);
}

// The art, clips, sounds and texts: without them the window would only show blank sprites.
bool FindAssets() {
  if (char* base = SDL_GetBasePath()) {
    sh::SetExecutableDir(base);
    SDL_free(base);
  }
  if (auto dir = sh::FindAssetsDir(); !dir.empty()) {
    sh::Log::Info("Assets from {0}", dir.string());
    return true;
  }
  std::string looked;
  for (const auto& dir : sh::AssetsDirCandidates())
    looked += (looked.empty() ? "" : ", ") + dir.string();
  std::cerr << "shieldhook: the game's assets were not found (looked in " << looked
            << "); set SHIELDHOOK_ASSETS to the folder that holds lang/ and sprites/\n";
  return false;
}

// The window's last size, place and fullscreen; none stored: fitted to the screen.
void RememberedWindow(const sh::Preferences& prefs, sh::WindowConfig& window) {
  window.width = 0;
  window.height = 0;
  if (!prefs.HasKey("windowWidth")) return;
  const int w = prefs.GetInt("windowWidth", 0);
  const int h = prefs.GetInt("windowHeight", 0);
  if (w < 64 || h < 64 || w > 8192 || h > 8192) return;
  window.width = w;
  window.height = h;
  window.x = prefs.GetInt("windowX", SDL_WINDOWPOS_CENTERED);
  window.y = prefs.GetInt("windowY", SDL_WINDOWPOS_CENTERED);
  window.fullscreen = prefs.GetBool("windowFullscreen", false);
  window.remembered = true;
  window.frameWidth = prefs.GetInt("windowFrameWidth", 0);
  window.frameHeight = prefs.GetInt("windowFrameHeight", 0);
}

void StoreWindow(sh::Preferences& prefs, const sh::SdlApp::Placement& p) {
  if (p.width <= 0 || p.height <= 0) return;
  prefs.SetBool("windowFullscreen", p.fullscreen);
  // A fullscreen window keeps the size it had before.
  if (p.fullscreen) return;
  prefs.SetInt("windowWidth", p.width);
  prefs.SetInt("windowHeight", p.height);
  prefs.SetInt("windowX", p.x);
  prefs.SetInt("windowY", p.y);
  prefs.SetInt("windowFrameWidth", p.frameWidth);
  prefs.SetInt("windowFrameHeight", p.frameHeight);
}

std::unique_ptr<sh::AudioController> OpenAudio(bool headless) {
  if (!headless)
    if (auto audio = sh::CreateSdlAudio()) return audio;
  return std::make_unique<sh::HeadlessAudio>();
}

// A replay file for --watch, refused before anything opens when it cannot be read at all; what
// it holds is judged by the viewer, which tells the player.
bool ReadReplayFile(const std::string& file, std::string& text, std::string& error) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) {
    error = "--watch: " + file + ": " + ec.message();
    return false;
  }
  if (size > sh::Replay::kMaxBytes) {
    error = "--watch: " + file + " is larger than any replay";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) {
    error = "--watch: " + file + " could not be read";
    return false;
  }
  return true;
}

// A temporary folder removed with everything in it when the run ends.
struct ScratchFolder {
  std::filesystem::path path;
  bool Make() {
    std::string pattern = (std::filesystem::temp_directory_path() / "shieldhook-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return false;
    path = pattern;
    return true;
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

// The day's table watches its verified runs in the same viewer as the player's own runs.
void WatchDailyRunsInTheViewer() {
  sh::DailyResultMenuController::openReplay = [](std::string text, std::function<void()> onClose,
                                                 std::string& why) {
    if (sh::OpenReplayViewer(std::move(text), std::move(onClose))) return true;
    why = "the replay viewer cannot play it";
    return false;
  };
}

}  // namespace

int main(int argc, char** argv) {
  // Hidden: the server inside the game plays each uploaded replay in a child of the game itself,
  // so a player's own daily is verified without shieldhook-server installed.
  if (argc >= 2 && std::string_view(argv[1]) == "check-replay")
    return sh::server::CheckReplayMain(argc, argv);
  if (argc >= 2 && std::string_view(argv[1]) == "run-steps")
    return sh::server::RunStepsMain(argc, argv);
  // The game goes online: the daily table, cloud saves, the sign-in, the cross-promotion list.
  sh::UseCurlForWeb();
  Options o;
  CLI::App cli{"Shield & Hook"};
  sh::cli::AddVersion(cli, "shieldhook", SH_VERSION);
  cli.add_option("--engine-seed", o.engineSeed, "seed of the engine's random (default: the clock)")
      ->check(sh::cli::Seed());
  CLI::Option* modeOption =
      cli.add_option("--mode", o.mode,
                     "start a board of this mode at once (normal, expert, daily, odysee, tutorial);"
                     " without it the game opens on its menus")
          ->check(CLI::IsMember({"normal", "expert", "daily", "odysee", "tutorial"}));
  cli.add_option("--date", o.date, "daily: the day's date, YYYY-MM-DD");
  cli.add_option("--day", o.day, "odysee: the day")->check(sh::cli::AtLeast(1));
  cli.add_option("--data-dir", o.dataDir, "folder for saved runs and preferences");
  cli.add_option("--server", o.server,
                 "daily score server, http://HOST:PORT/ (default: server.json in the data folder,"
                 " then $SHIELDHOOK_SERVER, else a server inside the game on loopback)");
  cli.add_option("--speed", o.speed, "game speed 1, 2 or 4")->check(CLI::IsMember({1, 2, 4}));
  cli.add_option("--screenshot", o.screenshot,
                 "render without a window to this PNG (in an existing folder) and exit; without"
                 " --data-dir it plays on a temporary data folder and touches no player data");
  cli.add_option("--frames", o.frames, "displayed frames before the screenshot")
      ->check(sh::cli::AtLeast(1));
  CLI::Option* sizeOption = cli.add_option(
      "--size", o.size,
      "window or screenshot size, WIDTHxHEIGHT (the window otherwise fits the screen and "
      "remembers its size)");
  cli.add_flag("--software", o.software, "use SDL's software renderer in the window");
  cli.add_flag("--log-turns", o.logTurns,
               "print a line when each hero turn begins, once the turn is saved");
  cli.add_option("--max-seconds", o.maxSeconds, "close the window after this many seconds")
      ->check(sh::cli::NotNegative());
  cli.add_flag("-v,--verbose", o.verbose, "log informational lines");
  cli.add_option("--watch", o.watch,
                 "play this replay file in the replay viewer once the main menu shows");
  if (auto code = sh::cli::Parse(cli, argc, argv, "shieldhook")) return *code;
  o.modeGiven = modeOption->count() > 0;
  o.sizeGiven = sizeOption->count() > 0;

  int width = 0;
  int height = 0;
  if (!ParseSize(o.size, width, height))
    return sh::cli::UsageError(
        "shieldhook", "--size must be WIDTHxHEIGHT (64 to 8192 each), not '" + o.size + "'");
  std::string error;
  if (!CheckMode(o, error)) return sh::cli::UsageError("shieldhook", error);
  if (o.verbose) sh::Log::SetLevel(sh::LogLevel::Info);
  if (!FindAssets()) return sh::cli::kExitFailure;
  std::string watchText;
  if (!o.watch.empty() && !ReadReplayFile(o.watch, watchText, error))
    return sh::cli::UsageError("shieldhook", error);
  const bool headless = !o.screenshot.empty();
  if (headless) {
    const std::filesystem::path folder = std::filesystem::path(o.screenshot).parent_path();
    if (!folder.empty() && !std::filesystem::is_directory(folder)) {
      std::cerr << "shieldhook: the folder " << folder.string()
                << " of --screenshot does not exist\n";
      return sh::cli::kExitFailure;
    }
  }
  // A screenshot run keeps the player's data untouched: without --data-dir it plays on a
  // folder of its own, gone when it ends.
  ScratchFolder scratch;
  if (!o.dataDir.empty()) {
    sh::SetUserDataDirOverride(o.dataDir);
  } else if (headless) {
    if (!scratch.Make()) {
      std::cerr << "shieldhook: no temporary data folder: " << std::strerror(errno) << "\n";
      return sh::cli::kExitFailure;
    }
    sh::SetUserDataDirOverride(scratch.path);
  }
  // Declared before the engine: the server outlives every request the game makes to it.
  sh::DailyServerSetup dailyServer;
  if (std::string why; !dailyServer.Start(o.server, why)) {
    std::cerr << "shieldhook: " << why << "\n";
    return 2;
  }
  if (o.engineSeed == 0)
    o.engineSeed = static_cast<uint64_t>(
                       std::chrono::steady_clock::now().time_since_epoch().count() & 0x7FFFFFFF) |
                   1u;

  sh::EngineConfig config;
  config.randomSeed = o.engineSeed;
  config.preferencesFile = sh::PreferencesFile();
  config.audio = OpenAudio(headless);
  sh::Engine engine(std::move(config));
  engine.random.Seed(o.engineSeed);
  // Without --mode the window opens on the menus, which choose the mode themselves.
  const bool menus = !o.modeGiven;
  if (!menus) ApplyMode(engine.prefs, o);
  sh::SetUpGameServices(engine);
  int speed = o.speed != 0 ? o.speed : engine.prefs.GetInt(sh::settings::kGameSpeed, 1);
  if (!sh::settings::IsGameSpeed(speed)) speed = 1;

  sh::Localization& texts = sh::Localization::Instance();
  texts.SetLanguage(sh::Localization::PreferredLanguage(engine.prefs));
  sh::UIController::localize = [](std::string_view key) {
    return sh::Localization::Instance().Get(key);
  };
  sh::RendererConfig look;
  look.language = texts.CurrentLanguage();

  // A screenshot builds its board at once; the window always goes through the scenes.
  sh::GameScene scene;
  if (!menus && headless) scene = sh::BuildGameScene(engine);
  // The board in play, whichever scene built it (the menus build and replace boards).
  auto board = [&scene] { return scene.gc ? scene : sh::BoardInPlay(); };
  sh::TurnWatcher turns;
  sh::LessonWatcher lesson;
  // The replay asked for on the command line opens once the menu is there to come back to.
  bool watchPending = !watchText.empty();
  auto openWatched = [&] {
    if (!watchPending || !sh::LoadManager::HasInstance()) return;
    sh::LoadManager& loader = sh::LoadManager::Instance();
    if (loader.GetCurrentScene() != "MainScene" || !loader.canLoad) return;
    watchPending = false;
    sh::OpenReplayViewer(std::move(watchText));
  };
  // A turn's line waits for the record's writer: once it is printed, the turn is on disk.
  int turnsTold = 0;
  auto afterStep = [&] {
    openWatched();
    turns.Check(board());
    if (o.logTurns && turnsTold < turns.Turns() &&
        sh::PersistentDataManager::Instance().writer().Idle()) {
      while (turnsTold < turns.Turns()) std::printf("hero turn %d\n", ++turnsTold);
      std::fflush(stdout);
    }
    if (lesson.Check(board()) && o.logTurns) {
      std::printf("lesson step %d shown\n", lesson.Step());
      std::fflush(stdout);
    }
  };

  if (headless) {
    sh::UIController::screenRatio = [=] { return static_cast<float>(height) / width; };
    // Each answer in the frame after its request: a capture shows the same frames every time.
    engine.web.SetLockstep(true);
    if (menus) {
      sh::StartGameFlow(engine);
      sh::InstallReplayViewer(sh::LoadManager::Instance());
      WatchDailyRunsInTheViewer();
      sh::InstallRunsScreen(sh::ReplayFolder(), nullptr);
    } else {
      scene.gc->StartBoard();
    }
    sh::CaptureConfig capture{width, height, o.frames, speed, o.screenshot, look};
    bool ok = sh::CaptureFrames(engine, capture, error, afterStep);
    if (scene.gc) sh::DestroyGameScene(engine, scene);
    sh::ShutDownGameServices();
    if (!ok) {
      std::cerr << "shieldhook: " << error << "\n";
      return sh::cli::kExitFailure;
    }
    return 0;
  }

  sh::SdlApp app(engine);
  sh::WindowConfig window;
  window.width = width;
  window.height = height;
  if (!o.sizeGiven) RememberedWindow(engine.prefs, window);
  window.software = o.software;
  window.maxSeconds = o.maxSeconds;
  window.renderer = look;
  window.appId = "org.shieldhook.ShieldHook";
  window.iconFile = (sh::AssetsDir() / "sprites" / "iconHero.svg").string();
  if (!app.Open(window, error)) {
    std::cerr << "shieldhook: " << error << "\n";
    return sh::cli::kExitFailure;
  }
  app.clock().SetSpeed(speed);
  app.ConnectPlatform(engine.platform);
  sh::UIController::screenRatio = [&app] { return app.ScreenRatio(); };
  app.SetCallbacks(sh::InputCallbacks{
      .onTap = [&](sh::Vec2 at,
                   bool touch) { return sh::BoardInput(*engine.sceneRoot, board).Tap(at, touch); },
      .onActionKey = [&](int key) { sh::BoardInput(*engine.sceneRoot, board).PressActionKey(key); },
      .onBack = [&] { sh::BackKeyManager::Instance().OnBackReleased(); },
      // A gamepad's Start: pauses the board in play, or resumes it; plays or pauses a replay.
      .onPause =
          [&] {
            if (sh::ReplayViewer* viewer = sh::ReplayViewer::Shown()) {
              sh::BoardInput::PressButton(viewer->playButton.node);
              return;
            }
            sh::GameScene live = board();
            if (!live.gc || !live.ui) return;
            if (sh::PauseMenuController* pause = sh::PauseMenuController::Shown(*live.gc))
              pause->Resume();
            else
              sh::BoardInput::PressButton(live.ui->restartButton);
          },
      .onNavigate =
          [&](sh::NavKey key) {
            sh::GameScene live = board();
            sh::PressNavigationKey(live, key);
          },
      .onToggleFullscreen = [&] { app.ToggleFullscreen(); },
      .onQuit = [&] { app.Quit(); },
      .onHover = [&](sh::Vec2 at) { sh::BoardInput(*engine.sceneRoot, board).Hover(at); },
      .onHint =
          [&] {
            if (sh::GameController::Instance) sh::Hint::Ask(*sh::GameController::Instance);
          },
  });
  // The preview plays the chosen action ahead on a copy of the board: the game itself.
  // Its copy is an engine of its own, made when a first preview is asked for.
  std::optional<sh::ActionPreviewer> previewer;
  sh::ActionPreviewOverlay::source = [&](sh::GameController& gc,
                                         sh::GameController::ActiveAction action, int x, int y) {
    if (!previewer) previewer.emplace();
    std::string why;
    return previewer->Preview(gc, engine, action, x, y, why);
  };
  // Every run is kept as a replay. The first run plays on the given (or clock) seed, each
  // later one on the next seed of a stream started from it, so a session is reproducible.
  std::mt19937_64 laterSeeds(o.engineSeed);
  bool firstRun = true;
  // Its file goes to the record's writer thread: a hero action never waits on the disk.
  sh::RunRecorder recorder(
      sh::ReplayFolder(),
      [&]() -> uint64_t {
        if (std::exchange(firstRun, false)) return o.engineSeed;
        return (laterSeeds() >> 1) | 1u;  // a replay's seed must fit a signed 64-bit number
      },
      &sh::PersistentDataManager::Instance().writer());
  recorder.Attach();
  // The runs screen lists what the recorder's index keeps; a star goes to the same thread.
  sh::InstallRunsScreen(sh::ReplayFolder(), &sh::PersistentDataManager::Instance().writer());
  sh::ResultMenuController::dailyReplay = [&recorder] {
    recorder.Poll();  // a resumed run's whole replay, once it is known
    return recorder.Current() ? sh::ReplayToJson(*recorder.Current()) : std::string();
  };
  // Leaderboard scores carry their run too, so the server can play it again.
  sh::GameServiceManager::runReplay = sh::ResultMenuController::dailyReplay;
  // The screensaver is held off only on a board in play, not on the menus or when paused.
  app.keepAwake = [] {
    const sh::GameController* gc = sh::GameController::Instance;
    return gc && !gc->isPause && !gc->gameEnd;
  };
  // A hint is thought up on a thread of its own while the spinner turns; its answer shows as
  // the chosen action and its preview once the board is back at that same turn.
  sh::HintWorker hints;
  sh::PendingHint hint;
  sh::Hint::request = [&] {
    sh::GameController* gc = sh::GameController::Instance;
    if (!gc || !hints.Start(*gc, engine)) return;
    hint = sh::PendingHint{gc, gc->boardsTornDown, turns.Turns(), true};
    sh::ActivityIndicator::Start();
  };
  // A data folder that takes no files is told to the player, not only to the log.
  sh::ProbeWritableFolder(sh::UserDataDir());
  app.afterStep = [&] {
    afterStep();
    recorder.Poll();
    sh::ShowDataFolderNotice();
    sh::ShowHint(hints, hint, board(), turns.Turns());
    // Every board in play shows previews, whether a pointer or a cursor points.
    if (sh::GameController::Instance) sh::ActionPreviewOverlay::For(*sh::GameController::Instance);
    // Board events are read only by the simulator: the window lets them go each frame.
    if (sh::GameController::Instance) sh::GameController::Instance->events.clear();
    // Turns a stunned hero can only watch go by faster.
    app.clock().SetHurry(sh::GameController::Instance &&
                         sh::GameController::Instance->HeroWaitsOutStun());
  };
  // A mode given on the command line only skips the menu: the record, the services and the
  // scenes are those of any start, so the run is saved and quitting lands on the menu.
  sh::StartGameFlow(engine, !menus);
  sh::InstallReplayViewer(sh::LoadManager::Instance());
  WatchDailyRunsInTheViewer();
  std::printf("shieldhook: engine seed %llu, mode %s\n",
              static_cast<unsigned long long>(o.engineSeed), o.mode.c_str());
  std::fflush(stdout);
  // The window never waits on the disk for the record; quitting waits for its last write.
  sh::PersistentDataManager& record = sh::PersistentDataManager::Instance();
  record.SetBackgroundWrites(true);
  int code = app.Run();
  recorder.FinishLinking();
  sh::ActionPreviewOverlay::source = nullptr;
  sh::Hint::request = nullptr;
  sh::GameServiceManager::runReplay = nullptr;
  record.SetBackgroundWrites(false);
  StoreWindow(engine.prefs, app.CurrentPlacement());
  // Closed by the window or by the quit menu: the record and the settings are written.
  record.OnApplicationQuit();
  record.Save();
  engine.prefs.Save();
  if (scene.gc) sh::DestroyGameScene(engine, scene);
  sh::ShutDownGameServices();
  return code;
}
