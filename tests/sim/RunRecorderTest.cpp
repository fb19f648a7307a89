// Runs played the window's way (buttons pressed, cells tapped, the player thinking between
// turns, the retry offer taken, a run quit and continued later) are recorded as replays that
// play the same game headless.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <future>
#include <nlohmann/json.hpp>
#include <random>

#include "board/GameController.h"
#include "platform/engine/Log.h"
#include "platform/storage/AtomicFile.h"
#include "player/InteractionController.h"
#include "player/LessonPlay.h"
#include "player/UIController.h"
#include "sim/BoardPrinter.h"
#include "sim/RunRecorder.h"
#include "support/OfferedTiles.h"
#include "world/GameScene.h"
#include "world/HeadlessGame.h"
#include "world/OdyseeMenuController.h"
#include "world/PersistentDataManager.h"
#include "world/RetryMenuController.h"

namespace sh {
namespace {

namespace fs = std::filesystem;

// The board's state without the event list (the window never clears it; the simulator does).
std::string StateOf(GameController& gc, bool over) {
  // nlohmann's default object keeps its keys sorted, so equal states dump to equal strings.
  nlohmann::json doc = nlohmann::json::parse(BoardToJson(gc, over));
  doc["sim"].erase("events");
  return doc.dump();
}

// A player at the window: presses buttons, taps cells, takes their time.
class WindowPlayer {
 public:
  WindowPlayer(Engine& engine, uint64_t seed) : engine_(engine), think_(seed) {}

  // The controller is looked up on every call, since a scene can be torn down and rebuilt while
  // this player lives on. No controller or no hero simply means no turn, so the check can be
  // polled while a board is still being built.
  bool HeroTurn() {
    GameController* gc = GameController::Instance;
    return gc && gc->player && gc->isPlayerTurn && gc->canTap && gc->player->isBusy();
  }
  // True for a fallen hero, an ended board and a missing board alike; a caller that wants to offer
  // a retry must check for the fallen hero itself.
  bool Over() {
    GameController* gc = GameController::Instance;
    return !gc || !gc->player || gc->player->isDead || gc->gameEnd;
  }

  // One hero turn: the first action (in a turning order) that offers a cell, a cell from it.
  // `framesAfterTap` >= 0 stops that many frames after the tap, in the middle of the turn.
  bool PlayTurn(int turn, int framesAfterTap = -1) {
    GameController& gc = *GameController::Instance;
    UIController& ui = *gc.uiController;
    Node* buttons[] = {ui.leapButton, ui.shieldButton, ui.throwButton, ui.hookButton,
                       ui.dashButton};
    engine_.RunFrames(Think());
    // The odyssee's day panel waits for its button first.
    std::vector<OdyseeMenuController*> panels;
    gc.gameAnchor->GetComponentsInChildren(panels);
    for (OdyseeMenuController* panel : panels)
      if (panel->okButton.collider && panel->okButton.collider->enabled) {
        panel->okButton.collider->onTap();
        engine_.RunFrames(Think() % 30);
      }
    for (int i = 0; i < 5; ++i) {
      Node* button = buttons[(i + turn) % 5];
      auto* collider = button ? button->GetComponent<TapCollider>() : nullptr;
      if (!collider || !collider->enabled || !collider->onTap || !button->active()) continue;
      collider->onTap();
      const std::vector<Tile*> offered = test::OfferedTiles(gc);
      if (offered.empty()) {
        collider->onTap();  // pressed again: deselected
        continue;
      }
      engine_.RunFrames(Think() % 20);
      Tile* target = offered[static_cast<size_t>(turn * 7) % offered.size()];
      if (!gc.interactionController->OnTap(target->node())) return false;
      if (framesAfterTap >= 0) {
        engine_.RunFrames(framesAfterTap);
        return true;
      }
      // On to the next hero turn, the next depth's first one, or the end.
      auto settled = [&] { return HeroTurn() || Over(); };
      return engine_.RunUntil(settled, 60 * 120);
    }
    return false;
  }

  bool TakeRetry() {
    GameController& gc = *GameController::Instance;
    RetryMenuController* offer = nullptr;
    // Stores the offer as it polls, so the pointer is set once the wait below succeeds.
    auto shown = [&] {
      offer = RetryMenuController::Shown(gc);
      return offer != nullptr;
    };
    if (!engine_.RunUntil(shown, 60 * 30)) return false;
    engine_.RunFrames(Think());
    offer->Retry();
    auto ready = [&] { return HeroTurn(); };
    return engine_.RunUntil(ready, 60 * 30);
  }

