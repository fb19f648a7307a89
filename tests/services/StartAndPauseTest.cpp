// The start sequence over preference states, the pause menu's rules by mode, the back key by
// scene, and the keyboard's cell cursor.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/GameController.h"
#include "board/LayerManager.h"
#include "board/Tile.h"
#include "platform/engine/Engine.h"
#include "platform/text/Localization.h"
#include "player/CellCursor.h"
#include "player/UIController.h"
#include "services/BackKeyManager.h"
#include "services/MenuController.h"
#include "services/PauseMenuController.h"
#include "services/QuitMenuController.h"
#include "services/SettingsMenuController.h"
#include "support/MenuTaps.h"
#include "world/GameFlow.h"
#include "world/HeadlessGame.h"
#include "world/LoadManager.h"
#include "world/MainController.h"
#include "world/ResultMenuController.h"
#include "world/SplashScene.h"

namespace sh {
namespace {

using test::Tap;
using test::TapNode;

// Sets the locale variables for one test and puts them back after.
class LocaleScope {
 public:
  // Clears all three variables before setting LANG, because LC_ALL and LC_MESSAGES take precedence
  // over it and the developer's own locale would decide the result. A null `lang` leaves all three
  // unset.
  explicit LocaleScope(const char* lang) {
    for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* old = std::getenv(v);
      // The value is copied before unsetenv, after which getenv's pointer may no longer be valid.
      // An absent variable is kept as nullopt, distinct from one set to an empty string.
      saved_.push_back({v, old ? std::optional<std::string>(old) : std::nullopt});
      ::unsetenv(v);
    }
    if (lang) ::setenv("LANG", lang, 1);
  }
  // A variable that was absent is removed again, not set to empty. This also runs when a failed
  // assertion leaves the test early.
  ~LocaleScope() {
    for (auto& [name, value] : saved_) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Each case fills the preferences of a fresh engine, runs the start flow until the expected scene
// is ready, then reads back what the start stored. The cases without "tutorialDone" expect the
// lesson in GameScene, those with it MainScene.
TEST(StartSequence, EveryStartSetsItsPreferencesByWhatIsStored) {
  using Prefs = std::function<void(Preferences&)>;
  struct Case {
    const char* name;
    Prefs stored;
    const char* lang;                  // LANG of the device
    std::vector<std::string> locales;  // the device's preferred locales
    const char* language;              // then stored
    const char* gameState;             // "" when never set
    bool soundOn;
    // The stored "sound" float, which is independent of the switch: with the sound off it can be
    // 0.5 while the category plays at 0.
    float soundVolume;
    float categoryVolume;  // "Sound" after the start
    const char* scene;
  };
  // A player with nothing left to upgrade; later cases start from this and spoil one value.
  // "sound" is written both as a bool (the switch) and as a float (the volume), and the test
  // expects both to be readable afterwards.
  const Prefs upToDate = [](Preferences& p) {
    p.SetBool("tutorialDone", true);
    for (const char* f : {"1.0Done", "1.0.1Done", "1.0.2Done", "1.0.3Done", "AudioSetupDone"})
      p.SetBool(f, true);
    p.SetBool("sound", true);
    p.SetFloat("sound", 0.3f);
    p.SetString("gameState", "kept");
    p.SetString("language", "English");
  };
  // With no language stored, the device decides: German and Japanese are taken over, French falls
  // back to English, and a plain C locale defers to the preferred locales, where pt_BR gives
  // Portuguese.
  const Case cases[] = {
      {"first start",
       [](Preferences&) {},
       "de_DE.UTF-8",
       {},
       "German",
       "empty",
       true,
       0.5f,
       0.5f,
       "GameScene"},
      {"French device",
       [](Preferences&) {},
       "fr_FR.UTF-8",
       {},
       "English",
       "empty",
       true,
       0.5f,
       0.5f,
       "GameScene"},
      {"Japanese device",
       [](Preferences&) {},
       "ja_JP.UTF-8",
       {},
       "Japanese",
       "empty",
       true,
       0.5f,
       0.5f,
       "GameScene"},
      {"plain C locale, device prefers Brazilian",
       [](Preferences&) {},
       "C.UTF-8",
       {"pt_BR"},
       "Portuguese",
       "empty",
       true,
       0.5f,
       0.5f,
       "GameScene"},
      {"upgrade from 1.0 with the sound off",
       [](Preferences& p) {
         p.SetBool("tutorialDone", true);
         // Only the first version flag is set, so the start must reset the saved run to "empty"
         // and set the volume to 0.5, yet leave the stored language and the switched-off sound
         // alone.
         p.SetBool("1.0Done", true);
         p.SetBool("sound", false);
         p.SetString("language", "Spanish");
         p.SetString("gameState", "old run");
       },
       "de_DE.UTF-8",
       {},
       "Spanish",
       "empty",
       false,
       0.5f,
       0.0f,
       "MainScene"},
      {"upgrade from 1.0.2",
       [](Preferences& p) {
         p.SetBool("tutorialDone", true);
         // Only the 1.0.3 flag is missing, and that alone discards the old run. AudioSetupDone is
         // already set, so the player's volume of 0.8 must survive.
         for (const char* f : {"1.0Done", "1.0.1Done", "1.0.2Done", "AudioSetupDone"})
           p.SetBool(f, true);
         p.SetFloat("sound", 0.8f);
         p.SetString("gameState", "old run");
       },
       nullptr,
       {},
       "English",
       "empty",
       true,
       0.8f,
       0.8f,
       "MainScene"},
      {"up to date", upToDate, "de_DE.UTF-8", {}, "English", "kept", true, 0.3f, 0.3f, "MainScene"},
      {"unsupported language",
       [&](Preferences& p) {
         upToDate(p);
         // A stored but unknown name gives English, although the device is German: the device is
         // not asked again.
         p.SetString("language", "Klingon");
       },
       "de_DE.UTF-8",
       {},
       "English",
       "kept",
       true,
       0.3f,
       0.3f,
       "MainScene"},
      {"language stored with the wrong type",
       [&](Preferences& p) {
         upToDate(p);
         // The int is written after the string from `upToDate` and must make the stored language
         // count as missing. Unlike the unknown name above, this falls back to the device, hence
         // Japanese.
         p.SetInt("language", 3);
       },
       "ja_JP.UTF-8",
       {},
       "Japanese",
       "kept",
       true,
       0.3f,
       0.3f,
       "MainScene"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared before the engine, so the environment is in place when the flow starts and is
    // restored only after the engine has gone.
    LocaleScope locale(c.lang);
    auto engine = std::make_unique<Engine>();
    // Must come before StartGameFlow, which is where the stored values are expected to take
    // effect.
    if (c.stored) c.stored(engine->prefs);
    std::vector<std::string> locales = c.locales;
    engine->platform.preferredLocales = [locales] { return locales; };
    StartGameFlow(*engine);
    // Waits for the loader to be free as well as for the scene's name, so the checks do not run in
    // the middle of a load.
    auto there = [&] {
      return LoadManager::Instance().GetCurrentScene() == c.scene &&
             LoadManager::Instance().canLoad;
    };
    ASSERT_TRUE(engine->RunUntil(there, 600));
    Preferences& p = engine->prefs;
    EXPECT_EQ(p.GetString("language"), c.language);
    EXPECT_EQ(Localization::Instance().CurrentLanguage(), c.language);
    EXPECT_EQ(p.GetString("currentVersion"), "1.0.3");
    for (const char* f : {"1.0Done", "1.0.1Done", "1.0.2Done", "1.0.3Done", "AudioSetupDone"})
      EXPECT_TRUE(p.GetBool(f)) << f;
    EXPECT_EQ(p.GetString("gameState"), c.gameState);
    // A switch never set reads as on, as the pause menu reads it.
    EXPECT_EQ(p.GetBool("sound", true), c.soundOn);
    EXPECT_TRUE(p.GetBool("music", true));
    EXPECT_FLOAT_EQ(p.GetFloat("sound"), c.soundVolume);
    EXPECT_FLOAT_EQ(engine->audio().CategoryVolume("Sound"), c.categoryVolume);
    EXPECT_TRUE(p.GetBool("tutorialDone"));
    if (std::string(c.scene) == "GameScene") {
      EXPECT_EQ(p.GetString("gameMode"), "tutorial");
    }
    engine.reset();
  }
  // The localization is a singleton that keeps the last case's language after its engine is gone,
  // so English is put back for later tests.
  Localization::Instance().SetLanguage("English");
}

// A board of a mode with the pause button pressed by a tap.
struct PausedBoard {
  // The fixed seed makes each mode's board repeatable, and the daily also gets a fixed date. A
  // constructor cannot use ASSERT, which returns from the function, so a failed start is only
  // recorded here.
  explicit PausedBoard(const std::string& mode) {
    std::string error;
    NewBoardOptions options{.mode = mode, .engineSeed = 7};
    if (mode == "daily") options.date = "2024-03-01";
    EXPECT_TRUE(game.StartNew(options, error)) << error;
  }
  GameController& gc() { return game.gc(); }
  // Waits up to 600 frames for the board to take taps, then opens the menu and gives it 90 frames
  // to appear. The result can be null, so callers check it before use.
  PauseMenuController* Pause() {
    auto open = [this] { return gc().canTap && !gc().isPause; };
    if (game.engine().RunUntil(open, 600)) {
      // The board's pause button is the field named `restartButton`; the menu has a separate
      // button of the same name.
      EXPECT_TRUE(TapNode(gc().uiController->restartButton)) << "the pause button";
    } else {
      // A lesson that holds taps closed: the menu as the pause button shows it.
      Node* menu = game.engine().pool.Spawn("PauseMenu", gc().gameAnchor);
      menu->name = "PauseMenu";
      menu->AddComponent<PauseMenuController>()->Display(gc());
    }
    game.engine().RunFrames(90);
    return PauseMenuController::Shown(gc());
  }
  HeadlessGame game;
};

TEST(PauseMenu, ShowsAboveTheBoardAndPausesItUntilResumed) {
  PausedBoard board("normal");
  // Read before the menu opens, so the comparison is with the board's own layers.
  const int highest = board.gc().layerManager->highestLayer;
  PauseMenuController* pause = board.Pause();
  ASSERT_NE(pause, nullptr);
  EXPECT_TRUE(board.gc().isPause);
  EXPECT_GE(pause->bg->sortingOrder, highest + 30) << "drawn over everything on the board";
  EXPECT_FLOAT_EQ(pause->overlay->color.a, 0.5f) << "the backdrop faded in";
  EXPECT_EQ(pause->quitButton.text->text, "button.quit");
  EXPECT_FLOAT_EQ(pause->restartButton.bg->color.a, 1.0f);
  // The tap's result is ignored on purpose; what counts is that no action gets chosen. The same
  // tap is repeated after resuming and must then choose the leap.
  TapNode(board.gc().uiController->leapButton);
  EXPECT_EQ(board.gc().activeAction, GameController::ActiveAction::idle)
      << "no action is chosen under the menu";

  // Sound and music switches: labels, volumes, the music loops.
  Preferences& prefs = board.game.engine().prefs;
  // The cast relies on the headless game's engine carrying a HeadlessAudio, whose IsPlaying the
  // music checks need.
  auto& audio = static_cast<HeadlessAudio&>(board.game.engine().audio());
  ASSERT_TRUE(Tap(pause->soundButton));
  EXPECT_FALSE(prefs.GetBool("sound", true));
  EXPECT_EQ(pause->soundButton.text->text, "button.sound.off");
  EXPECT_FLOAT_EQ(audio.CategoryVolume("Sound"), 0.0f);
  ASSERT_TRUE(Tap(pause->musicButton));
  EXPECT_FALSE(audio.IsPlaying("gameMusic"));
  EXPECT_FALSE(audio.IsPlaying("desertAmbient"));
  EXPECT_EQ(pause->musicButton.text->text, "button.music.off");
  ASSERT_TRUE(Tap(pause->musicButton));
  EXPECT_TRUE(audio.IsPlaying("gameMusic"));
  EXPECT_TRUE(audio.IsPlaying("desertAmbient"));
  EXPECT_FLOAT_EQ(audio.CategoryVolume("Music"), 0.5f);

  // Moved while the sound switch is still off: the category goes to 0.7 at once, but the switch's
  // own preference must stay false. The stored volume is checked only after resuming.
  pause->soundSlider.SetValue(0.7f, true);
  EXPECT_FLOAT_EQ(audio.CategoryVolume("Sound"), 0.7f);
  ASSERT_TRUE(Tap(pause->resumeButton));
  EXPECT_FLOAT_EQ(prefs.GetFloat("sound"), 0.7f);
  EXPECT_FALSE(prefs.GetBool("sound", true)) << "the switch keeps its own value";
  EXPECT_TRUE(board.gc().isPause) << "paused until the menu is gone";
  board.game.engine().RunFrames(40);
  EXPECT_FALSE(board.gc().isPause);
  EXPECT_EQ(PauseMenuController::Shown(board.gc()), nullptr);
  EXPECT_TRUE(TapNode(board.gc().uiController->leapButton));
  EXPECT_EQ(board.gc().activeAction, GameController::ActiveAction::leap)
      << "and the board answers again";
}

// Runs the same taps over three modes. Only the normal run may restart; the others show the button
// at 0.2 alpha and keep the menu open.
TEST(PauseMenu, DailyAndLessonOfferNoRestartAndQuitLeaves) {
  struct Case {
    const char* mode;
    bool restarts;
    const char* quitLabel;
  };
  for (const Case& c : {Case{"normal", true, "button.quit"}, Case{"daily", false, "button.abandon"},
                        Case{"tutorial", false, "button.skipLesson"}}) {
    SCOPED_TRACE(c.mode);
    PausedBoard board(c.mode);
    PauseMenuController* pause = board.Pause();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->quitButton.text->text, c.quitLabel);
    EXPECT_FLOAT_EQ(pause->restartButton.bg->color.a, c.restarts ? 1.0f : 0.2f);
    // Tap succeeds even on the dimmed button, so the restart flag, not the tap's result, shows
    // whether the button did anything.
    ASSERT_TRUE(Tap(pause->restartButton));
    EXPECT_EQ(board.gc().gameWasRestartedFromPause, c.restarts);
    board.game.engine().RunFrames(60);
    EXPECT_EQ(PauseMenuController::Shown(board.gc()) != nullptr, !c.restarts)
        << "a dimmed restart does nothing and the menu stays";
  }
  PausedBoard daily("daily");
  PauseMenuController* pause = daily.Pause();
  ASSERT_TRUE(Tap(pause->quitButton));
  daily.game.engine().RunFrames(120);
  EXPECT_TRUE(daily.gc().gameEnd) << "quitting the daily ends it as lost";
  EXPECT_FALSE(daily.gc().isPause);
}

TEST(BackKey, OnTheBoard) {
  PausedBoard board("normal");
  BackKeyManager& back = BackKeyManager::Instance();
  back.OnGameScene(board.gc());
  board.game.engine().RunFrames(90);
  PauseMenuController* pause = PauseMenuController::Shown(board.gc());
  ASSERT_NE(pause, nullptr) << "nothing open: the back key pauses";
  back.OnGameScene(board.gc());
  // Asked right after the key press, before any frames run, because the menu may be gone once its
  // hiding has finished.
  EXPECT_TRUE(pause->IsHiding()) << "the pause menu open: it hides";
  board.game.engine().RunFrames(60);
  EXPECT_FALSE(board.gc().isPause);

  board.gc().DisplayResultMenu(false);
  board.game.engine().RunFrames(120);
  back.OnGameScene(board.gc());
  EXPECT_EQ(PauseMenuController::Shown(board.gc()), nullptr) << "the results leave instead";
}

TEST(BackKey, OnTheMainMenuClosesTheTopMenuElseAsksToQuit) {
  UIController::localize = [](std::string_view key) { return Localization::Instance().Get(key); };
  auto engine = std::make_unique<Engine>();
  engine->prefs.SetBool("tutorialDone", true);
  StartGameFlow(*engine);
  auto onMenu = [] {
    return LoadManager::Instance().GetCurrentScene() == "MainScene" &&
           LoadManager::Instance().canLoad;
  };
  ASSERT_TRUE(engine->RunUntil(onMenu, 600));
  engine->RunFrames(200);
  auto* main = LoadManager::Instance().CurrentSceneRoot()->GetComponent<MainController>();
  BackKeyManager& back = BackKeyManager::Instance();
  int closerCalls = 0;
  // Stands in for a panel that is open once: the first call returns true and uses up the key
  // press, later calls return false and let the key reach the menus.
  back.mainSceneClosers.push_back([&] { return ++closerCalls == 1; });
  back.OnBackReleased();
  EXPECT_EQ(closerCalls, 1);
  EXPECT_TRUE(MenuController::Open().empty()) << "an open daily panel closes first";

  ASSERT_TRUE(Tap(main->settingsButton));
  engine->RunFrames(60);
  back.OnBackReleased();
  engine->RunFrames(60);
  EXPECT_EQ(FindOpenMenu<SettingsMenuController>(), nullptr) << "the settings menu closed";
  EXPECT_EQ(FindOpenMenu<QuitMenuController>(), nullptr);
  back.OnBackReleased();
  engine->RunFrames(60);
  ASSERT_NE(FindOpenMenu<QuitMenuController>(), nullptr) << "nothing open: asks to quit";
  EXPECT_FALSE(engine->platform.quitRequested);
  // The closer refers to the local `closerCalls`, while the manager is a singleton that outlives
  // this test, so it must be removed before the test returns.
  back.mainSceneClosers.clear();
  engine.reset();
  UIController::localize = nullptr;
}

// Plays a leap by keyboard alone: the cursor is walked to a highlighted tile and Enter must act
// there as a tap would, leaving the hero on that tile at the next turn.
TEST(CellCursor, ArrowsAndEnterPlayATurn) {
  HeadlessGame game;
  std::string error;
  ASSERT_TRUE(game.StartNew({.mode = "normal", .engineSeed = 7}, error)) << error;
  GameController& gc = game.gc();
  gc.uiController->ToggleLeap();
  Tile* target = nullptr;
  // Takes the first highlighted tile, column by column, so the target is the same on each run with
  // this seed.
  for (int x = 0; x < 10 && !target; ++x)
    for (int y = 0; y < 10 && !target; ++y)
      if (gc.TileAt(x, y)->isHighlighted) target = gc.TileAt(x, y);
  ASSERT_NE(target, nullptr);
  CellCursor* cursor = CellCursor::For(gc);
  ASSERT_NE(cursor, nullptr);
  EXPECT_FALSE(cursor->Enter()) << "no cursor shown yet";
  // A move by nothing only shows the cursor, starting on the hero's cell.
  cursor->Move(0, 0);
  EXPECT_TRUE(cursor->sprite->enabled);
  EXPECT_EQ(cursor->x, gc.player->x);
  EXPECT_EQ(cursor->y, gc.player->y);
  while (cursor->x != target->x) cursor->Move(target->x > cursor->x ? 1 : -1, 0);
  while (cursor->y != target->y) cursor->Move(0, target->y > cursor->y ? 1 : -1);
  // Twenty steps are more than the ten columns, so the cursor is pushed against the left edge from
  // any start. From column 0 the target can only lie to the right, and the row is unchanged.
  for (int i = 0; i < 20; ++i) cursor->Move(-1, 0);
  EXPECT_EQ(cursor->x, 0) << "the cursor stays on the board";
  while (cursor->x != target->x) cursor->Move(1, 0);
  ASSERT_TRUE(cursor->Enter());
  ASSERT_TRUE(game.RunToHeroTurn());
  EXPECT_EQ(gc.player->x, target->x);
  EXPECT_EQ(gc.player->y, target->y);
}

TEST(CellCursor, HidesUnderThePauseMenuAndStartsHiddenOnTheNextBoard) {
  PausedBoard board("normal");
  ASSERT_TRUE(board.game.RunToHeroTurn());
  CellCursor* cursor = CellCursor::For(board.gc());
  ASSERT_NE(cursor, nullptr);
  cursor->Move(0, 0);
  cursor->Move(1, 0);
  // The cursor must still be shown after the engine has run, not just right after the move.
  board.game.engine().RunFrames(2);
  ASSERT_TRUE(cursor->sprite->enabled);
  const int x = cursor->x;
  PauseMenuController* pause = board.Pause();
  ASSERT_NE(pause, nullptr);
  EXPECT_FALSE(cursor->sprite->enabled) << "not drawn over the pause menu";
  // The move is ignored rather than stored up: `x` is compared with its value from before the
  // pause.
  cursor->Move(1, 0);
  EXPECT_FALSE(cursor->Enter()) << "nor moved or pressed under it";
  EXPECT_EQ(cursor->x, x);
  ASSERT_TRUE(Tap(pause->resumeButton));
  board.game.engine().RunFrames(90);
  EXPECT_TRUE(cursor->sprite->enabled) << "back once the menu has gone";

  // The same cursor pointer is used after the restart, so the cursor must be reset to hidden, and
  // Enter must refuse until a move shows it again.
  board.gc().Restart();
  ASSERT_TRUE(board.game.RunToHeroTurn());
  EXPECT_FALSE(cursor->sprite->enabled) << "a new board starts without the old cursor";
  EXPECT_FALSE(cursor->Enter());
}

}  // namespace
}  // namespace sh
