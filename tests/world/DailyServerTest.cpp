// The daily challenge against the real score server on loopback, its clock pinned.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>

#include "board/DailySeed.h"
#include "board/EnumNames.h"
#include "board/GameController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "player/InteractionController.h"
#include "player/UIController.h"
#include "server/DailyReplay.h"
#include "server/Server.h"
#include "server/ServerFixture.h"
#include "services/PauseMenuController.h"
#include "sim/Replay.h"
#include "sim/ReplayViewer.h"
#include "sim/ReplayViewerScene.h"
#include "sim/RunIndex.h"
#include "sim/RunRecorder.h"
#include "support/HttpClient.h"
#include "support/MenuTaps.h"
#include "support/OfferedTiles.h"
#include "world/BackClosable.h"
#include "world/DailyController.h"
#include "world/DailyPractice.h"
#include "world/DailyPracticeMenuController.h"
#include "world/DailyResultMenuController.h"
#include "world/DailyServerSettings.h"
#include "world/GameFlow.h"
#include "world/LoadManager.h"
#include "world/MainController.h"
#include "world/MenuWidgets.h"
#include "world/ReplayViewerEntry.h"
#include "world/ResultItemController.h"
#include "world/ResultMenuController.h"
#include "world/UsernameMenuController.h"

namespace sh {
namespace {

// Runs the game and the real server in one process, talking over loopback, with the database in a
// temporary folder. Open builds it all instead of SetUp, because each test chooses its own clock,
// zone and replay checker. Until it has run, the engine, client and server pointers are null, so
// it comes before the other helpers.
class DailyOnServer : public ::testing::Test {
 protected:
  // The server's clock at `now`, the device in time zone `zone`.
  void Open(std::chrono::system_clock::time_point now, const char* zone,
            const std::string& replayChecker = "") {
    // The text is copied before setenv can overwrite it; oldZone_ stays empty when TZ was not set,
    // and the teardown then unsets it.
    if (const char* old = std::getenv("TZ")) oldZone_ = old;
    setenv("TZ", zone, 1);
    tzset();
    server::Options options;
    options.database = "sqlite:" + (dir_.path() / "daily.db").string();
    options.ratePerSecond = 0;  // the test seeds tables faster than a player could
    // The time is captured by value and does not move on during the test, so fixed times and
    // countdowns can be compared to the second.
    options.now = [now] { return now; };
    // Empty unless a test passes one; the tests that expect verified entries pass SH_SERVER_EXE.
    options.replayChecker = replayChecker;
    server_ = std::make_unique<server::Server>(options);
    std::string error;
    ASSERT_TRUE(server_->Start(error)) << error;
    // The port is asked of the server once it has started, as the options name none.
    const std::string base = "http://127.0.0.1:" + std::to_string(server_->port()) + "/";
    // The settings are static and point at this server before the game starts, so the flow's
    // requests go to it from the first one on.
    DailyServerSettings::Current() = DailyServerSettings::FromUrl(base);
    client_ = std::make_unique<test::HttpClient>(base);

    engine_ = std::make_unique<Engine>();
    engine_->web.SetLockstep(true);
    engine_->prefs.SetBool("tutorialDone", true);
    StartGameFlow(*engine_);
    ASSERT_TRUE(RunToScene("MainScene"));
  }
  void TearDown() override {
    // The engine goes first, so that no scene is left to call a hook or send a request while these
    // are taken down. The hooks are static, and some hold references to the finished test's
    // locals.
    engine_.reset();
    ResultMenuController::dailyReplay = nullptr;
    DailyResultMenuController::openReplay = nullptr;
    SetReplayViewerOpener(nullptr);
    UIController::localize = nullptr;
    // Null when a test stopped before Open, as those that first play a run can do.
    if (server_) server_->Stop();
    DailyServerSettings::Current() = {};
    if (oldZone_.empty())
      unsetenv("TZ");
    else
      setenv("TZ", oldZone_.c_str(), 1);
    tzset();
  }