 private:
  // Between 1 and 180 frames, from a seeded generator, so a failing run can be repeated with the
  // same pauses.
  int Think() { return 1 + static_cast<int>(think_() % 180); }

  Engine& engine_;
  std::mt19937 think_;
};

std::vector<fs::path> ReplayFiles(const fs::path& dir) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.path().extension() == ".json") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

// Plays the replay file headless; the state at its end.
std::string Replayed(const fs::path& file) {
  int err = 0;
  std::optional<std::string> text = ReadWholeFile(file, err, 1u << 20);
  if (!text) return "unreadable replay";
  Replay replay;
  std::string error;
  if (!ParseReplay(*text, replay, error)) return error;
  SimSession s;
  if (!PlayReplay(replay, s, error)) return error;
  return StateOf(s.game().gc(), s.RunOver());
}

class RunRecorderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folder.
    dir_ = fs::temp_directory_path() / ("shieldhook-replays-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  RunRecorder MakeRecorder(uint64_t first, RecordWriter* writer = nullptr) {
    return RunRecorder(
        dir_, [next = first]() mutable { return next++; }, writer);
  }

  fs::path dir_;
};

TEST_F(RunRecorderTest, AWindowRunReplaysToTheSameBoard) {
  struct Case {
    const char* mode;
    uint64_t seed;
    int turns;
    bool onWriter;  // the window's way: made and written on the writer thread
  };
  // The expert hero has one heart: its runs go through the retry offer.
  const Case cases[] = {{"normal", 41, 30, false},
                        {"expert", 7, 30, false},
                        {"odysee", 12, 20, false},
                        {"expert", 7, 30, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + (c.onWriter ? " on the writer thread" : ""));
    fs::remove_all(dir_);
    // A new run, not the one an earlier case left in the record.
    PersistentDataManager::Instance().RemoveSaveGame(c.mode);
    std::string windowEnd;
    bool retried = false;
    RecordWriter writer;
    {
      HeadlessGame window;
      Engine& engine = window.engine();
      engine.random.Seed(999);  // whatever the menus drew
      engine.prefs.SetString("gameMode", c.mode);
      if (std::string(c.mode) == "odysee") engine.prefs.SetInt("odyseeLevel", 2);
      RunRecorder recorder = MakeRecorder(c.seed, c.onWriter ? &writer : nullptr);
      recorder.Attach();
      window.scene() = BuildGameScene(engine);
      window.gc().StartBoard();
      WindowPlayer player(engine, c.seed);
      auto ready = [&] { return player.HeroTurn(); };
      ASSERT_TRUE(engine.RunUntil(ready, 6000));
      for (int turn = 0; turn < c.turns; ++turn) {
        if (player.Over()) {
          GameController& gc = window.gc();
          if (gc.player && !gc.player->isDead) break;  // won or left the board
          if (gc.IsMode("odysee") || gc.hasRetried) break;
          ASSERT_TRUE(player.TakeRetry());
          retried = true;
          continue;
        }
        ASSERT_TRUE(player.PlayTurn(turn)) << "turn " << turn;
      }
      windowEnd = StateOf(window.gc(), player.Over());
      ASSERT_TRUE(recorder.Current().has_value());
      EXPECT_EQ(recorder.Current()->options.engineSeed, c.seed);
    }
    if (std::string(c.mode) == "expert") {
      EXPECT_TRUE(retried) << "the case should reach a retry";
    }
    writer.Flush();
    if (c.onWriter) {
      EXPECT_GE(writer.Written(), 1u);
    }
    std::vector<fs::path> files = ReplayFiles(dir_);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(Replayed(files[0]), windowEnd);
    // A loss that was retried is one run in the index, not two.
    const std::vector<RunEntry> runs = ReadRunIndex(RunIndexPath(dir_));
    EXPECT_LE(runs.size(), 1u);
    if (retried) {
      EXPECT_EQ(runs.size(), 1u);
    }
    for (const RunEntry& run : runs) {
      EXPECT_EQ(run.replay, files[0].filename().string());
      EXPECT_EQ(run.mode, c.mode);
    }
  }
}

