// Sign-in, leaderboards and achievements against a real score server on loopback.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "board/GameController.h"
#include "board/Tile.h"
#include "platform/engine/Log.h"
#include "player/InteractionController.h"
#include "player/UIController.h"
#include "services/AlertDialogController.h"
#include "services/Device.h"
#include "services/GameServer.h"
#include "services/LoginMenuController.h"
#include "services/TrophyController.h"
#include "sim/Replay.h"
#include "sim/RunRecorder.h"
#include "support/OfferedTiles.h"
#include "support/StubHttpServer.h"
#include "support/WaitFor.h"
#include "world/ContinueMenuController.h"
#include "world/MainController.h"
#include "world/ResultItemController.h"
#include "world/RetryMenuController.h"

namespace sh {
namespace {

using test::Device;
using test::GameServer;
using test::TempDir;

// Looks the alias up among the first 30 rows and returns its value. TopScores is called without
// the third argument here, so this reads the board as stored, while ShownValue passes true and
// reads it as players see it.
int64_t BoardValue(GameServer& server, const std::string& board, const std::string& alias) {
  for (const auto& row : server.storage().TopScores(board, 30))
    if (row.alias == alias) return row.value;
  // -1 stands for "no row with this alias", so a missing player can't be mistaken for a score of
  // 0, and a test for a value above 0 fails on it too.
  return -1;
}

// What the board shows players, as the server's answer lists it.
int64_t ShownValue(GameServer& server, const std::string& board, const std::string& alias) {
  // The third argument narrows the rows to those shown to players. On a server with CheckReplays()
  // a score gets there once its replay has been played, so tests that wait for proof use this and
  // not BoardValue.
  for (const auto& row : server.storage().TopScores(board, 30, true))
    if (row.alias == alias) return row.value;
  return -1;
}

// Counts the .json files directly inside the folder, without going into subfolders. The folder has
// to exist, since directory_iterator throws on a missing path.
size_t ReplayFiles(const std::filesystem::path& dir) {
  size_t n = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().extension() == ".json") ++n;
  return n;
}

// Runs engine frames until the sign-in is through and returns false if the given number of frames
// passes first. Callers wrap it in ASSERT_TRUE, because scores sent before the sign-in would test
// another path.
bool SignedIn(Device& device, int frames = 60) {
  auto authed = [] { return GameServiceManager::Instance().IsAuthenticated(); };
  return device.engine().RunUntil(authed, frames);
}

// Two devices open the same data folder one after the other, with an outage between them. The
// first leaves two unsent scores behind, and the second has to find them in that folder and send
// them after its own sign-in.
TEST(GameServicesServer, PendingScoresSurviveAnOutageAndARestart) {
  GameServer server;
  ASSERT_TRUE(server.Start());
  const std::string id = server.AddUser("player1");
  TempDir dir;
  // One reference serves both devices, the first of which is gone by the time the second is used.
  // That works because the manager is reached through Instance() and does not belong to a Device.
  GameServiceManager& services = GameServiceManager::Instance();
  {
    Device device(dir.path(), server.Base(), id, "Kelo");
    ASSERT_TRUE(device.flow->RunToScene("MainScene"));
    ASSERT_TRUE(SignedIn(device));
    // A combined score packs the depth and the chain: 13012 reads as a leading 1, depth 3 and
    // chain 012. The later 210005 is a leading 2, depth 10 and chain 005, a larger number, so it
    // replaces this one as the best.
    services.SubmitScore(13012, "scoreNormal");
    device.engine().RunFrames(5);
    EXPECT_EQ(BoardValue(server, "scoreNormal", "Kelo"), 13012);
    EXPECT_FALSE(services.PendingScore("scoreNormal")) << "reported at once";

    // The capture starts after the first score was reported, so the check for "Score reported."
    // below looks at the outage alone.
    LogCapture log;
    // The player is still signed in when the server stops. The next two submits therefore fail on
    // the way to the server and not for want of a sign-in.
    server.Stop();  // the outage
    services.SubmitScore(210005, "scoreNormal");
    services.SubmitScore(4, "scoreOdyssee");
    device.engine().RunFrames(5);
    EXPECT_FALSE(log.Contains("Score reported."));
    EXPECT_EQ(services.PendingScore("scoreNormal"), 210005);
    EXPECT_EQ(services.PendingScore("scoreOdyssee"), 4);
  }
  // The game is closed and opened again, the server is back.
  ASSERT_TRUE(server.Start());
  // Has to exist before the Device, because the sync runs as part of the sign-in and its lines
  // would otherwise be missed.
  LogCapture log;
  // The same folder brings back the pending scores, and Base() gives the same address because
  // Start() kept the port. No name is passed this time, yet the rows below are still found under
  // "Kelo".
  Device device(dir.path(), server.Base(), id);
  ASSERT_TRUE(device.flow->RunToScene("MainScene"));
  ASSERT_TRUE(SignedIn(device));
  device.engine().RunFrames(5);
  EXPECT_TRUE(log.Contains("sync highscore"));
  // One report for each board with a pending score: scoreNormal and scoreOdyssee.
  EXPECT_EQ(log.Count("Score reported."), 2u);
  EXPECT_EQ(BoardValue(server, "scoreNormal", "Kelo"), 210005);
  EXPECT_EQ(BoardValue(server, "scoreOdyssee", "Kelo"), 4);
  EXPECT_EQ(services.PendingScore("scoreNormal"), 210005)
      << "entries stay after a report; the board keeps the best anyway";
}

// A score that could not be sent waits in the record with the run's replay; after a restart it
// goes out with it, and the server, having played the run, shows it.
TEST(GameServicesServer, AWaitingScoreIsSentWithItsReplayAfterARestart) {
  std::ifstream file(std::filesystem::path(SH_TESTS_DIR) / "replays" / "bot-normal-10-depths.json");
  std::stringstream text;
  text << file.rdbuf();
  const std::string replay = text.str();
  Replay parsed;
  SimSession session;
  std::string error;
  // The && keeps PlayReplay from running on a replay that did not parse, and error then holds the
  // message of the step that failed.
  ASSERT_TRUE(ParseReplay(replay, parsed, error) && PlayReplay(parsed, session, error)) << error;
  // The score is worked out by playing the replay here, so the value submitted is the one the
  // replay leads to. A number written by hand would go stale as soon as the replay file or the
  // rules changed.
  const int64_t value = Outcome(session).combinedScore;

  GameServer server;
  // Must come before Start(), which builds the server from the options as they are at that moment.
  server.CheckReplays();
  ASSERT_TRUE(server.Start());
  const std::string id = server.AddUser("player1");
  TempDir dir;
  GameServiceManager& services = GameServiceManager::Instance();
  {
    Device device(dir.path(), server.Base(), id, "Kelo");
    ASSERT_TRUE(device.flow->RunToScene("MainScene"));
    ASSERT_TRUE(SignedIn(device));
    LogCapture quiet;
    // Stopped before the submit, so the score can't go out and has to wait in the record together
    // with its replay.
    server.Stop();
    // The hook hands over the text of the running game's replay. It holds a reference to a local
    // string, so it must not outlive this test.
    GameServiceManager::runReplay = [&replay] { return replay; };
    services.SubmitScore(value, "scoreNormal");
    // Cleared right after the submit. The replay found in the record below was therefore fetched
    // during SubmitScore, and the second device can't get it from the hook: it has to come from
    // the data folder.
    GameServiceManager::runReplay = nullptr;
    auto waiting = [&] { return services.PendingScore("scoreNormal").has_value(); };
    // The wait allows for the pending entry turning up some frames after the submit, once the
    // attempt to send it has failed.
    ASSERT_TRUE(device.engine().RunUntil(waiting, 600));
    EXPECT_EQ(services.PendingReplay("scoreNormal"), replay);
  }
  ASSERT_TRUE(server.Start());
  Device device(dir.path(), server.Base(), id);
  ASSERT_TRUE(device.flow->RunToScene("MainScene"));
  ASSERT_TRUE(SignedIn(device));
  // Each try runs one engine frame, since the game's side moves on with frames, and then looks at
  // the board. The server plays the replay in its own time, so a fixed number of frames would not
  // do.
  EXPECT_TRUE(test::WaitFor([&] {
    device.engine().RunFrames(1);
    return ShownValue(server, "scoreNormal", "Kelo") == value;
  })) << "the replay reached the server and proved the score";
}

// The whole road: an expert run played on the board, lost, the retry declined; the result screen
// reports the score with the replay the window recorded, and the server, having played it,
// shows it.
TEST(GameServicesServer, AnExpertRunPlayedOnTheBoardIsShownOnceItsReplayProvesIt) {
  // Nothing here knows the score beforehand. The run is played on the real board, and the expected
  // value comes from playing the recorded replay again without a board at the end.
  GameServer server;
  server.CheckReplays();
  ASSERT_TRUE(server.Start());
  const std::string id = server.AddUser("player1");
  TempDir dir;
  TempDir replays;
  Device device(dir.path(), server.Base(), id, "Kelo");
  ASSERT_TRUE(device.flow->RunToScene("MainScene"));
  ASSERT_TRUE(SignedIn(device));
  // The function supplies the seed of the run, as the resumed-run test below checks through
  // engineSeed. A fixed seed gives the board the same start each time the test runs.
  RunRecorder recorder(replays.path(), [] { return uint64_t{99}; });
  // Attached before the expert button is tapped, so that the recorder is there when the run begins
  // and has it from its first board.
  recorder.Attach();
  // Asked when the score is reported, so the text holds the run as recorded up to then. With no
  // run recorded it gives an empty string.
  GameServiceManager::runReplay = [&recorder] {
    return recorder.Current() ? ReplayToJson(*recorder.Current()) : std::string();
  };
  Engine& engine = device.engine();
  engine.RunFrames(200);  // the intro
  test::Tap(device.flow->SceneComponent<MainController>()->expertButton);
  ASSERT_TRUE(device.flow->RunToScene("GameScene"));
  GameController& gc = *GameController::Instance;
  // True when a menu has ended the run or when the hero can act. All four conditions have to hold
  // for a turn, isBusy() being true among them, and gc.player is tested first because it may be
  // null.
  auto heroTurnOrEnd = [&] {
    return gc.gameAnchor->Find("RetryMenu") || gc.gameAnchor->Find("ResultMenu") ||
           (gc.isPlayerTurn && gc.canTap && gc.player && gc.player->isBusy());
  };
  // Leaps to the first cell offered until the one heart is lost.
  for (int turn = 0; turn < 300 && !gc.gameAnchor->Find("RetryMenu"); ++turn) {
    // Allows up to 1800 frames for whatever happens between two hero turns. If neither a turn nor
    // a menu comes by then, the test stops and names the turn.
    ASSERT_TRUE(engine.RunUntil(heroTurnOrEnd, 60 * 30)) << "turn " << turn;
    // The wait also ends when the retry menu appears. Without this second look the loop would try
    // to leap on a board whose run is over.
    if (gc.gameAnchor->Find("RetryMenu")) break;
    gc.uiController->ToggleLeap();
    // Read after ToggleLeap(), because the offered tiles depend on the move that is selected. They
    // are fetched anew each turn, as the hero and the enemies have moved since.
    const std::vector<Tile*> offered = test::OfferedTiles(gc);
    ASSERT_FALSE(offered.empty());
    Tile* target = offered.front();
    ASSERT_TRUE(gc.interactionController->OnTap(target->node()));
  }
  Node* retry = gc.gameAnchor->Find("RetryMenu");
  // The loop also ends after 300 turns with the hero still alive, and then there is no menu to
  // find.
  ASSERT_NE(retry, nullptr) << "the run never ended";
  // Gives the retry menu time to come to rest, so that the tap lands on its button.
  engine.RunFrames(90);
  test::Tap(retry->GetComponent<RetryMenuController>()->noButton);
  // Any value above 0 will do for the wait, since ShownValue gives -1 until the row is shown. The
  // exact value is compared afterwards.
  auto shown = [&] { return ShownValue(server, "scoreExpert", "Kelo") > 0; };
  EXPECT_TRUE(test::WaitFor([&] {
    engine.RunFrames(1);
    return shown();
  })) << "the window's replay proved the score";
  ASSERT_TRUE(recorder.Current().has_value());
  Replay played = *recorder.Current();
  SimSession session;
  std::string error;
  ASSERT_TRUE(PlayReplay(played, session, error)) << error;
  // The score shown to players has to equal the one reached by playing the recording again. A step
  // lost or added by the recorder would make the two differ.
  EXPECT_EQ(ShownValue(server, "scoreExpert", "Kelo"), Outcome(session).combinedScore);
  // The hook refers to the local recorder, so it is taken away before the recorder goes out of
  // scope.
  GameServiceManager::runReplay = nullptr;
}

// Leaps to the first cell offered, turn after turn, until `turns` hero turns are played or the
// run offers a retry or its results.
void LeapThrough(Engine& engine, GameController& gc, int turns) {
  // The same test for "the hero can act or the run is over" as in the expert run above. The result
  // menu counts as an end too, so a run that is won also stops the loop.
  auto heroTurnOrEnd = [&] {
    return gc.gameAnchor->Find("RetryMenu") || gc.gameAnchor->Find("ResultMenu") ||
           (gc.isPlayerTurn && gc.canTap && gc.player && gc.player->isBusy());
  };
  for (int turn = 0; turn < turns; ++turn) {
    ASSERT_TRUE(engine.RunUntil(heroTurnOrEnd, 60 * 30)) << "turn " << turn;
    // A run may end before the asked number of turns, and that is no failure here. Callers that
    // need the run to go on, or to be over, check for the retry menu themselves.
    if (gc.gameAnchor->Find("RetryMenu") || gc.gameAnchor->Find("ResultMenu")) return;
    gc.uiController->ToggleLeap();
    const std::vector<Tile*> offered = test::OfferedTiles(gc);
    ASSERT_FALSE(offered.empty());
    Tile* target = offered.front();
    ASSERT_TRUE(gc.interactionController->OnTap(target->node()));
  }
  // Waits out the enemies' answer to the last leap. With turns at 5, the caller gets the board
  // back at the start of the sixth hero turn, or with a menu open if the run ended.
  ASSERT_TRUE(engine.RunUntil(heroTurnOrEnd, 60 * 30));
}

// A normal run quit after some hero turns and resumed by a fresh game on the same data folder is
// one replay from its first board, written by the game as it plays; the score the results report
// is shown once the server has played that whole replay.
TEST(GameServicesServer, AResumedRunIsShownOnceItsWholeReplayProvesIt) {
  GameServer server;
  server.CheckReplays();
  ASSERT_TRUE(server.Start());
  const std::string id = server.AddUser("player1");
  TempDir dir;
  // Kept apart from the game's data folder but likewise used by both recorders, so the second one
  // can find the replay file the first one wrote.
  TempDir replays;
  auto openNormal = [](Device& device) {
    device.engine().RunFrames(200);  // the intro
    test::Tap(device.flow->SceneComponent<MainController>()->normalButton);
  };
  {
    Device device(dir.path(), server.Base(), id, "Kelo");
    ASSERT_TRUE(device.flow->RunToScene("MainScene"));
    // The seeds differ on purpose: 31 for the first game and 32 for the second. The recorded seed
    // then tells whether the resumed run was linked to its beginning or recorded as a new one.
    RunRecorder recorder(replays.path(), [] { return uint64_t{31}; });
    recorder.Attach();
    openNormal(device);
    ASSERT_TRUE(device.flow->RunToScene("GameScene"));
    LeapThrough(device.engine(), *GameController::Instance, 5);
    // A run that is already lost could not be resumed, and the rest of the test would have nothing
    // to continue.
    ASSERT_FALSE(GameController::Instance->gameAnchor->Find("RetryMenu")) << "the run must go on";
  }  // the game closed in the middle of the run
  Device device(dir.path(), server.Base(), id);
  ASSERT_TRUE(device.flow->RunToScene("MainScene"));
  ASSERT_TRUE(SignedIn(device));
  RunRecorder recorder(replays.path(), [] { return uint64_t{32}; });
  recorder.Attach();
  // Unlike the hook in the expert test this one calls Poll() first, so that the recorder takes in
  // what is ready before Current() is read.
  GameServiceManager::runReplay = [&recorder] {
    recorder.Poll();
    return recorder.Current() ? ReplayToJson(*recorder.Current()) : std::string();
  };
  Engine& engine = device.engine();
  openNormal(device);
  ContinueMenuController* ask = nullptr;
  // Looks for the question under the main menu's anchor and leaves what it found in ask, which the
  // tap on the yes button uses once the wait is over.
  auto asked = [&] {
    ask = device.flow->SceneComponent<MainController>()
              ->mainAnchor->GetComponentInChildren<ContinueMenuController>();
    return ask != nullptr;
  };
  ASSERT_TRUE(engine.RunUntil(asked, 120)) << "the saved run is offered";
  engine.RunFrames(30);
  test::Tap(ask->yesButton);
  ASSERT_TRUE(device.flow->RunToScene("GameScene"));
  // The earlier part of the run is looked up in the background of the game, and Poll() has to be
  // called until Linking() turns false. Reading Current() sooner could give the run without its
  // beginning.
  ASSERT_TRUE(test::WaitFor([&] {
    recorder.Poll();
    return !recorder.Linking();
  })) << "the run the board resumes was looked up";
  ASSERT_TRUE(recorder.Current().has_value());
  EXPECT_FALSE(recorder.Current()->start.has_value()) << "the whole run, from its first board";
  // 31 is the first recorder's seed. Had the resume begun a recording of its own, 32 would stand
  // here.
  EXPECT_EQ(recorder.Current()->options.engineSeed, 31u);
  GameController& gc = *GameController::Instance;
  // 500 is a ceiling and not a target: LeapThrough returns as soon as a menu ends the run.
  LeapThrough(engine, gc, 500);
  Node* retry = gc.gameAnchor->Find("RetryMenu");
  ASSERT_NE(retry, nullptr) << "the run never ended";
  engine.RunFrames(90);
  test::Tap(retry->GetComponent<RetryMenuController>()->noButton);
  EXPECT_TRUE(test::WaitFor([&] {
    engine.RunFrames(1);
    return ShownValue(server, "scoreNormal", "Kelo") > 0;
  })) << "the resumed run's replay proved the score";
  // Copied before the replay is played below, so the comparison works on the run as it was
  // reported.
  const Replay played = *recorder.Current();
  const auto resumes = std::count_if(played.actions.begin(), played.actions.end(),
                                     [](const ReplayStep& step) { return step.resume; });
  // The run was closed and continued once, so one step of the whole replay carries the resume
  // mark.
  EXPECT_EQ(resumes, 1);
  GameController::runObserver = nullptr;  // the headless board below is no run of the window's
  SimSession session;
  std::string error;
  ASSERT_TRUE(PlayReplay(played, session, error)) << error;
  EXPECT_EQ(ShownValue(server, "scoreNormal", "Kelo"), Outcome(session).combinedScore);
  // Two recorders wrote to this folder, yet one .json file is there: the second carried on the
  // first one's replay.
  EXPECT_EQ(ReplayFiles(replays.path()), 1u) << "one run, one replay";
  GameServiceManager::runReplay = nullptr;
}

// One achievement is earned without a server and one with it. Both have to arrive, and the second
// is then earned and checked again to see that nothing is sent twice.
TEST(GameServicesServer, EachAchievementIsReportedOnce) {
  GameServer server;
  ASSERT_TRUE(server.Start());
  const std::string id = server.AddUser("player1");
  TempDir dir;
  PersistentDataManager& record = PersistentDataManager::Instance();
  {
    // Earned while the server was away.
    LogCapture quiet;
    // Nothing listens on this port, so the sign-in fails and the achievement stays in the record,
    // which the next device reads from the same folder.
    Device offline(dir.path(), "http://127.0.0.1:" + std::to_string(test::ClosedPort()) + "/", id);
    ASSERT_TRUE(offline.flow->RunToScene("MainScene"));
    record.CompleteAchievement(Unlocks::AchievementName::doubleBomb);
    offline.engine().RunFrames(5);
  }
  // Begun after the offline device is gone, so the count at the end covers this session alone.
  LogCapture log;
  Device device(dir.path(), server.Base(), id);
  ASSERT_TRUE(device.flow->RunToScene("MainScene"));
  ASSERT_TRUE(SignedIn(device));
  device.engine().RunFrames(5);
  EXPECT_EQ(server.storage().Achievements(id), std::vector<std::string>{"doubleBomb"})
      << "reported after the sign-in";
  record.CompleteAchievement(Unlocks::AchievementName::killChain);
  device.engine().RunFrames(5);
  record.CompleteAchievement(Unlocks::AchievementName::killChain);  // earned again
  // Asks for the check directly, on top of the repeated CompleteAchievement, so both ways to a
  // second report are tried.
  GameServiceManager::Instance().ReportAchievementsCompleted();
  device.engine().RunFrames(5);
  auto known = server.storage().Achievements(id);
  // Sorted so that the comparison does not depend on the order in which the storage lists them.
  std::sort(known.begin(), known.end());
  EXPECT_EQ(known, (std::vector<std::string>{"doubleBomb", "killChain"}));
  // Two requests in the whole session: doubleBomb after the sign-in and killChain when it was
  // earned.
  EXPECT_EQ(log.Count("Request to submit progress finished successfully."), 2u)
      << "one report per achievement, however often it is earned or checked";
}

TEST(GameServicesServer, TrophyScreenShowsTheServersBoard) {
  GameServer server;
  ASSERT_TRUE(server.Start());
  const std::string other = server.AddUser("other");
  // The alias begins with a letter outside ASCII and holds an underscore and an exclamation mark.
  // The row drops all three and shows "sa99".
  server.storage().SetAlias(other, "\xC3\x85sa_99!");
  // Scores whose replays proved them: the boards show no others.
  server.storage().SubmitScore(other, "scoreNormal", 1012045, true);
  server.storage().SubmitScore(other, "scoreOdyssee", 12, true);
  const std::string id = server.AddUser("player1");
  // 210005 is less than the other player's 1012045, so this row comes second. Its name is not set
  // here but comes from the name given to the Device.
  server.storage().SubmitScore(id, "scoreNormal", 210005, true);
  TempDir dir;
  Device device(dir.path(), server.Base(), id, "Kelo");
  ASSERT_TRUE(device.flow->RunToScene("MainScene"));
  ASSERT_TRUE(SignedIn(device));

  test::Tap(device.flow->SceneComponent<MainController>()->trophyButton);
  ASSERT_TRUE(device.flow->RunToScene("TrophyScene"));
  TrophyController* trophy = device.flow->SceneComponent<TrophyController>();
  ASSERT_NE(trophy, nullptr);
  device.engine().RunFrames(5);
  ASSERT_EQ(trophy->highscoreItems.size(), 2u);
  EXPECT_EQ(trophy->statusText->text, MenuText("trophy.error.empty"));
  const ResultItemController& first = *trophy->highscoreItems[0];
  EXPECT_EQ(first.rankText->text, "1.");
  // 1012045 splits into a leading 1, depth 012 and chain 045. The chain loses its leading zero and
  // the depth keeps it.
  EXPECT_EQ(first.scoreText->text, "45");
  EXPECT_EQ(first.depthText->text, "012");
  EXPECT_EQ(first.playerText->text, "sa99");
  EXPECT_EQ(first.node()->localPosition.y, -160.0f);
  EXPECT_EQ(trophy->highscoreItems[1]->playerText->text, "Kelo");
  // Rows are 160 apart: the first at -160, the second at -320.
  EXPECT_EQ(trophy->highscoreItems[1]->node()->localPosition.y, -320.0f);
  EXPECT_EQ(first.bg->color, Color::White());
  EXPECT_NE(trophy->highscoreItems[1]->bg->color, Color::White()) << "the player's own row";
  EXPECT_TRUE(trophy->canRequestLeaderBoard);

  // Here one player has a score, and its 12 is a plain count of days, shown whole in the depth
  // column.
  test::Tap(trophy->odysseeTab);
  device.engine().RunFrames(5);
  ASSERT_EQ(trophy->highscoreItems.size(), 1u);
  EXPECT_EQ(trophy->highscoreItems[0]->depthText->text, "12");
  EXPECT_FALSE(trophy->highscoreItems[0]->scoreText->enabled) << "odyssee shows days only";
  EXPECT_FALSE(trophy->highscoreItems[0]->skullicon->enabled);

  // Nobody submitted an expert score, so the list is emptied and the status line says so, rather
  // than keeping the odyssee row.
  test::Tap(trophy->expertTab);
  device.engine().RunFrames(5);
  EXPECT_TRUE(trophy->highscoreItems.empty());
  EXPECT_EQ(trophy->statusText->text, MenuText("trophy.error.leaderboardEmpty"));

  // The server goes away: the next board stays on its loading line, the tabs inactive.
  LogCapture quiet;
  server.Stop();
  test::Tap(trophy->normalTab);
  device.engine().RunFrames(20);
  EXPECT_EQ(trophy->statusText->text, MenuText("trophy.error.loading"));
  EXPECT_FALSE(trophy->canRequestHighscores);
  // The request for the normal board is still open, so this tap must change nothing. If the tab
  // answered, leaderBoardType would move on to the expert board.
  test::Tap(trophy->expertTab);
  EXPECT_EQ(trophy->leaderBoardType, TrophyController::LeaderBoardType::scoreNormal)
      << "the tabs wait for a board that never comes";
}

// Below the top thirty the player's own row follows them at its rank, named even when the
// player never gave a name, and marked.
TEST(GameServicesServer, TheTrophyScreenAddsThePlayersOwnRowBelowTheTop) {
  GameServer server;
  ASSERT_TRUE(server.Start());
  // The values run from 1010000 to 1010030, depth 10 with chains 0 to 30, and all beat the
  // player's 13004 at depth 3. With 31 others ahead the player is 32nd, one place further down
  // than the row right after the top thirty.
  for (int i = 0; i < 31; ++i) {
    const std::string other = server.AddUser("other" + std::to_string(i));
    server.storage().SetAlias(other, "P" + std::to_string(i));
    server.storage().SubmitScore(other, "scoreNormal", 1010000 + i, true);
  }
  const std::string id = server.AddUser("player1");
  server.storage().SubmitScore(id, "scoreNormal", 13004, true);
  TempDir dir;
  Device device(dir.path(), server.Base(), id);  // no name given
  ASSERT_TRUE(device.flow->RunToScene("MainScene"));
  ASSERT_TRUE(SignedIn(device));
  test::Tap(device.flow->SceneComponent<MainController>()->trophyButton);
  ASSERT_TRUE(device.flow->RunToScene("TrophyScene"));
  TrophyController* trophy = device.flow->SceneComponent<TrophyController>();
  ASSERT_NE(trophy, nullptr);
  auto loaded = [&] { return !trophy->highscoreItems.empty(); };
  ASSERT_TRUE(device.engine().RunUntil(loaded, 60));
  // Thirty rows plus the player's own. The 31st player is left out, so the ranks jump from 30 to
  // 32.
  ASSERT_EQ(trophy->highscoreItems.size(), 31u) << "the top thirty and the player";
  const ResultItemController& own = *trophy->highscoreItems.back();
  EXPECT_EQ(own.rankText->text, "32.");
  EXPECT_EQ(own.playerText->text, MenuText("trophy.you"));
  EXPECT_EQ(own.depthText->text, "3");
  EXPECT_EQ(own.scoreText->text, "4");
  EXPECT_NE(own.bg->color, Color::White());
  EXPECT_EQ(trophy->highscoreItems[29]->rankText->text, "30.");
  EXPECT_EQ(trophy->highscoreItems[29]->bg->color, Color::White());
}

// Three starts on one data folder. The setting that turns the automatic sign-in off has to survive
// a restart, and signing in by hand has to clear it again for the start after that.
TEST(GameServicesServer, SigningOutTurnsAutomaticSignInOffUntilTheNextSignIn) {
  GameServer server;
  ASSERT_TRUE(server.Start());
  const std::string id = server.AddUser("player1");
  TempDir dir;
  GameServiceManager& services = GameServiceManager::Instance();
  {
    Device device(dir.path(), server.Base(), id);
    ASSERT_TRUE(device.flow->RunToScene("MainScene"));
    ASSERT_TRUE(SignedIn(device)) << "signed in automatically";
    // The same call signs out when signed in and signs in when signed out, as the second block
    // shows.
    services.ToggleLogin(true);  // the login menu's button
    EXPECT_FALSE(services.IsAuthenticated());
    EXPECT_TRUE(device.engine().prefs.GetBool("autoLoginIsDisabled"));
  }
  {
    LogCapture log;
    Device device(dir.path(), server.Base(), id);
    ASSERT_TRUE(device.flow->RunToScene("MainScene"));
    // The server is up and would answer, so 30 frames give an unwanted automatic sign-in the
    // chance to show itself.
    device.engine().RunFrames(30);
    EXPECT_FALSE(services.IsAuthenticated()) << "no automatic sign-in after signing out";
    EXPECT_FALSE(log.Contains("Game Service auto login"));
    services.ToggleLogin(true);
    ASSERT_TRUE(SignedIn(device));
    EXPECT_FALSE(device.engine().prefs.GetBool("autoLoginIsDisabled"));
  }
  Device device(dir.path(), server.Base(), id);
  ASSERT_TRUE(device.flow->RunToScene("MainScene"));
  EXPECT_TRUE(SignedIn(device)) << "automatic again";
}

// Both attempts go to a port where nobody listens. The automatic one at the start must stay
// silent, while the one the player asked for has to tell why nothing happened.
TEST(GameServicesServer, AFailedManualSignInAlertsAndAnAutomaticOneDoesNot) {
  LogCapture quiet;
  TempDir dir;
  const std::string away = "http://127.0.0.1:" + std::to_string(test::ClosedPort()) + "/";
  Device device(dir.path(), away, "player1");
  ASSERT_TRUE(device.flow->RunToScene("MainScene"));
  device.engine().RunFrames(10);
  AlertDialog& alert = *OnlineServices::Instance().alert;
  EXPECT_FALSE(alert.IsShowing()) << "the automatic attempt failed quietly";
  GameServiceManager::Instance().ToggleLogin(true);
  device.engine().RunFrames(10);
  ASSERT_TRUE(alert.IsShowing());
  // The cast is unchecked and relies on the game flow having installed an AlertDialogController as
  // the alert.
  EXPECT_EQ(static_cast<AlertDialogController&>(alert).TitleText()->text,
            MenuText("error.authFailed"));
}

}  // namespace
}  // namespace sh

