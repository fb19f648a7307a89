/*
 * Plays the daily challenge from the main menu through its menus, scene loads and web requests,
 * with a stub server giving the answers. The fixture boots an engine and the game flow for each
 * test; a test then sets preferences and stub answers, taps buttons through their colliders, steps
 * frames until a named menu or scene is there, and checks labels, buttons, spinner and the queries
 * the stub recorded. Preferences carry the state between entries: ID and fixedDailyTime decide
 * whether the name menu, a run or the day's table follows. The server settings and the viewer hook
 * are static, so the teardown resets them for the next test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <thread>

#include "board/DailySeed.h"
#include "board/GameController.h"
#include "platform/engine/ActivityIndicator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ScrollArea.h"
#include "sim/Replay.h"
#include "support/DailyStubServer.h"
#include "support/ManualBoard.h"
#include "support/WaitFor.h"
#include "world/DailyController.h"
#include "world/DailyErrorController.h"
#include "world/DailyResultMenuController.h"
#include "world/GameFlow.h"
#include "world/LoadManager.h"
#include "world/MainController.h"
#include "world/ResultItemController.h"
#include "world/ResultMenuController.h"
#include "world/UsernameMenuController.h"

namespace sh {
namespace {

// The device's time zone for one test.
class ZoneScope {
 public:
  explicit ZoneScope(const char* zone) {
    // Copied before setenv, which may overwrite the text getenv points to. With TZ unset getenv
    // gives null and old_ stays empty, which tells the destructor to unset the variable again.
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", zone, 1);
    // The C library keeps its own reading of TZ; tzset makes it read the variable anew, so
    // conversions to local time follow the new zone.
    tzset();
  }
  ~ZoneScope() {
    if (old_.empty())
      unsetenv("TZ");
    else
      setenv("TZ", old_.c_str(), 1);
    // Without this second reading, later tests in the same process could go on converting in this
    // test's zone.
    tzset();
  }

 private:
  std::string old_;
};

// The game from its first scene against a daily server, each answer in the frame after its
// request.
class DailyFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = std::make_unique<Engine>();
    // Lockstep brings each answer in the frame after its request, so tests can bound their waits
    // in frames, such as 10 for a table, instead of in seconds.
    engine->web.SetLockstep(true);
    engine->prefs.SetBool("tutorialDone", true);
    DailyServerSettings::Current() = server.Settings();
    StartGameFlow(*engine);
    // A fatal failure in SetUp keeps the test body from running, so the tests may take the main
    // scene as given.
    ASSERT_TRUE(RunToScene("MainScene"));
  }
  void TearDown() override {
    // The engine goes while the stub and its settings still stand; the server member is destroyed
    // only after TearDown has returned.
    engine.reset();
    // A test may have set this static to a lambda that refers to its own locals, which are gone by
    // now.
    DailyResultMenuController::openReplay = nullptr;
    DailyServerSettings::Current() = {};
  }

  LoadManager& loader() { return LoadManager::Instance(); }
  // Waits for the scene's name and for canLoad together, so a scene change still under way does
  // not count as arrived. The result is false when the frames run out first.
  bool RunToScene(const std::string& name, int frames = 900) {
    auto there = [&] { return loader().GetCurrentScene() == name && loader().canLoad; };
    return engine->RunUntil(there, frames);
  }
  // Looked up at each call because a scene load replaces the root and frees the old menu; a
  // pointer kept across a load would dangle. Call it only with the main scene current.
  MainController* menu() { return loader().CurrentSceneRoot()->GetComponent<MainController>(); }
  // Null both when no node of that name hangs under mainAnchor and when the node has no T, so a
  // null also shows that a menu has gone.
  template <class T>
  T* Open(const char* name) {
    Node* n = menu()->mainAnchor->Find(name);
    return n ? n->GetComponent<T>() : nullptr;
  }
  // Steps frames until the menu is found, then looks it up once more for the caller; null after
  // the frame limit, which callers assert on before using the pointer.
  template <class T>
  T* RunUntilOpen(const char* name, int frames = 120) {
    auto open = [&] { return Open<T>(name) != nullptr; };
    return engine->RunUntil(open, frames) ? Open<T>(name) : nullptr;
  }
  // Runs the collider's handler directly, with no touch going through the input, so this assertion
  // is what notices a button that is switched off.
  void TapDaily() {
    ASSERT_TRUE(menu()->dailyButton.collider->enabled);
    menu()->dailyButton.collider->onTap();
  }
  // The normal button stands for the main menu's buttons as a whole, which the flow locks and
  // frees together.
  bool MainButtonsEnabled() { return menu()->normalButton.collider->enabled; }
  std::string Pref(const char* key) { return engine->prefs.GetString(key, ""); }

  // Exists before SetUp runs, so it also captures what the engine and the flow log while starting.
  LogCapture log;
  // A zone at offset 0: local time equals the server's UTC, so a server time of 24122026211505 is
  // 21:15:05 on the device too.
  ZoneScope zone{"UTC0"};
  test::DailyStubServer server;
  std::unique_ptr<Engine> engine;
};

// The fatal assertion leaves only this function: a disabled button is reported by its name and its
// handler is not run, while the calling test goes on.
void Tap(const MenuButton& b) {
  ASSERT_TRUE(b.collider->enabled) << b.node->name;
  b.collider->onTap();
}

// Two entries on one day. The first starts without ID or fixed day and leads through the name menu
// to the board; the second finds both set for the server's day and gets the table instead.
TEST_F(DailyFlow, FirstDayAsksForANameThenPlaysAndASecondEntryShowsTheTable) {
  TapDaily();
  // No frame has run since the tap, so the lock on the buttons and the spinner must both come from
  // the tap handler itself.
  EXPECT_FALSE(MainButtonsEnabled());
  EXPECT_TRUE(ActivityIndicator::Spinning()) << "while the time is asked for";
  auto* names = RunUntilOpen<UsernameMenuController>("UsernameMenu");
  ASSERT_NE(names, nullptr);
  EXPECT_FALSE(ActivityIndicator::Spinning());
  EXPECT_EQ(names->descText->text, "daily.username.desc");
  // The day is fixed by the time the name menu opens, before a name has been given; closing that
  // menu has to undo it.
  EXPECT_EQ(Pref("fixedDailyTime"), "2026-12-24 10:30:00");
  EXPECT_TRUE(names->textInput->HasFocus());

  // The space and the mark drop out of the first text, leaving JoDoe; the accented letter and the
  // underscore drop out of the second, leaving sa9. The field joins them to JoDoesa9.
  names->textInput->Insert("Jo Doe!");
  names->textInput->Insert("Åsa_9");
  EXPECT_EQ(names->usernameInput, "JoDoesa9") << "what the name cannot keep is refused as typed";
  Tap(names->okButton);
  EXPECT_EQ(Pref("username"), "JoDoesa9");
  EXPECT_TRUE(ActivityIndicator::Spinning()) << "while the id is asked for";
  EXPECT_FALSE(MainButtonsEnabled());
  ASSERT_TRUE(RunToScene("GameScene"));
  EXPECT_EQ(Pref("ID"), "3f2a9c");
  EXPECT_EQ(Pref("gameMode"), "daily");
  // Already true on reaching the board, before a result exists, so leaving the run early does not
  // make the day unplayed.
  EXPECT_TRUE(engine->prefs.GetBool("dailyDone", false));
  ASSERT_NE(GameController::Instance, nullptr);
  EXPECT_EQ(GameController::Instance->Mode(), "daily");

  // Back on the menu the same day, the run abandoned: the table and the countdown.
  server.time.body = "24122026211505";
  server.table.body = test::TableOf(3);
  loader().LoadScene("MainScene", 350);
  ASSERT_TRUE(RunToScene("MainScene"));
  TapDaily();
  auto* table = RunUntilOpen<DailyResultMenuController>("DailyResultMenu");
  ASSERT_NE(table, nullptr);
  // From 21:15:05 to 23:59:59 is 2h 44m 54s: the countdown runs to the day's last second, not to
  // midnight.
  EXPECT_EQ(table->descText->text, "error.done\n2h 44m 54s");
  // The menu opens before its rows are there, as the table is a request of its own; the rows need
  // a second wait.
  auto filled = [&] { return table->rows.size() == 3; };
  ASSERT_TRUE(engine->RunUntil(filled, 10));
  EXPECT_EQ(table->errorText->text, "");
  EXPECT_EQ(table->rows[1]->playerText->text, "P2");
  EXPECT_FALSE(table->playerResult->node()->active()) << "JoDoe is not in the table";
  EXPECT_EQ(server.TableQueries().back(), "2026-12-24");
  EXPECT_EQ(Pref("fixedDailyTime"), "2026-12-24 10:30:00") << "the day stays fixed";

  Tap(table->closeButton);
  EXPECT_FALSE(MainButtonsEnabled()) << "until the menu has gone";
  // Enough frames for the closing menu to be destroyed, which is what hands the main buttons back.
  engine->RunFrames(30);
  EXPECT_TRUE(MainButtonsEnabled());
  EXPECT_EQ(Open<DailyResultMenuController>("DailyResultMenu"), nullptr);
}

// Cancelling must take back the fixed day, and the next entry must start from the beginning with
// the name menu.
TEST_F(DailyFlow, ClosingTheNameMenuUnfixesTheDayAndTheNextEntryAsksAgain) {
  TapDaily();
  auto* names = RunUntilOpen<UsernameMenuController>("UsernameMenu");
  ASSERT_NE(names, nullptr);
  // A name typed but not confirmed; the username preference is written by the OK button, so it has
  // to stay empty.
  names->textInput->Insert("Someone");
  Tap(names->closeButton);
  EXPECT_EQ(Pref("fixedDailyTime"), "");
  EXPECT_EQ(Pref("username"), "");
  // Unlike the day's table, the name menu frees the main buttons at the tap itself: no frame has
  // run in between and the menu is still there.
  EXPECT_TRUE(MainButtonsEnabled());
  engine->RunFrames(40);
  EXPECT_EQ(Open<UsernameMenuController>("UsernameMenu"), nullptr) << "gone";

  TapDaily();
  ASSERT_NE(RunUntilOpen<UsernameMenuController>("UsernameMenu"), nullptr);
}

// The game closed while the name menu was open: the day stays fixed, but no run was played
// and no id taken, so the next entry asks for the name again, on that day or a later one.
TEST_F(DailyFlow, AGameLeftInTheNameMenuAsksForTheNameAgain) {
  // The first stamp lies on the server's own day, the second on the day before; neither may be
  // taken for a played day while no ID is stored.
  for (const char* fixed : {"2026-12-24 09:00:00", "2026-12-23 22:00:00"}) {
    SCOPED_TRACE(fixed);
    engine->prefs.SetString("fixedDailyTime", fixed);
    TapDaily();
    auto* names = RunUntilOpen<UsernameMenuController>("UsernameMenu");
    ASSERT_NE(names, nullptr) << "neither the day's table nor a run without a name";
    // The old stamp is replaced by the server's time even within the same day: 09:00:00 becomes
    // 10:30:00.
    EXPECT_EQ(Pref("fixedDailyTime"), "2026-12-24 10:30:00");
    EXPECT_EQ(LoadManager::Instance().GetCurrentScene(), "MainScene");
    Tap(names->closeButton);
    // The closing menu must be gone before the next round, or the search by name would find it at
    // once instead of a new one.
    engine->RunFrames(40);
  }
}

// A refused OK leaves the menu open and its field usable, so the same pointer serves all three
// tries until a valid name moves on to the board.
TEST_F(DailyFlow, SymbolsAreRefusedAsTypedAndAnEmptyNameIsNotTaken) {
  TapDaily();
  auto* names = RunUntilOpen<UsernameMenuController>("UsernameMenu");
  ASSERT_NE(names, nullptr);
  Tap(names->okButton);  // an empty field does nothing
  EXPECT_NE(Open<UsernameMenuController>("UsernameMenu"), nullptr);
  names->textInput->Insert("!?# ");
  // Each of the four characters, the trailing space included, is refused, so the field is still
  // empty and the next OK meets the same refusal as the first.
  EXPECT_EQ(names->textInput->Text(), "");
  Tap(names->okButton);
  EXPECT_NE(Open<UsernameMenuController>("UsernameMenu"), nullptr) << "still asking";
  names->textInput->Insert("Jo");
  Tap(names->okButton);
  EXPECT_EQ(Pref("username"), "Jo");
  ASSERT_TRUE(RunToScene("GameScene"));
  EXPECT_EQ(Pref("ID"), "3f2a9c");
}

// A stored ID is enough to count as known: no username is set here and the name menu is still
// skipped. The fixed day, 23 December, lies before the server's 24th, so a run is due.
TEST_F(DailyFlow, AKnownPlayerOnANewDayGoesStraightToTheRun) {
  engine->prefs.SetString("ID", "abc");
  engine->prefs.SetString("fixedDailyTime", "2026-12-23 22:00:00");
  TapDaily();
  ASSERT_TRUE(RunToScene("GameScene"));
  EXPECT_EQ(Pref("fixedDailyTime"), "2026-12-24 10:30:00");
  EXPECT_EQ(server.TableQueries().size(), 0u);
}

// Each case breaks one answer or the network, starts as a known or a new player, and expects the
// error menu, the main buttons and the right fixed day. All cases share one engine and stub, so
// each round closes its menu and puts back what it changed.
TEST_F(DailyFlow, EveryFailureShowsItsErrorAndGivesTheMenuBack) {
  using Answer = test::DailyStubServer::Answer;
  struct Case {
    const char* name;
    // Points to the stub's answer that is replaced for the round; null when only the network is
    // switched off.
    Answer test::DailyStubServer::*broken;
    Answer answer;
    bool reachable;
    // True starts with an ID and an older fixed day, so the failure comes without a menu in
    // between. False starts blank and goes through the name menu, since the id is asked for after
    // a name is given.
    bool knownPlayer;
    const char* text;
    // The fixed day expected afterwards: the older one when no valid time arrived, empty when the
    // id failed, because the day fixed for the name menu is taken back.
    const char* dayAfter;
  };
  const char* kDay = "2026-12-20 09:00:00";  // an older day, fixed before
  // The 500 case carries a well-formed time, so its status alone must refuse it. The 13 digits are
  // one short of day, month, year and time; 31022026103000 has all 14 but names 31 February. The
  // id of a space and a line break counts as empty.
  const Case cases[] = {
      {"no network", nullptr, {}, false, true, "daily.error.nointernet", kDay},
      {"probe fails",
       &test::DailyStubServer::probe,
       {404, ""},
       true,
       true,
       "daily.error.nointernet",
       kDay},
      {"time answers 500",
       &test::DailyStubServer::time,
       {500, "24122026103000"},
       true,
       true,
       "daily.error.servererror",
       kDay},
      {"time empty",
       &test::DailyStubServer::time,
       {200, ""},
       true,
       true,
       "daily.error.servererror",
       kDay},
      {"time of 13 digits",
       &test::DailyStubServer::time,
       {200, "2412202610300"},
       true,
       true,
       "daily.error.servererror",
       kDay},
      {"time of no day",
       &test::DailyStubServer::time,
       {200, "31022026103000"},
       true,
       true,
       "daily.error.servererror",
       kDay},
      {"id fails",
       &test::DailyStubServer::id,
       {500, ""},
       true,
       false,
       "daily.error.servererror",
       ""},
      {"id empty",
       &test::DailyStubServer::id,
       {200, " \n"},
       true,
       false,
       "daily.error.servererror",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::DailyStubServer::Answer saved;
    if (c.broken) {
      // Kept to be put back at the end of the round; a time answer left broken would stop the
      // later id cases before they reach the name menu.
      saved = server.*c.broken;
      server.*c.broken = c.answer;
    }
    engine->web.SetNetworkReachable(c.reachable);
    engine->prefs.SetString("ID", c.knownPlayer ? "abc" : "");
    engine->prefs.SetString("fixedDailyTime", c.knownPlayer ? kDay : "");
    TapDaily();
    if (!c.knownPlayer) {
      auto* names = RunUntilOpen<UsernameMenuController>("UsernameMenu");
      ASSERT_NE(names, nullptr);
      names->textInput->Insert("Jo");
      Tap(names->okButton);
    }
    auto* error = RunUntilOpen<DailyErrorController>("DailyErrorMenu");
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->errorText->text, c.text);
    // The main buttons are free again while the error menu is still open.
    EXPECT_TRUE(MainButtonsEnabled());
    EXPECT_FALSE(ActivityIndicator::Spinning());
    EXPECT_EQ(Pref("fixedDailyTime"), c.dayAfter);
    EXPECT_EQ(loader().GetCurrentScene(), "MainScene");
    // Picks the two cases with a body that is present but no time, 13 digits and 31 February; the
    // log must quote the body as received.
    if (c.broken == &test::DailyStubServer::time && c.answer.status == 200 &&
        !c.answer.body.empty()) {
      EXPECT_TRUE(log.Contains(c.answer.body)) << "a time that is not one is logged";
    }
    Tap(error->closeButton);
    engine->RunFrames(40);
    EXPECT_EQ(Open<DailyErrorController>("DailyErrorMenu"), nullptr) << "closed and destroyed";
    if (c.broken) server.*c.broken = saved;
    engine->web.SetNetworkReachable(true);
  }
}

TEST_F(DailyFlow, ServerDownIsNoInternet) {
  // The network still counts as reachable here; it is the connection itself that fails, and the
  // player reads the same line as when offline.
  server.http.Stop();
  TapDaily();
  auto* error = RunUntilOpen<DailyErrorController>("DailyErrorMenu");
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->errorText->text, "daily.error.nointernet");
  EXPECT_TRUE(MainButtonsEnabled());
}

TEST_F(DailyFlow, AMenuGoneWhileTheServerIsAskedGetsNoAnswerAndLeavesNoSpinner) {
  // In lockstep the answer would be in by the next frame. Here the request must stay open across a
  // scene change, so the waits go by the clock.
  engine->web.SetLockstep(false);
  // Shared with the server's thread, which may outlive a test that failed early.
  auto asked = std::make_shared<std::atomic<bool>>(false);
  auto answer = std::make_shared<std::atomic<bool>>(false);
  server.http.server.Get("/slowprobe",
                         [asked, answer](const httplib::Request&, httplib::Response& res) {
                           *asked = true;
                           // Answers once the menu has gone (or after a while, should the test have
                           // failed before).
                           test::WaitFor([&] { return answer->load(); }, std::chrono::seconds(10));
                           res.set_content("ok", "text/plain");
                         });
  // Holds the flow at its probe, before the day is fixed, which is why fixedDailyTime must still
  // be empty at the end.
  DailyServerSettings::Current().probePage = server.http.Url("/slowprobe");
  TapDaily();
  // No frame is stepped while waiting, so the request must have left with the tap itself.
  ASSERT_TRUE(test::WaitFor([&] { return asked->load(); }));
  ASSERT_TRUE(ActivityIndicator::Spinning());
  // Without the overlay there is no transition to wait for, and a single step is enough to replace
  // the scene.
  loader().LoadSceneWithoutOverlay("MainScene");
  engine->Step();  // the old scene is freed between frames
  EXPECT_FALSE(ActivityIndicator::Spinning()) << "the flow went with its menu";
  *answer = true;
  // The answer comes to no one: frames go on until the transfer is over.
  EXPECT_TRUE(test::WaitFor([&] {
    engine->Step();
    return engine->web.InFlight() == 0;
  }));
  EXPECT_TRUE(menu()->mainAnchor->Children().empty()) << "no menu opened by the old flow";
  EXPECT_TRUE(MainButtonsEnabled());
  EXPECT_EQ(Pref("fixedDailyTime"), "");
}

TEST_F(DailyFlow, TheDaysTableMarksOnlyThePlayersOwnRow) {
  engine->prefs.SetString("ID", "abc");
  engine->prefs.SetString("username", "P3");
  // An ID and a fixed time on the server's day lead straight to the table; the hour, 08:00 against
  // 10:30, plays no part.
  engine->prefs.SetString("fixedDailyTime", "2026-12-24 08:00:00");
  server.table.body = test::TableOf(5);
  TapDaily();
  auto* table = RunUntilOpen<DailyResultMenuController>("DailyResultMenu");
  ASSERT_NE(table, nullptr);
  auto filled = [&] { return !table->rows.empty(); };
  ASSERT_TRUE(engine->RunUntil(filled, 10));
  ASSERT_EQ(table->rows.size(), 5u);
  for (size_t i = 0; i < table->rows.size(); ++i) {
    const TextLabel* name = table->rows[i]->playerText;
    // Row 0 is P1, a stranger, and lends the plain colour. Index 2 is P3: the colours must match
    // for each index but that one.
    EXPECT_EQ(name->color == table->rows[0]->playerText->color, i != 2)
        << name->text << ": only P3's row stands out";
  }
}

TEST_F(DailyFlow, TheDaysTableListsFiftyOneRowsAndFindsTheOwnEntryBeyondThem) {
  engine->prefs.SetString("ID", "abc");
  engine->prefs.SetString("username", "P55");
  engine->prefs.SetString("fixedDailyTime", "2026-12-24 08:00:00");
  server.table.body = test::TableOf(60);
  TapDaily();
  auto* table = RunUntilOpen<DailyResultMenuController>("DailyResultMenu");
  ASSERT_NE(table, nullptr);
  auto filled = [&] { return !table->rows.empty(); };
  ASSERT_TRUE(engine->RunUntil(filled, 10));
  // Sixty entries are sent and the list stops at 51, so P55 has no row in it and must appear in
  // playerResult.
  ASSERT_EQ(table->rows.size(), 51u);
  EXPECT_EQ(table->rows[50]->rankText->text, "51.");
  // Rows go down from -100 in steps of 180, which puts index 50 at -9100.
  EXPECT_EQ(table->rows[50]->node()->localPosition.y, -100.0f - 180.0f * 50);
  EXPECT_TRUE(table->playerResult->node()->active());
  EXPECT_EQ(table->playerResult->rankText->text, "55.");
  EXPECT_EQ(table->playerResult->playerText->text, "P55");
  // 51 rows of 180 and a margin of 20 make 9200; the length follows the rows shown, not the 60
  // entries sent.
  EXPECT_FLOAT_EQ(table->scrollLength, 180.0f * 51 + 20.0f);
  // Only the rows inside the panel show; scrolled to the end, the last ones do.
  EXPECT_TRUE(table->rows[0]->node()->active());
  // Rows outside the panel are switched off as nodes, so a scroll has to switch them on and off as
  // they pass.
  EXPECT_FALSE(table->rows[20]->node()->active());
  ScrollArea* scroll = ScrollArea::Topmost();
  ASSERT_NE(scroll, nullptr);
  EXPECT_EQ(scroll->node(), table->scrollUI);
  // Far more than the list is long, so the offset must stop at its maximum; the jump back must
  // stop at the start in the same way.
  scroll->ScrollBy(1e6f);
  EXPECT_FLOAT_EQ(scroll->Offset(), scroll->MaxOffset());
  EXPECT_TRUE(table->rows[50]->node()->active());
  EXPECT_FALSE(table->rows[0]->node()->active());
  scroll->ScrollBy(-1e6f);
  EXPECT_TRUE(table->rows[0]->node()->active());
}

// An answer with status 200 that holds no usable entry reads as an empty table, whatever is wrong
// with it. The 500 case carries three valid entries and must still read as a failed load.
TEST_F(DailyFlow, TheDaysTableShowsWhyItIsEmpty) {
  struct Case {
    const char* name;
    test::DailyStubServer::Answer table;
    const char* text;
  };
  const Case cases[] = {
      {"no entries", {200, R"({"scores":[]})"}, "error.highscores.empty"},
      {"garbage", {200, "<html>oops</html>"}, "error.highscores.empty"},
      {"no list", {200, R"({"scores":null})"}, "error.highscores.empty"},
      {"wrong types", {200, R"({"scores":[{"depth":"deep"}]})"}, "error.highscores.empty"},
      {"server error", {500, test::TableOf(3)}, "error.highscores.load"},
  };
  engine->prefs.SetString("ID", "abc");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine->prefs.SetString("fixedDailyTime", "2026-12-24 08:00:00");
    server.table = c.table;
    TapDaily();
    auto* table = RunUntilOpen<DailyResultMenuController>("DailyResultMenu");
    ASSERT_NE(table, nullptr);
    // The menu opens with the loading line while its request is out; in lockstep the three frames
    // that follow are enough for the answer to replace it.
    EXPECT_EQ(table->errorText->text, "error.loading");
    engine->RunFrames(3);
    EXPECT_EQ(table->errorText->text, c.text);
    EXPECT_TRUE(table->rows.empty());
    Tap(table->closeButton);
    // The table menu keeps the main buttons locked until it is gone, and the next round's tap
    // needs the daily button enabled.
    engine->RunFrames(30);
  }
}

// A replay answer that is no run, from a failing or hostile server: the menu says so, nothing
// reaches the viewer that it cannot play, and the table stays as it was with its buttons.
TEST_F(DailyFlow, AWatchAnswerThatIsNoRunSaysSoAndTheTableStays) {
  engine->prefs.SetString("ID", "3f2a9c");
  engine->prefs.SetString("username", "Bob");
  engine->prefs.SetString("fixedDailyTime", "2026-12-24 08:00:00");
  // Ann's entry is verified and names run 7, so it gets a watch button; Bob's has neither.
  // combinedScore is result, depth and a three-digit score in a row: 1, 5 and 003 give 15003.
  server.table.body =
      R"({"scores":[{"result":1,"depth":5,"score":3,"combinedScore":15003,"deathtype":"lava",)"
      R"("playername":"Ann","verified":true,"run":7},)"
      R"({"result":1,"depth":4,"score":2,"combinedScore":14002,"deathtype":"lava",)"
      R"("playername":"Bob","verified":false}]})";
  // The viewer's own reading: what reaches it is played only when it is a replay.
  int offered = 0;
  int shown = 0;
  DailyResultMenuController::openReplay = [&](std::string text, std::function<void()>,
                                              std::string& why) {
    // Counted before parsing, so offered tells what passed the menu's own checks and shown what
    // was a replay as well.
    ++offered;
    Replay replay;
    // Returning false tells the menu that no viewer opened, and it must then show its error line.
    if (!ParseReplay(text, replay, why)) return false;
    ++shown;
    return true;
  };
  TapDaily();
  auto* table = RunUntilOpen<DailyResultMenuController>("DailyResultMenu");
  ASSERT_NE(table, nullptr);
  auto filled = [&] { return table->rows.size() == 2; };
  ASSERT_TRUE(engine->RunUntil(filled, 10));
  ASSERT_EQ(table->watchButtons.size(), 1u) << "Bob's row was never proven";
  // The first part of a watch button is the rank, counted from 1, so this is Ann in rows[0].
  EXPECT_EQ(table->watchButtons[0].first, 1);
  const MenuButton watch = table->watchButtons[0].second;

  struct Case {
    const char* name;
    int status;
    std::string body;
  };
  // The last body is well-formed JSON, padded inside its empty action list with as many spaces as
  // the limit allows in total. The text around them takes it past the limit, so its size must
  // refuse it, not its syntax.
  const Case cases[] = {
      {"server error", 500, "server error"},
      {"not found", 404, "no verified run with that number"},
      {"not json", 200, "<html>a page</html>"},
      {"json but no replay", 200, R"({"mode":"daily","actions":"many"})"},
      {"cut short", 200, R"({"version":1,"options":{"mode":"daily","engineSeed":)"},
      {"larger than any replay", 200,
       R"({"version":1,"actions":[)" +
           std::string(DailyResultMenuController::kMaxReplayBytes, ' ') + "]}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.replay = {c.status, c.body};
    Tap(watch);
    auto answered = [&] { return table->watchText->text == "daily.watch.error"; };
    EXPECT_TRUE(engine->RunUntil(answered, 20)) << table->watchText->text;
    EXPECT_TRUE(watch.collider->enabled) << "another run can be tried";
    EXPECT_TRUE(table->closeButton.collider->enabled);
    EXPECT_EQ(table->rows.size(), 2u);
    EXPECT_EQ(table->rows[0]->playerText->text, "Ann");
    EXPECT_EQ(table->errorText->text, "");
    // Emptied by hand, or the error left from this round would satisfy the next round's wait
    // before its answer came.
    table->watchText->text.clear();
  }
  EXPECT_EQ(shown, 0);
  // Three of the six get as far as the viewer: the page, the JSON of another shape and the cut
  // one, each with status 200 and within the size limit.
  EXPECT_EQ(offered, 3) << "failed and oversized answers never reach the viewer";
  // One query per case, each for run 7: nothing is retried, and an earlier failure does not keep a
  // later tap from asking.
  EXPECT_EQ(server.ReplayQueries(), std::vector<std::string>(std::size(cases), "7"));
}

}  // namespace
}  // namespace sh
