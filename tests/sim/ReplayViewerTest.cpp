#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "board/GameController.h"
#include "platform/services/OnlineServices.h"
#include "platform/text/Localization.h"
#include "player/UIController.h"
#include "services/AlertDialogController.h"
#include "services/BackKeyManager.h"
#include "services/ServicesFlow.h"
#include "sim/BoardPrinter.h"
#include "sim/Bot.h"
#include "sim/Replay.h"
#include "sim/ReplayViewer.h"
#include "sim/ReplayViewerScene.h"
#include "sim/RunIndex.h"
#include "sim/RunRecorder.h"
#include "support/ScratchDir.h"
#include "world/BoardInput.h"
#include "world/PersistentDataJson.h"
#include "world/PersistentDataManager.h"
#include "world/ReplayViewerEntry.h"
#include "world/SaveStateManager.h"

namespace sh {
namespace {

constexpr int kRunFrames = 60 * 60 * 30;  // half an hour of game time: any whole run

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A run the bot plays from a new board, as the window records one: no saved start, and the
// retry taken once when the hero falls.
// With `start`, the run resumes that saved board, as a run the window reopened.
Replay BotRun(NewBoardOptions options, size_t maxActions,
              std::optional<std::string> start = std::nullopt) {
  Replay r;
  r.options = options;
  r.start = start;
  SimSession s;
  std::string error;
  if (start)
    EXPECT_TRUE(s.Load(*start, options.mode, options.engineSeed, error)) << error;
  else
    EXPECT_TRUE(s.New(options, error)) << error;
  BotPlayer bot;
  bot.NewRun();
  while (r.actions.size() < maxActions) {
    GameController& gc = s.game().gc();
    if (s.RunOver()) {
      const bool fell = gc.player && (gc.player->isDead || gc.player->isDying);
      if (!fell || gc.hasRetried || options.mode == "daily" || options.mode == "odysee") break;
      if (!s.Retry(error)) break;
      ReplayStep retry;
      retry.retry = true;
      r.actions.push_back(retry);
      continue;
    }
    ReplayStep step;
    long long lookAheads = 0;
    if (!bot.Choose(s, options.mode, options.engineSeed, 1, step, lookAheads)) break;
    EXPECT_TRUE(s.Act(step.action, step.x, step.y, false, error)) << error;
    r.actions.push_back(step);
  }
  return r;
}

// What the simulator's own replay of the first `steps` actions leaves: the outcome and the board.
std::string SimulatorState(const Replay& replay, size_t steps) {
  Replay part = replay;
  part.actions.resize(steps);
  SimSession s;
  std::string error;
  if (!PlayReplay(part, s, error)) return "replay failed: " + error;
  return OutcomeText(Outcome(s)) + BoardToAscii(s.game().gc());
}

// A normal run closed after six actions and opened again on a seed of its own, as the window
// records it: a resume step, then the run goes on from the board the game saved last.
Replay ResumedRun() {
  NewBoardOptions options;
  options.engineSeed = 1;
  Replay run = BotRun(options, 6);
  KeepEveryTurn keep;
  SimSession s;
  std::string error;
  EXPECT_TRUE(PlayReplay(run, s, error)) << error;
  std::string saved;
  for (const SaveGame& g : PersistentDataManager::Instance().generalSaveData.saveGames)
    if (g.gameMode == "normal") saved = g.saveStateJon;
  EXPECT_FALSE(saved.empty());
  ReplayStep resume;
  resume.resume = true;
  resume.engineSeed = 77;
  run.actions.push_back(resume);
  NewBoardOptions reopened = options;
  reopened.engineSeed = 77;
  Replay rest = BotRun(reopened, 8, saved);
  run.actions.insert(run.actions.end(), rest.actions.begin(), rest.actions.end());
  return run;
}

// A normal board as the game saves it at a hero turn, a few actions into a run.
std::string SavedNormalBoard(uint64_t seed) {
  NewBoardOptions options;
  options.engineSeed = seed;
  const Replay run = BotRun(options, 4);
  SimSession s;
  std::string error;
  EXPECT_TRUE(PlayReplay(run, s, error)) << error;
  return ToJson(SaveStateManager::BuildGameState(s.game().gc()));
}

std::string ViewerState(const ReplayViewer& viewer) {
  GameController& gc = *viewer.Board().gc;
  return OutcomeText(Outcome(gc)) + BoardToAscii(gc);
}

// The game from its first scene with the viewer installed, as the window has it.
struct WatchFlow : test::ServicesFlow {
  explicit WatchFlow(std::unique_ptr<Engine> e = std::make_unique<Engine>())
      : ServicesFlow(std::move(e)) {
    InstallReplayViewer(loader());
    UIController::localize = [](std::string_view key) { return Localization::Instance().Get(key); };
    Localization::Instance().SetLanguage("English");
  }
  ~WatchFlow() {
    engine.reset();
    UIController::localize = nullptr;
  }
  // Opens the replay from the main menu and waits for its board.
  ReplayViewer* Open(const std::string& text) {
    EXPECT_TRUE(RunToScene("MainScene"));
    if (!OpenReplayViewer(text)) return nullptr;
    if (!RunToScene("ReplayScene")) return nullptr;
    return ReplayViewer::Shown();
  }
  bool PlayToTheEnd(ReplayViewer& viewer) {
    auto done = [&] { return viewer.Finished() || !viewer.Failure().empty(); };
    return engine->RunUntil(done, kRunFrames) && viewer.Failure().empty();
  }
  // The action keys and taps as the window passes them on.
  void Key(int key) { BoardInput(*engine->sceneRoot, BoardInPlay()).PressActionKey(key); }
  bool TapOn(const MenuButton& button) {
    return BoardInput(*engine->sceneRoot, BoardInPlay()).TapNode(*button.node);
  }
};

struct Watched {
  const char* what;
  Replay replay;
};

std::vector<Watched> WatchedRuns() {
  Replay saved;
  std::string error;
  EXPECT_TRUE(
      ParseReplay(ReadFile(SH_TESTS_DIR "/replays/bot-normal-10-depths.json"), saved, error))
      << error;
  NewBoardOptions normal;
  normal.engineSeed = 1;
  NewBoardOptions daily;
  daily.mode = "daily";
  daily.date = "2027-01-02";
  UseTheDaysEngineSeed(daily);
  NewBoardOptions expert;
  expert.mode = "expert";
  expert.engineSeed = 4;
  NewBoardOptions resumed;
  resumed.engineSeed = 21;
  return {{"a normal run won at depth 10", saved},
          {"a normal run with its retry", BotRun(normal, 60)},
          {"a normal run resumed from its saved board", BotRun(resumed, 30, SavedNormalBoard(8))},
          {"a normal run closed and opened again", ResumedRun()},
          {"a daily to its end", BotRun(daily, 400)},
          {"an expert run cut short", BotRun(expert, 25)}};
}

TEST(ReplayViewer, PlaysARunToTheStateTheSimulatorReaches) {
  for (const Watched& run : WatchedRuns()) {
    SCOPED_TRACE(run.what);
    ASSERT_FALSE(run.replay.actions.empty());
    WatchFlow flow;
    ReplayViewer* viewer = flow.Open(ReplayToJson(run.replay));
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->Playing()) << "it plays as soon as it opens";
    ASSERT_TRUE(flow.PlayToTheEnd(*viewer)) << viewer->Failure();
    EXPECT_EQ(viewer->Position(), run.replay.actions.size());
    EXPECT_EQ(ViewerState(*viewer), SimulatorState(run.replay, run.replay.actions.size()));
    // The end stays on screen: no results panel, no retry offer and no new board follow.
    flow.engine->RunFrames(60 * 5);
    EXPECT_EQ(ViewerState(*viewer), SimulatorState(run.replay, run.replay.actions.size()));
    EXPECT_FALSE(viewer->Playing());
  }
}

TEST(ReplayViewer, StepsBackAndForthToTheBoardsOfAFreshReplay) {
  // The bot falls at seed 1's 39th action and takes the retry.
  NewBoardOptions options;
  options.engineSeed = 1;
  const Replay run = BotRun(options, 60);
  size_t retryAt = 0;
  for (size_t i = 0; i < run.actions.size(); ++i)
    if (run.actions[i].retry) retryAt = i;
  ASSERT_GT(retryAt, 2u) << "the fixture run falls once and retries";
  WatchFlow flow;
  ReplayViewer* viewer = flow.Open(ReplayToJson(run));
  ASSERT_NE(viewer, nullptr);
  // Paused at once: no action plays by itself.
  flow.Key(2);
  EXPECT_FALSE(viewer->Playing());

  // Straight to a position, from the start, around the fall and its retry and at the end.
  for (size_t at : {size_t{0}, size_t{5}, retryAt, retryAt + 1, retryAt + 2, run.actions.size()}) {
    SCOPED_TRACE(at);
    ASSERT_TRUE(viewer->Seek(at)) << viewer->Failure();
    EXPECT_EQ(viewer->Position(), at);
    EXPECT_EQ(ViewerState(*viewer), SimulatorState(run, at));
  }

  // One back with key 1, one forward with key 3: each lands where a fresh replay lands.
  ASSERT_TRUE(viewer->Seek(retryAt + 2));
  flow.Key(1);
  EXPECT_EQ(viewer->Position(), retryAt + 1);
  EXPECT_EQ(ViewerState(*viewer), SimulatorState(run, retryAt + 1));
  flow.Key(3);
  auto rested = [&] { return viewer->Position() == retryAt + 2 && !viewer->Playing(); };
  ASSERT_TRUE(flow.engine->RunUntil(rested, kRunFrames));
  auto turn = [&] {
    GameController* gc = viewer->Board().gc;
    return gc->isPlayerTurn && gc->canTap && gc->player && gc->player->isBusy();
  };
  ASSERT_TRUE(flow.engine->RunUntil(turn, kRunFrames));
  EXPECT_EQ(ViewerState(*viewer), SimulatorState(run, retryAt + 2));
  EXPECT_EQ(viewer->Position(), retryAt + 2) << "one action forward, then it waits";

  // Key 5 goes through the speeds and round again.
  std::vector<int> speeds;
  for (int i = 0; i < 3; ++i) {
    flow.Key(5);
    speeds.push_back(flow.engine->platform.gameSpeed);
  }
  EXPECT_EQ(speeds, (std::vector<int>{2, 4, 1}));
}

TEST(ReplayViewer, AWatchedRunLeavesTheRecordTheSavedRunAndTheIndexAlone) {
  Replay won;
  std::string error;
  ASSERT_TRUE(ParseReplay(ReadFile(SH_TESTS_DIR "/replays/bot-normal-10-depths.json"), won, error));
  const std::string inProgress = SavedNormalBoard(3);
  // The bot loses this daily at its first depth.
  BotOptions daily;
  daily.mode = "daily";
  daily.date = "2027-01-02";
  BotReport lost;
  ASSERT_TRUE(RunBot(daily, lost, error)) << error;
  const struct {
    const char* what;
    Replay replay;
  } cases[] = {{"a normal run won at the last depth", won},
               {"a daily lost, whose results would upload", lost.lastRun}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::ScratchDir dir("sh-viewer-silent");
    EngineConfig config;
    config.preferencesFile = dir.path() / "preferences.json";
    auto engine = std::make_unique<Engine>(std::move(config));
    engine->prefs.SetString("gameMode", "expert");
    engine->prefs.SetInt("odyseeLevel", 3);
    WatchFlow flow(std::move(engine));
    ASSERT_TRUE(flow.RunToScene("MainScene"));
    // The window's recorder, with its folder of replays and the run index.
    const std::filesystem::path replays = dir.path() / "replays";
    RunRecorder recorder(replays, [] { return uint64_t{77}; });
    recorder.Attach();
    // A normal run in progress, which a watched normal run must not touch.
    PersistentDataManager& record = PersistentDataManager::Instance();
    record.SaveGameState(inProgress, "normal");
    record.Save();
    Preferences& prefs = flow.engine->prefs;
    prefs.Save();
    const std::string recordBefore = record.GetSaveFileJson();
    const std::string prefsBefore = ReadFile(prefs.File().string());

    ReplayViewer* viewer = flow.Open(ReplayToJson(c.replay));
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(flow.PlayToTheEnd(*viewer)) << viewer->Failure();
    EXPECT_TRUE(RunIsOver(viewer->Board().gc));
    flow.engine->RunFrames(60 * 5);
    // Saved while the replay shows: its mode is not what the file gets.
    prefs.Save();
    EXPECT_EQ(ReadFile(prefs.File().string()), prefsBefore);
    ASSERT_TRUE(flow.TapOn(viewer->closeButton));
    ASSERT_TRUE(flow.RunToScene("MainScene"));
    EXPECT_EQ(ReplayViewer::Shown(), nullptr);

    record.Save();
    prefs.Save();
    EXPECT_EQ(record.GetSaveFileJson(), recordBefore) << "no achievement, no saved board";
    EXPECT_EQ(record.GetSaveGame("normal"), std::optional<std::string>(inProgress));
    EXPECT_EQ(ReadFile(prefs.File().string()), prefsBefore) << "no high score, no mode";
    EXPECT_EQ(prefs.GetString("gameMode"), "expert");
    EXPECT_EQ(prefs.GetInt("odyseeLevel"), 3);
    EXPECT_FALSE(std::filesystem::exists(replays)) << "no replay written, no run index line";
    EXPECT_FALSE(recorder.Current().has_value());
  }
}

TEST(ReplayViewer, CloseAndTheBackKeyBringTheMenuBack) {
  NewBoardOptions options;
  options.engineSeed = 9;
  const std::string text = ReplayToJson(BotRun(options, 3));
  const struct {
    const char* what;
    std::function<void(WatchFlow&, ReplayViewer&)> close;
  } cases[] = {
      {"the close button",
       [](WatchFlow& f, ReplayViewer& v) { EXPECT_TRUE(f.TapOn(v.closeButton)); }},
      {"the back key (Esc, a gamepad's B)",
       [](WatchFlow&, ReplayViewer&) { BackKeyManager::Instance().OnBackReleased(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WatchFlow flow;
    bool told = false;
    ASSERT_TRUE(flow.RunToScene("MainScene"));
    ASSERT_TRUE(OpenReplayViewer(text, [&] { told = true; }));
    ASSERT_TRUE(flow.RunToScene("ReplayScene"));
    ASSERT_NE(ReplayViewer::Shown(), nullptr);
    c.close(flow, *ReplayViewer::Shown());
    ASSERT_TRUE(flow.RunToScene("MainScene"));
    EXPECT_EQ(ReplayViewer::Shown(), nullptr);
    EXPECT_TRUE(told) << "the opener hears of it once the menu is back";
    EXPECT_EQ(GameController::Instance, nullptr) << "the watched board is gone";
  }
}

TEST(ReplayViewer, AReplayThatCannotBeReadIsToldAndTheMenuStays) {
  Replay run;
  run.options.engineSeed = 5;
  run.actions.push_back(ReplayStep{SimAction::leap, 1, 1});
  std::string badMode = ReplayToJson(run);
  badMode.replace(badMode.find("\"normal\""), 8, "\"arcade\"");
  const struct {
    const char* what;
    std::string text;
    const char* reason;
  } cases[] = {
      {"not JSON", "{\"actions\": [", "JSON"},
      {"an unknown mode", badMode, "arcade"},
      {"a torn saved board",
       "{\"version\":1,\"mode\":\"normal\",\"engineSeed\":3,"
       "\"start\":\"{}\",\"actions\":[]}",
       "saved board"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WatchFlow flow;
    ASSERT_TRUE(flow.RunToScene("MainScene"));
    EXPECT_FALSE(OpenReplayViewer(c.text));
    auto* alert = dynamic_cast<AlertDialogController*>(OnlineServices::Instance().alert.get());
    ASSERT_NE(alert, nullptr);
    ASSERT_TRUE(alert->IsShowing());
    EXPECT_THAT(alert->MessageText()->text, testing::HasSubstr(c.reason));
    flow.engine->RunFrames(120);
    EXPECT_EQ(flow.loader().GetCurrentScene(), "MainScene") << "nothing else opens";
    EXPECT_EQ(ReplayViewer::Shown(), nullptr);
  }
}

TEST(ReplayViewer, AnActionItsBoardDoesNotOfferStopsTheReplayAndSaysWhere) {
  NewBoardOptions options;
  options.engineSeed = 11;
  Replay run = BotRun(options, 6);
  ASSERT_EQ(run.actions.size(), 6u);
  // A leap onto the hero's own cell is never offered.
  {
    SimSession s;
    std::string error;
    Replay part = run;
    part.actions.resize(3);
    ASSERT_TRUE(PlayReplay(part, s, error)) << error;
    const GameController& gc = s.game().gc();
    run.actions[3] = ReplayStep{SimAction::leap, gc.player->x, gc.player->y};
  }
  WatchFlow flow;
  ReplayViewer* viewer = flow.Open(ReplayToJson(run));
  ASSERT_NE(viewer, nullptr);
  auto stopped = [&] { return !viewer->Failure().empty(); };
  ASSERT_TRUE(flow.engine->RunUntil(stopped, kRunFrames));
  EXPECT_EQ(viewer->Position(), 3u);
  EXPECT_THAT(viewer->Failure(), testing::HasSubstr("action 4"));
  auto* alert = dynamic_cast<AlertDialogController*>(OnlineServices::Instance().alert.get());
  ASSERT_TRUE(alert && alert->IsShowing());
  EXPECT_THAT(alert->MessageText()->text, testing::HasSubstr("action 4"));
  EXPECT_EQ(ViewerState(*viewer), SimulatorState(run, 3)) << "the board stays where it stopped";
}

}  // namespace
}  // namespace sh