namespace sh {
namespace {

TEST(GameServicesServer, APlayerWithoutADailyIdSignsInWithOneOfTheServicesOwn) {
  test::GameServer server;
  ASSERT_TRUE(server.Start());
  test::TempDir dir;
  std::string own;
  {
    // An empty id stands for a player who has not set up the daily yet.
    test::Device device(dir.path(), server.Base(), "");
    ASSERT_TRUE(device.flow->RunToScene("MainScene"));
    auto authed = [] { return GameServiceManager::Instance().IsAuthenticated(); };
    ASSERT_TRUE(device.engine().RunUntil(authed, 60));
    Preferences& prefs = device.engine().prefs;
    own = prefs.GetString(kServicesIdKey, "");
    EXPECT_FALSE(own.empty());
    EXPECT_TRUE(server.storage().UserExists(own));
    EXPECT_EQ(prefs.GetString("ID", ""), "") << "the daily still asks for a name first";
    // The daily makes its own id later; the services keep theirs, and with it the cloud slot.
    prefs.SetString("ID", server.AddUser("daily1"));
    // Written to disk before the device closes, so the second start finds the daily's id next to
    // the services' own and has to choose between them.
    prefs.Save();
  }
  test::Device device(dir.path(), server.Base(), "");
  ASSERT_TRUE(device.flow->RunToScene("MainScene"));
  device.Settle();
  // The save must lie under the id made in the first session. Had the services switched to
  // "daily1", the cloud slot would have moved with them and the next check would fail.
  EXPECT_TRUE(server.storage().Cloud(own, CloudSaveManager::cloudSaveKey));
  EXPECT_FALSE(server.storage().Cloud("daily1", CloudSaveManager::cloudSaveKey));
}

}  // namespace
}  // namespace sh