// The lesson itself is not kept; the normal run it leads into is, and replays like any other.
TEST_F(RunRecorderTest, TheRunAfterTheLessonIsRecordedAndReplays) {
  std::string windowEnd;
  {
    test::LessonPlay lesson;
    RunRecorder recorder = MakeRecorder(77);
    recorder.Attach();
    ASSERT_TRUE(lesson.PlayUntil(32));
    // Checked just before the tap that leaves the lesson: up to here nothing may be on disk or in
    // the recorder.
    EXPECT_TRUE(ReplayFiles(dir_).empty());
    EXPECT_FALSE(recorder.Current().has_value());
    ASSERT_TRUE(lesson.TapBubble());
    Engine& engine = lesson.engine();
    WindowPlayer player(engine, 77);
    auto ready = [&] { return player.HeroTurn(); };
    ASSERT_TRUE(engine.RunUntil(ready, 6000));
    ASSERT_TRUE(lesson.gc().IsMode("normal"));
    for (int turn = 0; turn < 12 && !player.Over(); ++turn)
      ASSERT_TRUE(player.PlayTurn(turn)) << "turn " << turn;
    windowEnd = StateOf(lesson.gc(), player.Over());
    ASSERT_TRUE(recorder.Current().has_value());
    EXPECT_EQ(recorder.Current()->options.mode, "normal");
  }
  std::vector<fs::path> files = ReplayFiles(dir_);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(Replayed(files[0]), windowEnd);
}

// A run closed and opened again, at a hero turn or in the middle of one (the board saved at that
// turn's start, the action already recorded), in the same process or a new one, stays one replay
// that plays the whole run from its first board. Only a saved board no replay leaves (its
// replays lost) starts a replay of its own from that board, as before.
TEST_F(RunRecorderTest, AResumedRunIsOneReplayFromItsFirstBoard) {
  struct Session {
    int turns;
    bool midTurn = false;     // left just after a tap, before the enemies have moved
    bool newProcess = false;  // the next session is a new window, with a new recorder
    bool lost = false;        // the replays are gone before the next session
    bool putBack = false;     // the record goes back to the board of this session's second turn
  };
  struct Case {
    const char* name;
    const char* mode;
    uint64_t seed;
    std::vector<Session> sessions;
  };
  const std::vector<Case> cases{
      {"at a hero turn", "normal", 500, {{4}, {4}}},
      {"mid-turn, new windows", "normal", 610, {{3, true, true}, {3, true, true}, {3}}},
      {"expert mid-turn", "expert", 700, {{3, true}, {4}}},
      {"odysee day", "odysee", 800, {{3, false, true}, {3}}},
      {"replays lost", "normal", 900, {{3, false, true, true}, {3}}},
      {"an older board put back", "normal", 1100, {{5, false, true, false, true}, {3}}},
  };
  // The window's record is open: it saves every hero turn.
  KeepEveryTurn keep;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    PersistentDataManager::Instance().RemoveSaveGame(c.mode);
    std::string windowEnd;
    bool linked = true;
    bool putBack = false;
    size_t firstRunSteps = 0;
    {
      std::optional<RunRecorder> recorder;
      for (size_t s = 0; s < c.sessions.size(); ++s) {
        const Session& session = c.sessions[s];
        if (!recorder)
          recorder.emplace(dir_, [next = c.seed + 10 * s]() mutable { return next++; });
        recorder->Attach();
        HeadlessGame window;
        Engine& engine = window.engine();
        engine.prefs.SetString("gameMode", c.mode);
        if (std::string(c.mode) == "odysee") engine.prefs.SetInt("odyseeLevel", 2);
        window.scene() = BuildGameScene(engine);
        window.gc().StartBoard();
        WindowPlayer player(engine, c.seed + s);
        auto ready = [&] { return player.HeroTurn(); };
        ASSERT_TRUE(engine.RunUntil(ready, 6000));
        const bool lastSession = s + 1 == c.sessions.size();
        std::optional<std::string> secondTurn;
        for (int turn = 0; turn < session.turns && !player.Over(); ++turn) {
          if (turn == 1) secondTurn = PersistentDataManager::Instance().GetSaveGame(c.mode);
          const bool lastTurn = turn + 1 == session.turns;
          ASSERT_TRUE(
              player.PlayTurn(turn + 5 * static_cast<int>(s), lastTurn && session.midTurn ? 3 : -1))
              << "session " << s << " turn " << turn;
        }
        if (lastSession) windowEnd = StateOf(window.gc(), player.Over());
        ASSERT_TRUE(lastSession || !player.Over()) << "a run that ended is not resumed";
        if (session.putBack) {
          ASSERT_TRUE(secondTurn.has_value());
          PersistentDataManager::Instance().SaveGameState(*secondTurn, c.mode);
          firstRunSteps = recorder->Current()->actions.size();
          putBack = true;
          linked = false;
        }
        if (session.newProcess) recorder.reset();
        if (session.lost) {
          fs::remove_all(dir_);
          linked = false;
        }
      }
    }
    std::vector<fs::path> files = ReplayFiles(dir_);
    ASSERT_EQ(files.size(), putBack ? 2u : 1u);
    EXPECT_EQ(Replayed(files.back()), windowEnd);
    auto read = [](const fs::path& file) {
      int err = 0;
      Replay replay;
      std::string error;
      EXPECT_TRUE(ParseReplay(ReadWholeFile(file, err, 1u << 20).value_or(""), replay, error))
          << error;
      return replay;
    };
    if (putBack) {
      EXPECT_EQ(read(files.front()).actions.size(), firstRunSteps) << "the run put back is kept";
    }
    const Replay replay = read(files.back());
    const auto resumes = std::count_if(replay.actions.begin(), replay.actions.end(),
                                       [](const ReplayStep& step) { return step.resume; });
    EXPECT_EQ(replay.start.has_value(), !linked);
    EXPECT_EQ(resumes, linked ? static_cast<long>(c.sessions.size()) - 1 : 0);
  }
}

