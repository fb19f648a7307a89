// The runs screen, its statistics and the replay viewer drawn without a display, written under
// build/screenshots/.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "board/GameController.h"
#include "platform/assets/AssetPaths.h"
#include "platform/sdl/ClipSet.h"
#include "platform/sdl/OffscreenTarget.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlSession.h"
#include "platform/text/Localization.h"
#include "player/UIController.h"
#include "sim/ReplayViewer.h"
#include "sim/ReplayViewerScene.h"
#include "sim/RunIndex.h"
#include "sim/RunsScreen.h"
#include "support/MenuTaps.h"
#include "support/ScratchDir.h"
#include "support/ShotPath.h"
#include "support/SlicedArt.h"
#include "support/WaitFor.h"
#include "world/GameFlow.h"
#include "world/LoadManager.h"
#include "world/MainController.h"

namespace sh {
namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;

// Opens in binary so the bytes come through unchanged; a path that cannot be opened gives an empty
// string, not an error.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A month of play: dailies day after day up to yesterday, runs of the other modes between.
void WriteRuns(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  // Floored to a whole day so that only the day count moves the date: run 0 is dated 24 days ago
  // and run 23 yesterday.
  const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  const char* modes[] = {"normal", "daily", "expert", "daily", "odysee", "normal"};
  const char* causes[] = {"lava", "spike", "melee", "bomb", "ranged", "lava"};
  std::string index;
  for (int i = 0; i < 24; ++i) {
    RunEntry e;
    e.mode = modes[i % 6];
    e.date = FormatRunDate(today - std::chrono::days{24 - i});
    // Runs 3, 8, 13, 18 and 23 are wins. The win test comes first, but 19 % 5 is 4, so run 19
    // still becomes the abandoned one.
    e.result = i % 5 == 3 ? "win" : i == 19 ? "abandoned" : "loss";
    // A run without a win ends at depth 1 to 9, below a win's 10: run 4 gives 1 + 28 % 9 = 2.
    e.depth = e.result == "win" ? 10 : 1 + (i * 7) % 9;
    e.chain = (i * 5) % 23;
    // The base keeps wins above the rest. Run 3 wins with chain 15 and scores 200000 + 10000 + 15
    // = 210015, while a loss stays under 110000.
    e.combinedScore = (e.result == "win" ? 200000 : 100000) + e.depth * 1000 + e.chain;
    e.cause = causes[i % 6];
    e.replay = "run-" + std::to_string(i) + ".json";
    e.practice = i == 16;
    e.starred = i == 20;
    index += FormatRunLine(e) + "\n";
  }
  // The temporary stream closes at the end of the statement, so the whole index is on disk before
  // anything reads it.
  std::ofstream(RunIndexPath(folder)) << index;
  // The newest run's replay is a real one; the oldest were pruned.
  for (int i = 6; i < 23; ++i)
    std::ofstream(folder / ("run-" + std::to_string(i) + ".json")) << "{}";
  // Run 23's index line is a normal-mode win at depth 10, so the list agrees with the replay put
  // behind it.
  std::ofstream(folder / "run-23.json")
      << ReadFile(SH_TESTS_DIR "/replays/bot-normal-10-depths.json");
}

class RunsShots : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session.Ok()) << session.Error();
    ASSERT_TRUE(target.Ok()) << target.Error();
    // These hooks are static and outlive the fixture, so TearDown has to clear them again.
    UIController::localize = [](std::string_view key) { return Localization::Instance().Get(key); };
    UIController::screenRatio = [] { return static_cast<float>(kHeight) / kWidth; };
    Localization::Instance().SetLanguage("English");
    clips.Load(AssetsDir() / "clips");
    renderer = std::make_unique<SdlRenderer>(target.Renderer(), &clips);
  }
  // The engine goes first, while the hooks its objects may use are still set and the clips and
  // renderer still exist.
  void TearDown() override {
    engine.reset();
    UIController::localize = nullptr;
    UIController::screenRatio = nullptr;
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) SdlApp::StepGame(Engine::Instance(), clips);
  }
  // Steps one frame before each look at the condition, so the waiting itself moves the game on.
  // Meant for loads and slides that end at no fixed frame.
  template <class F>
  bool RunUntil(F done) {
    return test::WaitFor([&] {
      SdlApp::StepGame(Engine::Instance(), clips);
      return done();
    });
  }
  // `checked`: whose panels must be drawn at their asked size (the whole screen by default).
  void Shot(const std::string& name, const Node* checked = nullptr) {
    EXPECT_THAT(test::PanelsAtArtSize(checked ? *checked : *Engine::Instance().sceneRoot),
                testing::IsEmpty())
        << name;
    // The picture is of the whole scene even when the panel check above was narrowed to one node.
    renderer->Render(*Engine::Instance().sceneRoot, Engine::Instance().Time());
    std::filesystem::path file = ShotPath(name);
    ASSERT_TRUE(renderer->RenderToPng(file));
    // A blank frame compresses to a very small PNG, so the size floor catches a picture with
    // nothing in it.
    EXPECT_GT(std::filesystem::file_size(file), 10000u);
  }

  // Members are destroyed in reverse order: the session is made first and goes last, so SDL
  // outlives the target and the renderer that use it.
  SdlSession session{false};
  OffscreenTarget target{kWidth, kHeight};
  ClipSet clips;
  std::unique_ptr<SdlRenderer> renderer;
  std::unique_ptr<Engine> engine;
};

