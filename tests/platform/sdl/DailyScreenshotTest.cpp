// The daily challenge's menus drawn without a display, written under build/screenshots/.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <set>

#include "board/GameController.h"
#include "platform/assets/AssetPaths.h"
#include "platform/engine/ActivityIndicator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/sdl/ClipSet.h"
#include "platform/sdl/OffscreenTarget.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlSession.h"
#include "platform/text/Localization.h"
#include "player/UIController.h"
#include "support/DailyStubServer.h"
#include "support/ShotPath.h"
#include "support/WaitFor.h"
#include "world/DailyErrorController.h"
#include "world/DailyPracticeMenuController.h"
#include "world/DailyResultMenuController.h"
#include "world/GameFlow.h"
#include "world/HeadlessGame.h"
#include "world/LoadManager.h"
#include "world/MainController.h"
#include "world/ResultMenuController.h"
#include "world/UsernameMenuController.h"

namespace sh {
namespace {

// Runs the real game engine against a stub server and draws it into a 720x1280 target in memory.
// SetUp leaves the main menu in place; a test then opens one daily menu from there, lets frames
// pass and calls Save. The hooks on UIController, the server settings and the time zone belong to
// the whole process, so SetUp and TearDown must stay paired: whatever one sets, the other puts
// back.
class DailyScreenshot : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session.Ok()) << session.Error();
    ASSERT_TRUE(target.Ok()) << target.Error();
    UIController::localize = [](std::string_view key) { return Localization::Instance().Get(key); };
    // Height over width of the target below, about 1.78, so that the layout fits the picture being
    // drawn.
    UIController::screenRatio = [] { return 1280.0f / 720.0f; };
    clips.Load(AssetsDir() / "clips");
    renderer = std::make_unique<SdlRenderer>(target.Renderer(), &clips);
    // A fixed zone keeps local times in the pictures from depending on the machine; tzset makes
    // the C library take up the changed variable.
    setenv("TZ", "UTC0", 1);
    tzset();
    // Set before the engine exists, so that the game finds the stub's addresses from its first
    // frame.
    DailyServerSettings::Current() = server.Settings();
    engine = std::make_unique<Engine>();
    // SpinnerWhileWaiting switches this off again, because it needs frames to go on while an
    // answer is outstanding.
    engine->web.SetLockstep(true);
    // Must be stored before the game flow starts: the wait below expects the game to arrive at
    // MainScene.
    engine->prefs.SetBool("tutorialDone", true);
    StartGameFlow(*engine);
    auto there = [&] {
      return LoadManager::Instance().GetCurrentScene() == "MainScene" &&
             LoadManager::Instance().canLoad;
    };
    // The wait is bounded, so a scene that does not come fails the test instead of hanging it.
    // After a fatal failure here the test body is skipped, but TearDown still runs and resets the
    // shared settings.
    ASSERT_TRUE(engine->RunUntil(there, 900));
    engine->RunFrames(60);
  }
  void TearDown() override {
    // Destroyed by hand because a fixture's members otherwise live until after TearDown, when the
    // hooks and server settings would already be gone.
    engine.reset();
    DailyServerSettings::Current() = {};
    UIController::localize = nullptr;
    UIController::screenRatio = nullptr;
    unsetenv("TZ");
    tzset();
  }
  MainController* menu() {
    return LoadManager::Instance().CurrentSceneRoot()->GetComponent<MainController>();
  }
  // Null both when the main menu has no child of that name and when the child lacks the component,
  // so the tests can poll it to learn whether a menu is open.
  template <class T>
  T* Open(const char* name) {
    Node* n = menu()->mainAnchor->Find(name);
    return n ? n->GetComponent<T>() : nullptr;
  }
  // Renders the scene as it stands, without running a frame. A failed ASSERT leaves only this
  // helper, not the calling test; the size check catches a picture with almost nothing on it.
  void Save(const std::string& name) {
    renderer->Render(*engine->sceneRoot, engine->Time());
    std::filesystem::path file = ShotPath(name);
    ASSERT_TRUE(renderer->RenderToPng(file));
    EXPECT_GT(std::filesystem::file_size(file), 10000u);
  }
  // Distinct colours in the panel's middle: text and rows, not an empty panel.
  size_t ColoursAcrossTheMiddle() {
    SDL_Surface* s = target.Surface();
    std::set<Uint32> seen;
    // Every third pixel each way over the middle half of the height and two thirds of the width:
    // at 720x1280, y from 320 to below 960 and x from 120 to below 600. The pitch is in bytes, so
    // dividing by 4 gives pixels per row, which holds only for a 32-bit surface. It reads what was
    // drawn last, hence the calls after Save.
    for (int y = s->h / 4; y < s->h * 3 / 4; y += 3)
      for (int x = s->w / 6; x < s->w * 5 / 6; x += 3)
        seen.insert(static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x]);
    return seen.size();
  }

  // Members are destroyed in reverse order, so the session must stay first: the target needs SDL,
  // and the renderer uses both the target's renderer and the clips.
  SdlSession session{false};
  OffscreenTarget target{720, 1280};
  ClipSet clips;
  std::unique_ptr<SdlRenderer> renderer;
  test::DailyStubServer server;
  std::unique_ptr<Engine> engine;
};

