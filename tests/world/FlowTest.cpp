/*
 * Plays the game from its first scene without a window and checks how scenes follow each other.
 * Each test builds a Flow, steps engine frames until the loader reports the wanted scene, then
 * taps menu buttons through their colliders. Results are read back from the preferences, the
 * persistent record and the live controllers. Controllers belong to their scene, so a pointer
 * taken from one must be fetched again after the next scene has loaded.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/GameController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "support/PanelInk.h"
#include "world/ContinueMenuController.h"
#include "world/GameFlow.h"
#include "world/HighscoreTable.h"
#include "world/LevelController.h"
#include "world/LoadManager.h"
#include "world/MainController.h"
#include "world/PersistentDataManager.h"
#include "world/ResultMenuController.h"

namespace sh {
namespace {

// A game opened from its first scene, as the window front end opens it.
struct Flow {
  // The preference has to be in place before the flow starts, since it decides whether the game
  // goes to the tutorial or to the main menu.
  explicit Flow(bool tutorialDone) {
    engine = std::make_unique<Engine>();
    engine->prefs.SetBool("tutorialDone", tutorialDone);
    StartGameFlow(*engine);
  }
  ~Flow() {
    // The board scene's controllers must go before the engine that runs them.
    engine.reset();
  }
  LoadManager& loader() { return LoadManager::Instance(); }
  // Waits for the scene name and for canLoad, so the caller can ask for another scene straight
  // away. Returns false if both don't hold within the given number of frames.
  bool RunToScene(const std::string& name, int frames = 600) {
    auto there = [&] { return loader().GetCurrentScene() == name && loader().canLoad; };
    return engine->RunUntil(there, frames);
  }
  // Null when there is no scene root or the root has no MainController, so call it only after
  // RunToScene("MainScene") has succeeded.
  MainController* menu() {
    Node* root = loader().CurrentSceneRoot();
    return root ? root->GetComponent<MainController>() : nullptr;
  }
  std::unique_ptr<Engine> engine;
};

// The handler is called directly, so a disabled collider would not stop it; the assertion does. A
// failed ASSERT leaves only this function, and the calling test carries on.
void Tap(const MenuButton& button) {
  ASSERT_TRUE(button.collider->enabled) << button.node->name;
  button.collider->onTap();
}

TEST(GameFlow, FirstStartGoesIntoTheTutorial) {
  Flow flow(false);
  EXPECT_EQ(flow.loader().GetCurrentScene(), "SplashScene");
  ASSERT_TRUE(flow.RunToScene("GameScene"));
  Preferences& prefs = flow.engine->prefs;
  EXPECT_EQ(prefs.GetString("gameMode"), "tutorial");
  // The flag is already stored when the board opens, not when the tutorial has been played
  // through.
  EXPECT_TRUE(prefs.GetBool("tutorialDone"));
  EXPECT_TRUE(PersistentDataManager::Instance().isInit);
  EXPECT_EQ(prefs.GetString("currentVersion"), "1.0.3");
  ASSERT_NE(GameController::Instance, nullptr);
}

TEST(GameFlow, LaterStartsGoToTheMainMenu) {
  Flow flow(true);
  ASSERT_TRUE(flow.RunToScene("MainScene"));
  ASSERT_NE(flow.menu(), nullptr);
  // The cast is unchecked and relies on the engine running with HeadlessAudio.
  EXPECT_TRUE(static_cast<HeadlessAudio&>(flow.engine->audio()).IsPlaying("menuMusic"));
  EXPECT_TRUE(flow.loader().loadOverlay->node()->active()) << "the overlay fades out first";
  // RunToScene returns while the overlay is still fading, so these frames let the fade finish.
  flow.engine->RunFrames(20);
  EXPECT_FALSE(flow.loader().loadOverlay->node()->active()) << "the overlay is gone";
}

TEST(GameFlow, ModeButtonsStoreTheModeAndOpenTheBoard) {
  struct Case {
    // A pointer to member, because every case opens a new menu and the button must be looked up in
    // that one.
    MenuButton MainController::*button;
    const char* mode;
  };
  const Case cases[] = {{&MainController::normalButton, "normal"},
                        {&MainController::expertButton, "expert"},
                        {&MainController::odyseeButton, "odysee"}};
  for (const Case& c : cases) {
    Flow flow(true);
    ASSERT_TRUE(flow.RunToScene("MainScene"));
    MainController* menu = flow.menu();
    Tap(menu->*c.button);
    EXPECT_EQ(flow.engine->prefs.GetString("gameMode"), c.mode);
    // Tapping any of the three modes disables the normal button, so a second tap can't start
    // another choice.
    EXPECT_FALSE(menu->normalButton.collider->enabled) << "one choice per visit";
    ASSERT_TRUE(flow.RunToScene("GameScene")) << c.mode;
    ASSERT_NE(GameController::Instance, nullptr);
    EXPECT_EQ(GameController::Instance->Mode(), c.mode);
  }
}

TEST(GameFlow, ContinueQuestionOnlyWithASavedRunOfThatMode) {
  Flow flow(true);
  ASSERT_TRUE(flow.RunToScene("MainScene"));
  // Both modes get a saved run, so the checks below can tell which one the question is about and
  // which one is dropped.
  PersistentDataManager& record = PersistentDataManager::Instance();
  record.SaveGameState("normal board", "normal");
  record.SaveGameState("expert board", "expert");
  MainController* menu = flow.menu();
  Tap(menu->expertButton);
  // No frame has run since the tap, so the question must be built within the tap itself.
  Node* question = menu->mainAnchor->Find("ContinueMenu");
  ASSERT_NE(question, nullptr) << "a saved expert run asks first";
  auto* ask = question->GetComponent<ContinueMenuController>();
  EXPECT_EQ(ask->descText->text, "continue.desc");
  EXPECT_THAT(test::LightTextOnLightPanels(*question), testing::IsEmpty());
  EXPECT_EQ(ask->yesButton.bg->spriteName, "button") << "continuing is the bright default";
  EXPECT_EQ(ask->noButton.bg->spriteName, "buttonGameUp");
  flow.engine->RunFrames(120);
  EXPECT_EQ(flow.loader().GetCurrentScene(), "MainScene") << "nothing loads before the answer";

  Tap(ask->noButton);
  EXPECT_FALSE(record.GetSaveGame("expert")) << "no drops the expert run";
  EXPECT_EQ(record.GetSaveGame("normal"), "normal board") << "and only that one";
  ASSERT_TRUE(flow.RunToScene("GameScene"));

  Flow second(true);
  ASSERT_TRUE(second.RunToScene("MainScene"));
  // Makes sure there is no saved run for this mode, whatever the record held before.
  PersistentDataManager::Instance().RemoveSaveGame("odysee");
  Tap(second.menu()->odyseeButton);
  EXPECT_EQ(second.menu()->mainAnchor->Find("ContinueMenu"), nullptr)
      << "without a saved run the board opens at once";
  ASSERT_TRUE(second.RunToScene("GameScene"));
}

TEST(GameFlow, TwoQuickRequestsLoadOnlyTheFirstScene) {
  Flow flow(true);
  ASSERT_TRUE(flow.RunToScene("MainScene"));
  // Reaching the menu has already cost some loads, so the test compares against this count instead
  // of a fixed number.
  const int loads = flow.loader().LoadCount();
  flow.loader().LoadScene("TrophyScene", 350);
  // Asked for before any frame has run, while the first request is still pending; it must be
  // dropped, not queued.
  flow.loader().LoadScene("HelpScene", 350);
  ASSERT_TRUE(flow.RunToScene("TrophyScene"));
  // Gives a wrongly queued second load time to show itself.
  flow.engine->RunFrames(120);
  EXPECT_EQ(flow.loader().GetCurrentScene(), "TrophyScene");
  EXPECT_EQ(flow.loader().LoadCount(), loads + 1);
}

TEST(GameFlow, WholeNormalRunEndsOnTheResultScreenAndQuitsToTheMenu) {
  Flow flow(true);
  ASSERT_TRUE(flow.RunToScene("MainScene"));
  Tap(flow.menu()->normalButton);
  ASSERT_TRUE(flow.RunToScene("GameScene"));
  GameController* gc = GameController::Instance;
  ASSERT_NE(gc, nullptr);
  // All three must hold before the test steps in, so that the board is set up and no enemy turn is
  // under way.
  auto heroTurn = [gc] { return gc->isPlayerTurn && gc->canTap && gc->player; };
  ASSERT_TRUE(flow.engine->RunUntil(heroTurn, 3000));
  // The last depth won: the hero takes the chest through the real exit flow.
  gc->StopCoroutine(gc->NextTurnCoroutine);
  // With the turn coroutine stopped, nothing else moves the game on. Standing at maxDepth makes
  // this exit end the run, and setting depth and chain by hand lets the score below be checked as
  // an exact number.
  gc->depth = gc->maxDepth;
  gc->maxChainedKill = 6;
  gc->StartCoroutine(gc->CoMovePlayerToExit());
  auto shown = [gc] { return gc->gameAnchor->Find("ResultMenu") != nullptr; };
  ASSERT_TRUE(flow.engine->RunUntil(shown, 1200));
  auto* result = gc->gameAnchor->Find("ResultMenu")->GetComponent<ResultMenuController>();
  EXPECT_TRUE(result->won);
  EXPECT_EQ(result->depth, 10);
  // Read back from the preferences, which proves the score was stored and not just shown.
  Highscores table = LoadHighscores(flow.engine->prefs, "normal");
  // These two assertions guard the dereference and the front() call that follow.
  ASSERT_TRUE(table.scores);
  ASSERT_EQ(table.scores->size(), 1u);
  EXPECT_EQ(table.scores->front().combinedScore, 210006);
  EXPECT_EQ(PersistentDataManager::Instance().CompletedAchievements(),
            (std::vector<std::string>{"completeNormal"}));
  EXPECT_FALSE(PersistentDataManager::Instance().GetSaveGame("normal")) << "a finished run";

  flow.engine->RunFrames(60);
  Tap(result->closeButton);
  ASSERT_TRUE(flow.RunToScene("MainScene"));
  // From here on gc and result point into a scene that has been torn down and must not be used.
  EXPECT_EQ(GameController::Instance, nullptr) << "the board scene is gone";
}

}  // namespace
}  // namespace sh