TEST_F(RunRecorderTest, OldReplaysMakeWayForNewOnes) {
  for (bool onWriter : {false, true}) {
    SCOPED_TRACE(onWriter ? "on the writer thread" : "before the call returns");
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (size_t i = 0; i < RunRecorder::kKeptReplays + 5; ++i)
      ASSERT_TRUE(
          AtomicWriteFile(dir_ / ("20000101-0000" + std::to_string(100 + i) + ".json"), "{}"));
    RecordWriter writer;
    // The writer is kept busy: a run that starts meanwhile must not list the folder itself.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    if (onWriter)
      writer.SubmitFile(dir_ / "held.txt", [released] {
        released.wait();
        return std::string("held");
      });
    HeadlessGame window;
    window.engine().prefs.SetString("gameMode", "normal");
    RunRecorder recorder = MakeRecorder(1, onWriter ? &writer : nullptr);
    recorder.Attach();
    window.scene() = BuildGameScene(window.engine());
    window.gc().StartBoard();
    if (onWriter) {
      EXPECT_EQ(ReplayFiles(dir_).size(), RunRecorder::kKeptReplays + 5) << "pruned on the frame";
      release.set_value();
      writer.Flush();
    }
    std::vector<fs::path> files = ReplayFiles(dir_);
    EXPECT_EQ(files.size(), RunRecorder::kKeptReplays - 1);
    EXPECT_FALSE(fs::exists(dir_ / "20000101-0000100.json"));
    EXPECT_TRUE(fs::exists(
        dir_ / ("20000101-0000" + std::to_string(100 + RunRecorder::kKeptReplays + 4) + ".json")));
  }
}

TEST_F(RunRecorderTest, AFolderThatCannotBeWrittenWarnsOnceAndThePlayGoesOn) {
  for (bool onWriter : {false, true}) {
    SCOPED_TRACE(onWriter ? "on the writer thread" : "before the call returns");
    // A new run, not the one the case before left in the record.
    PersistentDataManager::Instance().RemoveSaveGame("normal");
    // The replay folder's place is taken by a file.
    fs::remove_all(dir_);
    ASSERT_TRUE(AtomicWriteFile(dir_, "not a folder"));
    LogCapture log;
    RecordWriter writer;
    HeadlessGame window;
    Engine& engine = window.engine();
    engine.prefs.SetString("gameMode", "normal");
    RunRecorder recorder = MakeRecorder(21, onWriter ? &writer : nullptr);
    recorder.Attach();
    window.scene() = BuildGameScene(engine);
    window.gc().StartBoard();
    WindowPlayer player(engine, 2);
    auto ready = [&] { return player.HeroTurn(); };
    ASSERT_TRUE(engine.RunUntil(ready, 6000));
    for (int turn = 0; turn < 4 && !player.Over(); ++turn) {
      ASSERT_TRUE(player.PlayTurn(turn));
      writer.Flush();  // a failure on the writer thread is told at the next write
    }
    EXPECT_GE(recorder.Current()->actions.size(), 2u);
    EXPECT_EQ(log.Count("Replay not saved"), 1u);
    fs::remove(dir_);
  }
}

}  // namespace
}  // namespace sh