TEST_F(DailyScreenshot, NameMenu) {
  // Calls the button's tap handler directly, with no pointer position or hit test involved.
  menu()->dailyButton.collider->onTap();
  // No ID has been stored in this test, which is what leads to the name menu; the tests after
  // other menus store one first.
  auto open = [&] { return Open<UsernameMenuController>("UsernameMenu") != nullptr; };
  ASSERT_TRUE(engine->RunUntil(open, 60));
  Open<UsernameMenuController>("UsernameMenu")->textInput->Insert("JoDoe");
  engine->RunFrames(40);
  Save("daily-name-menu");
  EXPECT_GT(ColoursAcrossTheMiddle(), 20u);
}

TEST_F(DailyScreenshot, TheDaysTable) {
  engine->prefs.SetString("ID", "abc");
  engine->prefs.SetString("username", "P4");
  engine->prefs.SetString("fixedDailyTime", "2026-12-24 08:00:00");
  // The first three runs were verified: they can be watched.
  std::string table = test::TableOf(60);
  // For i = 1 the entry's end "playername":"P1"} becomes
  // "playername":"P1","verified":true,"run":1}. The closing quote and brace in the search text
  // keep P1 from matching P10. A name that is not found makes replace throw.
  for (int i = 1; i <= 3; ++i) {
    const std::string name = "\"playername\":\"P" + std::to_string(i) + "\"}";
    table.replace(
        table.find(name), name.size(),
        name.substr(0, name.size() - 1) + ",\"verified\":true,\"run\":" + std::to_string(i) + "}");
  }
  server.table.body = table;
  DailyResultMenuController::openReplay = [](std::string, std::function<void()>, std::string&) {
    return true;
  };
  menu()->dailyButton.collider->onTap();
  // The menu can exist before its table has arrived, so the wait is for rows as well.
  auto open = [&] {
    auto* t = Open<DailyResultMenuController>("DailyResultMenu");
    return t && !t->rows.empty();
  };
  ASSERT_TRUE(engine->RunUntil(open, 60));
  EXPECT_EQ(Open<DailyResultMenuController>("DailyResultMenu")->watchButtons.size(), 3u);
  engine->RunFrames(40);
  Save("daily-table");
  DailyResultMenuController::openReplay = nullptr;
  EXPECT_GT(ColoursAcrossTheMiddle(), 20u);
}

TEST_F(DailyScreenshot, EarlierDays) {
  engine->prefs.SetString("ID", "abc");
  engine->prefs.SetString("username", "P4");
  // The stored day and the server's clock agree on 3 January 2027, so looking back from here leads
  // into the year before.
  engine->prefs.SetString("fixedDailyTime", "2027-01-03 08:00:00");
  server.time.body = "03012027103000";
  server.table.body = test::TableOf(5);
  menu()->dailyButton.collider->onTap();
  auto shown = [&] { return Open<DailyResultMenuController>("DailyResultMenu") != nullptr; };
  ASSERT_TRUE(engine->RunUntil(shown, 60));
  engine->RunFrames(40);
  Open<DailyResultMenuController>("DailyResultMenu")->earlierButton.collider->onTap();
  auto month = [&] { return Open<DailyPracticeMenuController>("DailyPracticeMenu") != nullptr; };
  ASSERT_TRUE(engine->RunUntil(month, 60));
  Open<DailyPracticeMenuController>("DailyPracticeMenu")->previousButton.collider->onTap();
  engine->RunFrames(40);
  Save("daily-earlier-days");
  EXPECT_GT(ColoursAcrossTheMiddle(), 20u);
}