  LoadManager& loader() { return LoadManager::Instance(); }
  // The scene's name alone is not enough; canLoad has to be true as well, so a change still under
  // way is waited out.
  bool RunToScene(const std::string& name) {
    auto there = [&] { return loader().GetCurrentScene() == name && loader().canLoad; };
    return engine_->RunUntil(there, 900);
  }
  MainController* menu() { return loader().CurrentSceneRoot()->GetComponent<MainController>(); }
  // Each frame's search starts from the current scene's menu, so it also works right after a scene
  // load has replaced the old one. Null when 120 frames pass without the menu.
  template <class T>
  T* RunUntilOpen(const char* name) {
    auto find = [&]() -> T* {
      Node* n = menu()->mainAnchor->Find(name);
      return n ? n->GetComponent<T>() : nullptr;
    };
    auto open = [&] { return find() != nullptr; };
    return engine_->RunUntil(open, 120) ? find() : nullptr;
  }
  static void Tap(const MenuButton& b) {
    ASSERT_TRUE(b.collider->enabled) << b.node->name;
    b.collider->onTap();
  }
  // Daily from the main menu, as a first-time player called `typed`, up to the board.
  void EnterFirstTime(const std::string& typed) {
    Tap(menu()->dailyButton);
    auto* names = RunUntilOpen<UsernameMenuController>("UsernameMenu");
    ASSERT_NE(names, nullptr);
    names->textInput->Insert(typed);
    Tap(names->okButton);
    ASSERT_TRUE(RunToScene("GameScene"));
  }
  // Ends the board's run and waits for the day's table on the result screen.
  ResultMenuController* EndRun(bool win, int depth, int chain, size_t rows,
                               Unit::DeathType death = Unit::DeathType::ranged) {
    // The figures are written into the live controller in place of playing, so the board's real
    // progress has no part in the result that is posted.
    GameController& gc = *GameController::Instance;
    gc.depth = depth;
    gc.maxChainedKill = chain;
    gc.playerDeathType = death;
    gc.DisplayResultMenu(win);
    auto* result = gc.gameAnchor->Find("ResultMenu")->GetComponent<ResultMenuController>();
    // Asks for the exact number of rows, so a caller has to count the player's own row where it is
    // added below the first 51.
    auto filled = [&] { return result->rows.size() == rows; };
    // A fatal assertion cannot be used in a function that returns a value; on a timeout the
    // screen's error line is reported and the caller still gets the screen.
    EXPECT_TRUE(engine_->RunUntil(filled, 20)) << result->errorText->text;
    return result;
  }
  static Unit::DeathType DeathNamed(const std::string& name) {
    // Tries each value from 0 up to ranged against its name, which relies on ranged being the
    // highest. A name that matches none of them gives lava.
    for (int d = 0; d <= static_cast<int>(Unit::DeathType::ranged); ++d)
      if (Name(static_cast<Unit::DeathType>(d)) == name) return static_cast<Unit::DeathType>(d);
    return Unit::DeathType::lava;
  }
  // The hero's turns on the board: a leap to the first cell offered, `turns` times.
  void Leap(int turns) {
    GameController& gc = *GameController::Instance;
    // A turn can be taken when all four hold. isBusy() has to be true here, whatever its name
    // suggests, and the player is checked for null before it is asked.
    auto heroTurn = [&] {
      return gc.isPlayerTurn && gc.canTap && gc.player && gc.player->isBusy();
    };
    for (int turn = 0; turn < turns; ++turn) {
      ASSERT_TRUE(engine_->RunUntil(heroTurn, 60 * 30)) << "turn " << turn;
      // Comes before the cells are collected, so that the offered ones are those of a leap.
      gc.uiController->ToggleLeap();
      const std::vector<Tile*> offered = test::OfferedTiles(gc);
      ASSERT_FALSE(offered.empty());
      // The first cell each time, so the same board leads to the same leaps on every run of the
      // test.
      Tile* target = offered.front();
      ASSERT_TRUE(gc.interactionController->OnTap(target->node()));
    }
    // Waits until the hero may act again, so the caller can go on to pause, or leap once more,
    // without catching the board in mid-turn.
    ASSERT_TRUE(engine_->RunUntil(heroTurn, 60 * 30));
  }
  // Pause, Abandon: the result screen of the run given up.
  ResultMenuController* Abandon() {
    GameController& gc = *GameController::Instance;
    EXPECT_TRUE(test::TapNode(gc.uiController->restartButton)) << "the pause button";
    // Gives the pause window time to open before it is looked up.
    engine_->RunFrames(90);
    PauseMenuController* pause = PauseMenuController::Shown(gc);
    EXPECT_NE(pause, nullptr);
    // The expectation above only records a failure, so the null has to be caught here before the
    // button is used.
    if (!pause) return nullptr;
    EXPECT_TRUE(test::Tap(pause->quitButton)) << "abandon";
    auto shown = [&] { return gc.gameAnchor->Find("ResultMenu") != nullptr; };
    EXPECT_TRUE(engine_->RunUntil(shown, 60 * 10));
    Node* menu = gc.gameAnchor->Find("ResultMenu");
    return menu ? menu->GetComponent<ResultMenuController>() : nullptr;
  }
  // Cuts the date at fixed places, so it must be written with leading zeros: 2027-01-02 gives
  // 2027, 01 and 02.
  std::string DayTable(const std::string& date) {
    const auto [y, m, d] = std::tuple(date.substr(0, 4), date.substr(5, 2), date.substr(8, 2));
    return client_->Get("Daily/displayDailyScores.php?year=" + y + "&month=" + m + "&day=" + d)
        .body;
  }
  // Posts entries that rank in the order they are numbered: the depth drops by one every seven
  // entries and the chain by one each time. Entry 1 has depth 10 and chain 98, entry 15 depth 8
  // and chain 84, entry 59 depth 2 and chain 40.
  void Seed(int entries, const std::string& date) {
    for (int i = 1; i <= entries; ++i) {
      // A new id for each entry makes it a different player to the server.
      const std::string id = client_->Get("id/getID.php").body;
      const int depth = 10 - (i - 1) / 7;
      const std::string chain = std::to_string(99 - i);
      // combinedScore is the result, the depth and the chain padded to three digits: entry 15
      // gives 1, 8 and 084, so 18084. Without the padding a short chain would shift the depth to
      // another place.
      const std::string form =
          test::FormBody({{"userID", id},
                          {"result", "1"},
                          {"depth", std::to_string(depth)},
                          {"score", chain},
                          {"combinedScore", "1" + std::to_string(depth) +
                                                std::string(3 - chain.size(), '0') + chain},
                          {"deathtype", "melee"},
                          {"date", date},
                          {"username", "P" + std::to_string(i)}});
      ASSERT_EQ(client_->Post("Daily/uploadDailyScore.php?", form).status, 200) << i;
    }
  }