namespace sh {
namespace {

// The login menu's one button signs in and out, and its labels follow the answers.
TEST(GameServicesServer, TheLoginMenuSignsInAndOut) {
  test::GameServer server;
  ASSERT_TRUE(server.Start());
  const std::string id = server.AddUser("player1");
  test::TempDir dir;
  {
    // The preferences are written before the Device opens the folder, and the block closes this
    // copy so that two of them are not in use at once.
    Preferences stored(dir.path() / "prefs.json");
    stored.SetBool("autoLoginIsDisabled", true);  // signed out last time
    stored.Save();
  }
  test::Device device(dir.path(), server.Base(), id);
  ASSERT_TRUE(device.flow->RunToScene("MainScene"));
  EXPECT_FALSE(GameServiceManager::Instance().IsAuthenticated());
  device.engine().RunFrames(200);  // the intro
  test::Tap(device.flow->SceneComponent<MainController>()->androidLogin);
  device.engine().RunFrames(30);
  ASSERT_FALSE(MenuController::Open().empty());
  // The menu opened last is at the back. The cast gives null if some other menu is there, which
  // the next line catches.
  auto* menu = dynamic_cast<LoginMenuController*>(MenuController::Open().back());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->loginButton.text->text, MenuText("loginmenu.login"));
  test::Tap(menu->loginButton);
  // The label changes when the server's answer arrives, so some frames have to pass before it is
  // read.
  device.engine().RunFrames(10);
  EXPECT_TRUE(GameServiceManager::Instance().IsAuthenticated());
  EXPECT_EQ(menu->loginButton.text->text, MenuText("loginmenu.logout")) << "once the answer came";
  EXPECT_FALSE(device.engine().prefs.GetBool("autoLoginIsDisabled"));
  test::Tap(menu->loginButton);
  device.engine().RunFrames(2);
  EXPECT_FALSE(GameServiceManager::Instance().IsAuthenticated());
  EXPECT_EQ(menu->loginButton.text->text, MenuText("loginmenu.login"));
  EXPECT_TRUE(device.engine().prefs.GetBool("autoLoginIsDisabled"));
}

}  // namespace
}  // namespace sh