TEST_F(DailyScreenshot, ErrorMenu) {
  LogCapture quiet;
  // The time request gets status 500 and no body. The ID stored next keeps the name menu from
  // coming first.
  server.time = {500, ""};
  engine->prefs.SetString("ID", "abc");
  menu()->dailyButton.collider->onTap();
  auto open = [&] { return Open<DailyErrorController>("DailyErrorMenu") != nullptr; };
  ASSERT_TRUE(engine->RunUntil(open, 60));
  engine->RunFrames(40);
  Save("daily-error-menu");
  EXPECT_GT(ColoursAcrossTheMiddle(), 10u);
}

TEST_F(DailyScreenshot, SpinnerWhileWaiting) {
  engine->web.SetLockstep(false);
  // Shared by value with the handler, which runs on a server thread and may still be reading the
  // flag when this function returns; atomic because two threads touch it.
  auto answer = std::make_shared<std::atomic<bool>>(false);
  server.http.server.Get("/slowtime", [answer](const httplib::Request&, httplib::Response& res) {
    // No answer until the picture is taken (or after a while, should the test fail first).
    test::WaitFor([&] { return answer->load(); }, std::chrono::seconds(10));
    res.set_content("24122026103000", "text/plain");
  });
  // Sends the time request to the slow route; it has to be set before the tap that starts the
  // request.
  DailyServerSettings::Current().probePage = server.http.Url("/slowtime");
  menu()->dailyButton.collider->onTap();
  engine->RunFrames(20);
  // Checked with EXPECT and an if rather than ASSERT: the spinner is only used when there is one,
  // and the test still reaches the line that releases the waiting handler.
  const bool spinning = ActivityIndicator::Spinning();
  EXPECT_TRUE(spinning);
  if (spinning) {
    const float before = ActivityIndicator::Spinner()->localRotation;
    engine->RunFrames(5);
    EXPECT_NE(ActivityIndicator::Spinner()->localRotation, before) << "it turns";
    Save("daily-waiting");
  }
  *answer = true;
}

// The result screen after a daily run: the whole day's table, scrolled inside its panel.
TEST(DailyResultScreenshot, TheResultScreenAfterADailyRun) {
  SdlSession session{false};
  ASSERT_TRUE(session.Ok()) << session.Error();
  OffscreenTarget target{720, 1280};
  ASSERT_TRUE(target.Ok()) << target.Error();
  UIController::localize = [](std::string_view key) { return Localization::Instance().Get(key); };
  UIController::screenRatio = [] { return 1280.0f / 720.0f; };
  ClipSet clips;
  clips.Load(AssetsDir() / "clips");
  SdlRenderer renderer(target.Renderer(), &clips);
  test::DailyStubServer server;
  server.table.body = test::TableOf(60);
  DailyServerSettings::Current() = server.Settings();
  {
    // The inner scope ends the game before the settings and hooks it uses are reset below.
    HeadlessGame game;
    std::string error;
    ASSERT_TRUE(game.StartNew({.mode = "daily", .engineSeed = 7, .date = "2026-12-24"}, error))
        << error;
    game.engine().web.SetLockstep(true);
    game.engine().RunFrames(30);
    // Values for the result screen set by hand, so that no run has to be played to its end.
    game.gc().depth = 6;
    game.gc().maxChainedKill = 4;
    game.gc().DisplayResultMenu(false);
    game.engine().RunFrames(90);
    auto* menu = game.gc().gameAnchor->Find("ResultMenu")->GetComponent<ResultMenuController>();
    // The menu's own error text goes into the message, to tell a failed request from a wrong row
    // count.
    ASSERT_EQ(menu->rows.size(), 51u) << menu->errorText->text;
    renderer.Render(*game.engine().sceneRoot, game.engine().Time());
    const std::filesystem::path file = ShotPath("daily-result-screen");
    ASSERT_TRUE(renderer.RenderToPng(file));
  }
  DailyServerSettings::Current() = {};
  UIController::localize = nullptr;
  UIController::screenRatio = nullptr;
}

}  // namespace
}  // namespace sh