  LogCapture log_;
  // Declared before the server, so the folder with the database is removed after the server is
  // gone.
  test::TempDir dir_;
  std::string oldZone_;
  std::unique_ptr<server::Server> server_;
  std::unique_ptr<test::HttpClient> client_;
  std::unique_ptr<Engine> engine_;
};

TEST_F(DailyOnServer, FirstDayPlayedPostedAndRankedThenTheSecondEntryShowsTheTable) {
  Open(test::Utc(2026, 12, 24, 10, 30, 0), "UTC0");
  EnterFirstTime("Jo Doe!");
  Preferences& prefs = engine_->prefs;
  EXPECT_EQ(prefs.GetString("username", ""), "JoDoe");
  EXPECT_EQ(prefs.GetString("ID", "").size(), 32u) << "128 bits as hex";
  // The server's pinned time, unchanged because the device's zone is UTC as well.
  EXPECT_EQ(prefs.GetString("fixedDailyTime", ""), "2026-12-24 10:30:00");

  ResultMenuController* result = EndRun(true, 10, 12, 1);
  EXPECT_EQ(result->rows[0]->playerText->text, "JoDoe");
  EXPECT_EQ(result->rows[0]->scoreText->text, "12");
  EXPECT_EQ(result->rows[0]->depthText->text, "10");
  const std::string table =
      client_->Get("Daily/displayDailyScores.php?year=2026&month=12&day=24").body;
  // A win at depth 10 with chain 12: 2, 10 and 012 in a row. The death is EndRun's default, as
  // none was passed.
  EXPECT_NE(table.find(R"("combinedScore":210012)"), std::string::npos) << table;
  EXPECT_NE(table.find(R"("deathtype":"ranged")"), std::string::npos) << table;

  Tap(result->closeButton);
  ASSERT_TRUE(RunToScene("MainScene"));
  Tap(menu()->dailyButton);
  auto* day = RunUntilOpen<DailyResultMenuController>("DailyResultMenu");
  ASSERT_NE(day, nullptr);
  // From the pinned 10:30:00 to 23:59:59; the clock stands still, so the time spent on the run
  // does not shorten it.
  EXPECT_EQ(day->descText->text, "error.done\n13h 29m 59s");
  auto filled = [&] { return day->rows.size() == 1; };
  ASSERT_TRUE(engine_->RunUntil(filled, 10));
  // The player has an entry this time, so the own-row display is switched on and carries its rank.
  EXPECT_TRUE(day->playerResult->node()->active());
  EXPECT_EQ(day->playerResult->rankText->text, "1.");
  EXPECT_EQ(day->playerResult->playerText->text, "JoDoe");
}

TEST_F(DailyOnServer, ALocalNewYearAheadOfTheServersIsTheDayOfSeedUploadAndTable) {
  Open(test::Utc(2023, 12, 31, 23, 0, 0), "CET-1");
  EnterFirstTime("Jo");
  const std::string fixed = engine_->prefs.GetString("fixedDailyTime", "");
  // 23:00 UTC on 31 December is midnight one hour further east, so the device's day is already in
  // the next year.
  EXPECT_EQ(fixed, "2024-01-01 00:00:00");
  EXPECT_EQ(DailySeedFromText(fixed), 112024);
  EndRun(false, 3, 1, 1);
  // Asking for 1 January, while the server's own clock still says 31 December, shows that the
  // entry was filed under the date the game sent.
  const std::string table =
      client_->Get("Daily/displayDailyScores.php?year=2024&month=1&day=1").body;
  EXPECT_NE(table.find(R"("playername":"Jo")"), std::string::npos) << table;
}

// The game asks for the first rows and its own: the server places the player's row by id, so a
// namesake ranked higher is not taken for it.
TEST_F(DailyOnServer, SixtyOneEntriesAreFiftyOneRowsAndThePlayersOwnRowWithItsRank) {
  Open(test::Utc(2026, 12, 24, 9, 0, 0), "UTC0");
  Seed(59, "2026-12-24");
  // Depth 9 with chain 1 gives 19001: below entries 1 to 14, which have depths 10 and 9, and above
  // entry 15 at depth 8. That is the fifteenth place, index 14.
  const std::string namesake = test::FormBody({{"userID", client_->Get("id/getID.php").body},
                                               {"result", "1"},
                                               {"depth", "9"},
                                               {"score", "1"},
                                               {"combinedScore", "19001"},
                                               {"deathtype", "lava"},
                                               {"date", "2026-12-24"},
                                               {"username", "Late"}});
  ASSERT_EQ(client_->Post("Daily/uploadDailyScore.php?", namesake).status, 200);
  EnterFirstTime("Late");
  // A loss at depth 2 ranks below every seeded depth and below the namesake.
  ResultMenuController* result = EndRun(false, 2, 0, 52);
  EXPECT_EQ(result->rows[50]->rankText->text, "51.");
  // The 51 rows asked for are followed by the player's own with its true rank: 59 seeded entries,
  // the namesake and this one make 61.
  EXPECT_EQ(result->rows[51]->playerText->text, "Late");
  EXPECT_EQ(result->rows[51]->rankText->text, "61.");
  EXPECT_EQ(result->rows[51]->playerText->color, Color::Bytes(255, 208, 65)) << "marked own";
  EXPECT_EQ(result->rows[14]->playerText->text, "Late") << "the namesake";
  EXPECT_EQ(result->rows[14]->playerText->color, Color::White());

  Tap(result->closeButton);
  ASSERT_TRUE(RunToScene("MainScene"));
  Tap(menu()->dailyButton);
  auto* day = RunUntilOpen<DailyResultMenuController>("DailyResultMenu");
  ASSERT_NE(day, nullptr);
  auto filled = [&] { return !day->rows.empty(); };
  ASSERT_TRUE(engine_->RunUntil(filled, 10));
  // One row fewer than on the result screen: the day's menu keeps the own entry out of the list
  // and shows it in playerResult.
  EXPECT_EQ(day->rows.size(), 51u);
  EXPECT_EQ(day->playerResult->rankText->text, "61.");
  EXPECT_EQ(day->rows[14]->playerText->color, Color::White());
  EXPECT_EQ(day->playerResult->playerText->text, "Late");
}

TEST_F(DailyOnServer, TheRunsReplaySentWithTheUploadLetsTheServerVouchForIt) {
  // Gives a real replay together with the result, depth, chain and death it leads to, so that a
  // claim can be made to match it or not.
  const test::DailyRun run = test::PlayDailyRun("2024-03-07");
  ASSERT_GT(run.depth, 0);
  Open(test::Utc(2024, 3, 7, 12, 0, 0), "UTC0", SH_SERVER_EXE);
  // The board opened here is not played. The upload takes the prepared replay, and EndRun claims
  // exactly that run's figures.
  ResultMenuController::dailyReplay = [&run] { return run.replay; };
  EnterFirstTime("Honest");
  // A result of 2 is a win, as in the upload; the death comes as a name and has to be turned back
  // into its value.
  EndRun(run.result == 2, run.depth, run.chain, 1, DeathNamed(run.deathtype));
  // The same replay under a better claim is not vouched for: the server did play it.
  const std::string chain = std::to_string(run.chain + 1);
  // One chained kill more than the replay contains, with the other figures left as they are, so
  // the difference in the score alone has to give it away.
  const std::string boast =
      test::FormBody({{"userID", client_->Get("id/getID.php").body},
                      {"result", std::to_string(run.result)},
                      {"depth", std::to_string(run.depth)},
                      {"score", chain},
                      {"combinedScore", std::to_string(run.result) + std::to_string(run.depth) +
                                            std::string(3 - chain.size(), '0') + chain},
                      {"deathtype", run.deathtype},
                      {"date", "2024-3-7"},
                      {"username", "Boaster"},
                      {"replay", run.replay}});
  ASSERT_EQ(client_->Post("Daily/uploadDailyScore.php?", boast).status, 200);
  const std::string all = client_->Get("Daily/displayDailyScores.php?year=2024&month=3&day=7").body;
  // Flagged, not refused: the claim is kept but left out of the game's table.
  EXPECT_EQ(all.find(R"("playername":"Boaster")"), std::string::npos) << all;
  EXPECT_NE(all.find(R"("playername":"Honest")"), std::string::npos) << all;
  // With verified=1 the table is narrowed to entries the server vouches for. Honest must be there
  // too, since the plain table does not tell a proven entry from an unproven one by its presence.
  const std::string verified =
      client_->Get("Daily/displayDailyScores.php?year=2024&month=3&day=7&verified=1").body;
  EXPECT_NE(verified.find(R"("playername":"Honest")"), std::string::npos) << verified;
  EXPECT_EQ(verified.find(R"("playername":"Boaster")"), std::string::npos) << verified;
}

// Given up from the pause menu: the window's replay ends with the abandonment, the server plays it
// and vouches for it as abandoned, and the results say the run was given up.
TEST_F(DailyOnServer, ADailyGivenUpFromThePauseMenuIsVerifiedAsAbandoned) {
  Open(test::Utc(2024, 3, 7, 12, 0, 0), "UTC0", SH_SERVER_EXE);
  test::TempDir replays;
  // The callback yields 99, yet the recorded engineSeed is expected to be 20240307: for a daily
  // the date must decide it.
  RunRecorder recorder(replays.path(), [] { return uint64_t{99}; });
  // Attached before the run starts, so that the recording holds it from its first action.
  recorder.Attach();
  // Asked for when the result is sent, by which time the abandonment has been recorded. Without a
  // recorded run the text is empty.
  ResultMenuController::dailyReplay = [&recorder] {
    return recorder.Current() ? ReplayToJson(*recorder.Current()) : std::string();
  };
  EnterFirstTime("Quitter");
  Leap(2);
  ResultMenuController* result = Abandon();
  ASSERT_NE(result, nullptr);
  auto filled = [&] { return result->rows.size() == 1; };
  EXPECT_TRUE(engine_->RunUntil(filled, 60 * 20)) << result->errorText->text;
  EXPECT_EQ(result->resultText->text, MenuText("result.desc.abandoned"));
  ASSERT_TRUE(recorder.Current().has_value());
  // The recording has to close with the abandonment itself, so that playing it again ends the way
  // the run did.
  EXPECT_TRUE(recorder.Current()->actions.back().abandon);
  EXPECT_EQ(recorder.Current()->options.engineSeed, 20240307u) << "the day's randomness";
  // The last argument turns exceptions off, so an answer that is not JSON gives a discarded value
  // instead of throwing.
  const auto day = nlohmann::json::parse(client_->Get("api/day/2024-03-07").body, nullptr, false);
  ASSERT_EQ(day["scores"].size(), 1u) << day.dump();
  EXPECT_EQ(day["scores"][0]["state"], "verified");
  // The server's own word for the end of the run, which must match the abandoned text on the
  // result screen.
  EXPECT_EQ(day["scores"][0]["deathtype"], "abandoned");
}

// The day's best watched in the game: the verified row's button fetches the replay the server
// played from the real server and hands it to the viewer; a row nobody proved has no button.
TEST_F(DailyOnServer, AVerifiedRowIsWatchedWithTheReplayTheServerPlayed) {
  const test::DailyRun run = test::PlayDailyRun("2024-03-07");
  ASSERT_GT(run.depth, 0);
  Open(test::Utc(2024, 3, 7, 12, 0, 0), "UTC0", SH_SERVER_EXE);
  Seed(1, "2024-3-7");  // no replay: listed, unproven
  ResultMenuController::dailyReplay = [&run] { return run.replay; };
  EnterFirstTime("Honest");
  ResultMenuController* result =
      EndRun(run.result == 2, run.depth, run.chain, 2, DeathNamed(run.deathtype));
  Tap(result->closeButton);
  ASSERT_TRUE(RunToScene("MainScene"));

  // Returns each key as its own text, so labels can be compared with keys; the link alone gets a
  // pattern, to show where the address is put in.
  UIController::localize = [](std::string_view key) {
    return key == "daily.watch.link" ? std::string("web {0}") : std::string(key);
  };
  std::string watched;
  std::function<void()> closeViewer;
  // In place of the viewer: keeps the text and the close callback, so that the test decides when
  // the viewer closes. The lambda refers to locals, and the teardown clears the hook.
  DailyResultMenuController::openReplay = [&](std::string text, std::function<void()> onClose,
                                              std::string& why) {
    Replay replay;
    // Parsed before the text is moved away; a text that is no replay must leave watched empty, or
    // the wait below would end on it.
    if (!ParseReplay(text, replay, why)) return false;
    watched = std::move(text);
    closeViewer = std::move(onClose);
    return true;
  };
  Tap(menu()->dailyButton);
  auto* day = RunUntilOpen<DailyResultMenuController>("DailyResultMenu");
  ASSERT_NE(day, nullptr);
  auto filled = [&] { return day->rows.size() == 2; };
  ASSERT_TRUE(engine_->RunUntil(filled, 20)) << day->errorText->text;
  ASSERT_EQ(day->watchButtons.size(), 1u) << "only the verified row";
  // These refer to the menu's own list, so they may be used only until the scene is loaded again
  // further down.
  const auto& [rank, button] = day->watchButtons[0];
  // The rank counts from 1. The row is found through it because the seeded entry may stand above
  // or below Honest.
  EXPECT_EQ(day->rows[static_cast<size_t>(rank) - 1]->playerText->text, "Honest");
  Tap(button);
  auto opened = [&] { return !watched.empty(); };
  ASSERT_TRUE(engine_->RunUntil(opened, 60)) << day->watchText->text;
  Replay sent;
  Replay got;
  std::string why;
  ASSERT_TRUE(ParseReplay(run.replay, sent, why)) << why;
  ASSERT_TRUE(ParseReplay(watched, got, why)) << why;
  // Both texts are parsed and written out again before they are compared, so differences in
  // spacing or key order do not count.
  EXPECT_EQ(ReplayToJson(got), ReplayToJson(sent));
  EXPECT_FALSE(day->closeButton.collider->enabled) << "the menu waits while the viewer shows";
  // Run 1 is the seeded entry, the verified one 2; the address is the server's viewer's.
  const std::string link = day->watchText->text;
  EXPECT_EQ(link, "web " + DailyServerSettings::Current().serverBase + "run/2");
  closeViewer();
  EXPECT_TRUE(day->closeButton.collider->enabled);
  EXPECT_TRUE(button.collider->enabled);

  // A viewer that takes the whole screen gives back a fresh menu: the day's table opens on it.
  watched.clear();
  Tap(day->watchButtons[0].second);
  // watched was emptied above, so this waits for the second answer and not for the text of the
  // first.
  ASSERT_TRUE(engine_->RunUntil(opened, 60)) << day->watchText->text;
  // Destroys the menu that opened the viewer while its close callback is still held; day and its
  // buttons must not be used from here on.
  loader().LoadScene("MainScene", 350);
  ASSERT_TRUE(RunToScene("MainScene"));
  // Loading the scene does not bring the table back by itself; it has to come from the close
  // callback.
  ASSERT_EQ(menu()->mainAnchor->Find("DailyResultMenu"), nullptr);
  // The callback outlives the menu it came from, so it has to find the current main menu and open
  // the table there.
  closeViewer();
  auto* again = RunUntilOpen<DailyResultMenuController>("DailyResultMenu");
  ASSERT_NE(again, nullptr);
  auto refilled = [&] { return again->rows.size() == 2; };
  EXPECT_TRUE(engine_->RunUntil(refilled, 20)) << again->errorText->text;
  EXPECT_EQ(again->watchText->text, link) << "the run's address stays shown";
  EXPECT_FALSE(menu()->dailyButton.collider->enabled) << "the main menu waits under the table";
}

// An earlier day from the month view: its own boards and randomness, results that say Practice,
// nothing sent, and today's daily still the one already played.
TEST_F(DailyOnServer, AnEarlierDayIsPractisedUnrankedAndTodayStaysPlayed) {
  Open(test::Utc(2027, 1, 3, 12, 0, 0), "UTC0");
  test::TempDir replays;
  RunRecorder recorder(replays.path(), [] { return uint64_t{99}; });
  recorder.Attach();
  // Plays today's daily first, because the practice that follows must leave its entry, its fixed
  // day and its played mark alone.
  EnterFirstTime("Jo");
  Leap(1);
  ResultMenuController* today = Abandon();
  ASSERT_NE(today, nullptr);
  auto listed = [&] { return today->rows.size() == 1; };
  ASSERT_TRUE(engine_->RunUntil(listed, 60 * 20)) << today->errorText->text;
  Tap(today->closeButton);
  ASSERT_TRUE(RunToScene("MainScene"));
  Preferences& prefs = engine_->prefs;
  // Kept for comparison after the practice run.
  const std::string fixed = prefs.GetString("fixedDailyTime", "");
  EXPECT_EQ(fixed, "2027-01-03 12:00:00");

  Tap(menu()->dailyButton);
  auto* day = RunUntilOpen<DailyResultMenuController>("DailyResultMenu");
  ASSERT_NE(day, nullptr);
  Tap(day->earlierButton);
  ASSERT_NE(RunUntilOpen<DailyPracticeMenuController>("DailyPracticeMenu"), nullptr);
  EXPECT_FALSE(day->closeButton.collider->enabled) << "the table waits under the month";
  // The back key closes the month, and the table is there as it was.
  BackClosable* back = BackClosable::Topmost(*engine_->sceneRoot);
  ASSERT_NE(back, nullptr);
  back->onBack();
  auto gone = [&] { return menu()->mainAnchor->Find("DailyPracticeMenu") == nullptr; };
  // Waits until the month has gone, or the next search by name could find the closing one.
  ASSERT_TRUE(engine_->RunUntil(gone, 60));
  EXPECT_TRUE(day->closeButton.collider->enabled);
  Tap(day->earlierButton);
  auto* month = RunUntilOpen<DailyPracticeMenuController>("DailyPracticeMenu");
  ASSERT_NE(month, nullptr);
  // Finds the button that shows a given day of the month on display. The same buttons show other
  // days after a change of month, so it has to be asked again each time. A miss records a failure
  // and returns a static button, as a reference must refer to something.
  auto cell = [&](int d) -> const MenuButton& {
    for (int i = 0; i < DailyPracticeMenuController::kCells; ++i)
      if (month->cellDays[i] == d) return month->dayButtons[i];
    static MenuButton none;
    ADD_FAILURE() << "no cell for day " << d;
    return none;
  };
  // Yesterday's month; today and the days after cannot be chosen, nor before the first daily.
  EXPECT_EQ(std::pair(month->shownYear(), month->shownMonth()), std::pair(2027, 1));
  // Today is 3 January, so the 2nd is the last day on offer; with no later month to offer, the
  // arrow forward is hidden.
  EXPECT_TRUE(cell(2).collider->enabled);
  EXPECT_FALSE(cell(3).collider->enabled);
  EXPECT_FALSE(cell(31).collider->enabled);
  EXPECT_FALSE(month->nextButton.node->active());
  Tap(month->previousButton);
  EXPECT_EQ(std::pair(month->shownYear(), month->shownMonth()), std::pair(2026, 12));
  // The 24th of December 2026 is the first daily, so the 23rd is off and the arrow to earlier
  // months is hidden.
  EXPECT_TRUE(cell(24).collider->enabled);
  EXPECT_FALSE(cell(23).collider->enabled);
  EXPECT_FALSE(month->previousButton.node->active());
  Tap(month->nextButton);
  Tap(cell(2));
  ASSERT_TRUE(RunToScene("GameScene"));

  ASSERT_TRUE(recorder.Current().has_value());
  EXPECT_EQ(recorder.Current()->options.date, "2027-01-02");
  // The chosen day's date as a number, not today's 20270103 and not the recorder's 99.
  EXPECT_EQ(recorder.Current()->options.engineSeed, 20270102u) << "that day's randomness";
  Leap(1);
  ResultMenuController* practice = Abandon();
  ASSERT_NE(practice, nullptr);
  // Time for an upload or a table request to go out if the practice run sent one; checked at once,
  // the empty table would prove little.
  engine_->RunFrames(120);
  EXPECT_EQ(practice->resultHeaderText->text, "result.practice");
  EXPECT_EQ(practice->errorText->text, "result.practice.desc");
  EXPECT_TRUE(practice->rows.empty());
  EXPECT_EQ(DayTable("2027-01-02"), R"({"scores":[]})") << "nothing uploaded";
  const std::string played = DayTable("2027-01-03");
  EXPECT_NE(played.find(R"("playername":"Jo")"), std::string::npos) << played;
  // The first and the last place found are the same, so the name occurs once.
  EXPECT_EQ(played.find("playername"), played.rfind("playername")) << "one entry: " << played;
  // The practised day must not replace the fixed one, or today's daily would look unplayed on the
  // next entry.
  EXPECT_EQ(prefs.GetString("fixedDailyTime", ""), fixed);
  EXPECT_TRUE(prefs.GetBool("dailyDone", false));

  // The index lists the runs in the order they were played: today's first, then the practised day,
  // which keeps the mode daily and differs in its practice mark.
  const std::vector<RunEntry> runs = ReadRunIndex(RunIndexPath(replays.path()));
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_FALSE(runs[0].practice);
  EXPECT_EQ(runs[0].date, "2027-01-03");
  EXPECT_TRUE(runs[1].practice);
  EXPECT_EQ(runs[1].date, "2027-01-02");
  EXPECT_EQ(runs[1].mode, "daily");

  Tap(practice->closeButton);
  ASSERT_TRUE(RunToScene("MainScene"));
  // The practice state has to end with the return to the menu, so that the next entry is today's
  // daily again.
  EXPECT_FALSE(IsDailyPractice());
  Tap(menu()->dailyButton);
  EXPECT_NE(RunUntilOpen<DailyResultMenuController>("DailyResultMenu"), nullptr)
      << "today's daily was played: its table, not a run";
}

// The same from the player's side with the game's own viewer: the run the table offers plays on
// the board to where it ended, and closing the viewer brings the day's table back.
TEST_F(DailyOnServer, AVerifiedRowPlaysInTheGamesViewerToTheRunsEnd) {
  const test::DailyRun run = test::PlayDailyRun("2024-03-07");
  ASSERT_GT(run.depth, 0);
  Open(test::Utc(2024, 3, 7, 12, 0, 0), "UTC0", SH_SERVER_EXE);
  InstallReplayViewer(loader());
  // Hands the text and the close callback on to the game's viewer, and its answer back to the
  // menu; the reason for a refusal is left unfilled.
  DailyResultMenuController::openReplay = [](std::string text, std::function<void()> onClose,
                                             std::string&) {
    return OpenReplayViewer(std::move(text), std::move(onClose));
  };
  ResultMenuController::dailyReplay = [&run] { return run.replay; };
  EnterFirstTime("Honest");
  ResultMenuController* result =
      EndRun(run.result == 2, run.depth, run.chain, 1, DeathNamed(run.deathtype));
  Tap(result->closeButton);
  ASSERT_TRUE(RunToScene("MainScene"));
  Tap(menu()->dailyButton);
  auto* day = RunUntilOpen<DailyResultMenuController>("DailyResultMenu");
  ASSERT_NE(day, nullptr);
  // Waits for the watch button, not just the row, as the button is what the test taps next.
  auto filled = [&] { return day->watchButtons.size() == 1; };
  ASSERT_TRUE(engine_->RunUntil(filled, 20)) << day->errorText->text;
  Tap(day->watchButtons[0].second);
  auto watching = [&] { return ReplayViewer::Shown() != nullptr; };
  ASSERT_TRUE(engine_->RunUntil(watching, 600)) << day->watchText->text;
  // Valid until the viewer is closed; what is compared with the run has to be read before that.
  ReplayViewer& viewer = *ReplayViewer::Shown();
  Replay sent;
  std::string why;
  ASSERT_TRUE(ParseReplay(run.replay, sent, why)) << why;
  // The viewer's length is counted in actions, so this value is also the position of the end.
  EXPECT_EQ(viewer.Length(), sent.actions.size());
  // Asks for the end in one go; the board still needs frames to play its way there, hence the long
  // wait for Finished.
  ASSERT_TRUE(viewer.Seek(viewer.Length())) << viewer.Failure();
  auto finished = [&] { return viewer.Finished(); };
  ASSERT_TRUE(engine_->RunUntil(finished, 60 * 60)) << viewer.Failure();
  // The board must reach the figures of the original run, which it does only if the same
  // randomness and the same actions are applied.
  EXPECT_EQ(viewer.Board().gc->depth, run.depth);
  EXPECT_EQ(viewer.Board().gc->maxChainedKill, run.chain);
  viewer.Close();
  ASSERT_TRUE(RunToScene("MainScene"));
  // Closing the viewer has loaded the main scene again, so day is gone and the table has to be
  // looked up anew.
  auto* again = RunUntilOpen<DailyResultMenuController>("DailyResultMenu");
  ASSERT_NE(again, nullptr) << "the day's table is back";
  auto refilled = [&] { return again->rows.size() == 1; };
  EXPECT_TRUE(engine_->RunUntil(refilled, 20)) << again->errorText->text;
}

}  // namespace
}  // namespace sh