TEST_F(RunsShots, RunsStatisticsAndTheViewerMidRun) {
  test::ScratchDir dir("sh-runs-shots");
  // The files must be in place before the runs screen is given this folder and opened.
  WriteRuns(dir.path() / "replays");
  engine = std::make_unique<Engine>();
  engine->prefs.SetBool("tutorialDone", true);
  StartGameFlow(*engine);
  InstallReplayViewer(LoadManager::Instance());
  InstallRunsScreen(dir.path() / "replays", nullptr);
  // The scene's name alone is not enough: canLoad must hold as well before a tap asks for another
  // screen.
  auto menu = [] {
    return LoadManager::Instance().GetCurrentScene() == "MainScene" &&
           LoadManager::Instance().canLoad;
  };
  ASSERT_TRUE(RunUntil(menu));
  Run(240);
  auto* main = LoadManager::Instance().CurrentSceneRoot()->GetComponent<MainController>();
  ASSERT_TRUE(test::Tap(main->runsButton));
  RunsScreen* screen = RunsScreen::Current();
  ASSERT_NE(screen, nullptr);
  // Waits for both the rows and the end of the slide, or the picture would catch the panel half
  // way.
  auto filled = [&] { return screen->Loaded() && !screen->IsSliding(); };
  ASSERT_TRUE(RunUntil(filled));
  Run(60);
  Shot("runs-screen");

  ASSERT_TRUE(test::Tap(screen->statsTab));
  Run(10);
  Shot("runs-statistics");

  // Back to the list, since the next tap is on one of its rows.
  ASSERT_TRUE(test::Tap(screen->listTab));
  const RunsScreen::Row* newest = nullptr;
  // Finds the row by the entry it is bound to, not by its place. Entry 0 is taken as the newest,
  // run 23, whose replay has real content.
  for (const RunsScreen::Row& row : screen->Rows())
    if (row.bound == 0) newest = &row;
  ASSERT_NE(newest, nullptr);
  ASSERT_TRUE(test::Tap(newest->watch));
  ReplayViewer* viewer = nullptr;
  // Looks the viewer up again each frame because it is null until shown. Waiting for the player's
  // turn at position 40 or later gives a board in mid-run, not one caught during the enemies'
  // moves.
  auto midRun = [&] {
    viewer = ReplayViewer::Shown();
    return viewer && viewer->Position() >= 40 && viewer->Board().gc->isPlayerTurn;
  };
  ASSERT_TRUE(RunUntil(midRun));
  // Paused before the extra frames, so that they settle the picture without playing further into
  // the replay.
  viewer->Pause();
  Run(30);
  // The board's own depth-transition bar is drawn simple at its art size; that is the board's.
  Shot("replay-viewer", viewer->node());
}

}  // namespace
}  // namespace sh
