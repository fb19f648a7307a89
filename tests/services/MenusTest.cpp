// The pop-up menus over the main menu, driven by taps and drags through the hit test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "platform/assets/AnimationClip.h"
#include "platform/engine/Engine.h"
#include "platform/text/Localization.h"
#include "player/UIController.h"
#include "services/HelpController.h"
#include "services/LanguageMenuController.h"
#include "services/LoginMenuController.h"
#include "services/QuitMenuController.h"
#include "services/SettingsMenuController.h"
#include "support/MenuTaps.h"
#include "world/GameFlow.h"
#include "world/LoadManager.h"
#include "world/MainController.h"
#include "world/PanelSlide.h"
#include "world/PersistentDataManager.h"

namespace sh {
namespace {

using test::Drag;
using test::Tap;

// The game from its first scene, on the main menu, with the real texts.
struct MenuFlow {
  // The text lookup, the language and the tutorial setting are all in place before StartGameFlow,
  // so the first scenes already see them. The check on the scene is an EXPECT because gtest's
  // ASSERT macros can't be used in a constructor.
  MenuFlow() {
    UIController::localize = [](std::string_view key) { return Localization::Instance().Get(key); };
    Localization::Instance().SetLanguage("English");
    engine = std::make_unique<Engine>();
    engine->prefs.SetBool("tutorialDone", true);
    StartGameFlow(*engine);
    EXPECT_TRUE(RunToScene("MainScene"));
    engine->RunFrames(240);  // the intro settles
  }
  // The engine goes first, while the text lookup is still set. The lookup and the language are
  // shared by the whole process, so they are put back for the next test.
  ~MenuFlow() {
    engine.reset();
    UIController::localize = nullptr;
    Localization::Instance().SetLanguage("English");
  }
  LoadManager& loader() { return LoadManager::Instance(); }
  // The scene's name alone is not enough: canLoad has to be true as well, so a scene still being
  // loaded or left does not count as reached.
  bool RunToScene(const std::string& name, int frames = 600) {
    auto there = [&] { return loader().GetCurrentScene() == name && loader().canLoad; };
    return engine->RunUntil(there, frames);
  }
  // Looked up afresh at each call, because a reload builds a new scene and leaves older pointers
  // behind. Gives null when there is no scene or when its root is not the main menu.
  MainController* menu() {
    Node* root = loader().CurrentSceneRoot();
    return root ? root->GetComponent<MainController>() : nullptr;
  }
  HeadlessAudio& audio() { return static_cast<HeadlessAudio&>(engine->audio()); }
  // Long enough for any slide in or out.
  void Settle() { engine->RunFrames(60); }
  // Taps the button, waits for the slide and returns the open menu of type T. A failed tap is
  // noted but does not stop the test, so callers check the result for null.
  template <class T>
  T* OpenSettled(const MenuButton& button) {
    EXPECT_TRUE(Tap(button)) << button.node->name;
    Settle();
    return FindOpenMenu<T>();
  }
  std::unique_ptr<Engine> engine;
};

// Turns a fraction of the track into a point to touch. The track is the collider's width less 84,
// centred on the node: with a collider 684 wide it is 600, so 0.5 is the centre and 0.2 lies 180
// to its left.
Vec2 SliderPoint(const MenuSlider& slider, float fraction) {
  const Vec3 c = slider.node->WorldPosition();
  const float width = slider.collider->size.x - 84;
  return Vec2{c.x + (fraction - 0.5f) * width, c.y};
}

TEST(SettingsMenu, EveryButtonDoesWhatItSays) {
  MenuFlow flow;
  auto* settings = flow.OpenSettled<SettingsMenuController>(flow.menu()->settingsButton);
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->dangerButton.text->text, "Danger Tiles: On");
  Preferences& prefs = flow.engine->prefs;

  // Clears the sound of the tap that opened the menu, so the count of 1 below belongs to this tap.
  flow.audio().ClearLog();
  ASSERT_TRUE(Tap(settings->dangerButton));
  // The stored value is the reverse of the label: hiding is true when the text says Off.
  EXPECT_TRUE(prefs.GetBool("hideDangerTiles"));
  EXPECT_EQ(settings->dangerButton.text->text, "Danger Tiles: Off");
  EXPECT_EQ(flow.audio().PlayCount("buttonSound"), 1u);

  ASSERT_TRUE(Tap(settings->marksButton));
  EXPECT_TRUE(prefs.GetBool("dangerMarks"));
  EXPECT_EQ(settings->marksButton.text->text, "Danger Marks: On");

  // The speed starts at 1, so three taps go through 2 and 4 and come round to 1 again. Each tap
  // has to change the stored value, the running platform and the label together.
  for (int expected : {2, 4, 1}) {
    ASSERT_TRUE(Tap(settings->speedButton));
    EXPECT_EQ(prefs.GetInt("gameSpeed"), expected);
    EXPECT_EQ(flow.engine->platform.gameSpeed, expected);
    EXPECT_EQ(settings->speedButton.text->text, "Game Speed: " + std::to_string(expected) + "x");
  }

  // Confirm taps start on for a finger's taps, then always, then never.
  EXPECT_EQ(settings->confirmButton.text->text, "Confirm Taps: Touch");
  for (auto [stored, label] : {std::pair{1, "Confirm Taps: On"}, std::pair{2, "Confirm Taps: Off"},
                               std::pair{0, "Confirm Taps: Touch"}}) {
    ASSERT_TRUE(Tap(settings->confirmButton));
    // The fallback of -1 makes sure that the last step, 0, was really stored and is not just a
    // missing value.
    EXPECT_EQ(prefs.GetInt("confirmTaps", -1), stored);
    EXPECT_EQ(settings->confirmButton.text->text, label);
  }

  ASSERT_TRUE(Tap(settings->privacyButton));
  EXPECT_EQ(flow.engine->platform.lastUrl, "https://shieldhook.example/privacy?app=KELO");

  // The volumes follow the drag live and are stored on Close.
  ASSERT_TRUE(
      Drag(SliderPoint(settings->soundSlider, 0.5f), SliderPoint(settings->soundSlider, 0.2f)));
  EXPECT_NEAR(flow.audio().CategoryVolume("Sound"), 0.2f, 0.01f);
  ASSERT_TRUE(
      Drag(SliderPoint(settings->musicSlider, 0.5f), SliderPoint(settings->musicSlider, 0.9f)));
  EXPECT_NEAR(flow.audio().CategoryVolume("Music"), 0.9f, 0.01f);
  // The switch and the volume share the key "sound" but differ in type. The volume must not
  // overwrite the switch, either during the drag or when Close stores it.
  EXPECT_TRUE(prefs.GetBool("sound", false)) << "the switch under the same key is untouched";
  ASSERT_TRUE(Tap(settings->closeButton));
  EXPECT_NEAR(prefs.GetFloat("sound"), 0.2f, 0.01f);
  EXPECT_NEAR(prefs.GetFloat("music"), 0.9f, 0.01f);
  EXPECT_TRUE(prefs.GetBool("sound", false));
  flow.Settle();
  EXPECT_EQ(flow.menu()->mainAnchor->Find("SettingsMenu"), nullptr) << "the menu is gone";
  EXPECT_TRUE(Tap(flow.menu()->settingsButton)) << "and the main menu answers again";
}

TEST(SettingsMenu, HelpAndTutorialLeaveForTheirScenes) {
  struct Case {
    MenuButton SettingsMenuController::*button;
    const char* scene;
  };
  for (const Case& c : {Case{&SettingsMenuController::helpButton, "HelpScene"},
                        Case{&SettingsMenuController::tutorialButton, "GameScene"}}) {
    SCOPED_TRACE(c.scene);
    // A new game for each case, since the button tapped leaves the main menu for good.
    MenuFlow flow;
    auto* settings = flow.OpenSettled<SettingsMenuController>(flow.menu()->settingsButton);
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(Tap(settings->*c.button));
    // After 30 frames the old scene must still be there. A change without the overlay would
    // already show the new one.
    flow.engine->RunFrames(30);
    EXPECT_EQ(flow.loader().GetCurrentScene(), "MainScene") << "the overlay comes first";
    ASSERT_TRUE(flow.RunToScene(c.scene));
    if (std::string(c.scene) == "GameScene") {
      EXPECT_EQ(flow.engine->prefs.GetString("gameMode"), "tutorial");
    }
  }
}

TEST(MenuSlide, OtherButtonsAreInertWhileAMenuIsOpenAndWakeAfter) {
  MenuFlow flow;
  MainController* main = flow.menu();
  ASSERT_TRUE(Tap(main->settingsButton));
  // A second menu while the first still slides is refused.
  main->Settings();
  // Called directly and not through a tap, so the refusal has to come from the menu code itself
  // and not from the disabled buttons.
  main->OpenLoginMenu();
  EXPECT_EQ(MenuController::Open().size(), 1u);
  flow.Settle();
  // A tap that reaches no live button returns false. The empty game mode below also shows that no
  // button acted on it.
  for (const MenuButton* b : {&main->normalButton, &main->expertButton, &main->settingsButton,
                              &main->androidLogin, &main->trophyButton})
    EXPECT_FALSE(Tap(*b)) << b->node->name << " answers under the menu";
  EXPECT_EQ(flow.engine->prefs.GetString("gameMode"), "") << "no mode was chosen";

  // The language menu takes over from settings: its buttons live, the rest stays inert.
  auto* settings = FindOpenMenu<SettingsMenuController>();
  ASSERT_TRUE(Tap(settings->languageButton));
  flow.Settle();
  auto* language = FindOpenMenu<LanguageMenuController>();
  ASSERT_NE(language, nullptr);
  EXPECT_EQ(FindOpenMenu<SettingsMenuController>(), nullptr);
  EXPECT_FALSE(Tap(main->normalButton));
  EXPECT_TRUE(language->closeButton.collider->enabled);

  // Fast repeated taps on Close, then on a main button: none of them leaves a button dead.
  ASSERT_TRUE(Tap(language->closeButton));
  // Two more calls while the menu is already sliding out. Closing again must neither start a
  // second slide nor upset which buttons are woken at the end.
  language->Close();
  language->Close();
  flow.engine->RunFrames(5);
  main->Settings();  // refused: the language menu still slides out
  flow.Settle();
  EXPECT_TRUE(MenuController::Open().empty());
  // The colliders are checked directly, because tapping a button here would open a menu or leave
  // the scene.
  for (const MenuButton* b : {&main->normalButton, &main->settingsButton, &main->androidLogin})
    EXPECT_TRUE(b->collider->enabled) << b->node->name;
}

TEST(LanguageMenu, SliderPositionsRoundHalvesToEven) {
  struct Case {
    float fraction;
    int step;
  };
  // A fraction is multiplied by 6 and rounded, and a half goes to the even step: 0.25 gives 1.5
  // and so 2, while 0.75 gives 4.5 and so 4. Fractions outside the track stop at 0 or 6, and a
  // value that is not a number gives 0.
  const Case cases[] = {{0.0f, 0}, {0.5f, 3}, {1.0f, 6},  {0.25f, 2}, {0.75f, 4},        {0.1f, 1},
                        {0.3f, 2}, {0.9f, 5}, {-0.5f, 0}, {3.0f, 6},  {std::nanf(""), 0}};
  for (const Case& c : cases)
    EXPECT_EQ(LanguageMenuController::StepAt(c.fraction), c.step) << c.fraction;
  EXPECT_STREQ(LanguageMenuController::Name(static_cast<LanguageMenuController::Languages>(
                   LanguageMenuController::StepAt(0.5f))),
               "Portuguese");
}

TEST(LanguageMenu, ConfirmReloadsTheMainMenuInTheChosenLanguage) {
  MenuFlow flow;
  EXPECT_EQ(flow.menu()->expertButton.text->text, "Expert");
  auto* settings = flow.OpenSettled<SettingsMenuController>(flow.menu()->settingsButton);
  ASSERT_NE(settings, nullptr);
  auto* language = flow.OpenSettled<LanguageMenuController>(settings->languageButton);
  ASSERT_NE(language, nullptr);
  EXPECT_EQ(language->currentStep, 0);
  EXPECT_EQ(language->languageText->text, "English");
  // One sixth of the track is one step, so this drag goes from English to the next language.
  ASSERT_TRUE(Drag(SliderPoint(language->slider, 0.0f), SliderPoint(language->slider, 1.0f / 6)));
  EXPECT_EQ(language->currentStep, 1);
  EXPECT_EQ(language->languageText->text, "Deutsch");
  ASSERT_TRUE(Tap(language->confirmButton));
  // The stored name is the English one, while the slider's label shows the language's own name,
  // "Deutsch".
  EXPECT_EQ(flow.engine->prefs.GetString("language"), "German");
  EXPECT_EQ(Localization::Instance().CurrentLanguage(), "German");
  // The current scene is already called MainScene, so RunToScene could be satisfied at once. Two
  // frames let the reload begin before it is waited for.
  flow.engine->RunFrames(2);
  ASSERT_TRUE(flow.RunToScene("MainScene"));
  ASSERT_GE(flow.loader().LoadCount(), 3) << "the menu was loaded again";
  EXPECT_EQ(flow.menu()->expertButton.text->text, "Experte");
  EXPECT_EQ(flow.menu()->dailyButton.text->text, "Täglich");
}

// MenuFlow sets up no online service. The menu has to say so from the start, and a tap on the
// sign-in button must change neither the text nor anything else that keeps the menu from closing.
TEST(LoginMenu, SaysSignInIsNotAvailableUntilAServiceIsThere) {
  MenuFlow flow;
  auto* login = flow.OpenSettled<LoginMenuController>(flow.menu()->androidLogin);
  ASSERT_NE(login, nullptr);
  EXPECT_EQ(login->loginButton.text->text, "Sign In");
  const std::string unavailable = Localization::Instance().Get("loginmenu.unavailable");
  EXPECT_EQ(login->descText->text, unavailable);
  ASSERT_TRUE(Tap(login->loginButton));
  EXPECT_EQ(login->descText->text, unavailable);
  ASSERT_TRUE(Tap(login->closeButton));
  flow.Settle();
  EXPECT_TRUE(flow.menu()->androidLogin.collider->enabled);
}

TEST(QuitMenu, QuitWritesTheRecordAndAsksTheDeviceToClose) {
  MenuFlow flow;
  MainController* main = flow.menu();
  // Opened directly through Display, the way the test can show it without a button on the main
  // menu.
  auto* quit = QuitMenuController::Display(main->mainAnchor);
  ASSERT_NE(quit, nullptr);
  flow.Settle();
  EXPECT_EQ(quit->descText->text, Localization::Instance().Get("quit.desc"));
  ASSERT_TRUE(Tap(quit->closeButton));
  flow.Settle();
  EXPECT_FALSE(flow.engine->platform.quitRequested);
  quit = QuitMenuController::Display(main->mainAnchor);
  flow.Settle();
  PersistentDataManager& record = PersistentDataManager::Instance();
  // Empties the record, so that any text found after the tap was written by the quit button.
  record.ResetProgress();
  ASSERT_EQ(record.GetSaveFileJson(), "");
  ASSERT_TRUE(Tap(quit->quitButton));
  EXPECT_TRUE(flow.engine->platform.quitRequested);
  EXPECT_NE(record.GetSaveFileJson(), "") << "the record is on disk before the game closes";
}

TEST(HelpScreen, ExplainsThePreviewThenListsTheElevenEnemiesInOrderAndScrolls) {
  MenuFlow flow;
  auto* settings = flow.OpenSettled<SettingsMenuController>(flow.menu()->settingsButton);
  ASSERT_TRUE(Tap(settings->helpButton));
  ASSERT_TRUE(flow.RunToScene("HelpScene"));
  auto* help = flow.loader().CurrentSceneRoot()->GetComponent<HelpController>();
  ASSERT_NE(help, nullptr);
  // The preview comes first, in its own words and with the hero's picture.
  Node* preview = help->content->Find("row_preview");
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->Find("name")->GetComponent<TextLabel>()->text,
            Localization::Instance().Get("help.preview"));
  EXPECT_EQ(preview->Find("desc")->GetComponent<TextLabel>()->text,
            Localization::Instance().Get("help.preview.desc"));
  // Compares with the key itself, so a lookup that merely hands the key back does not pass as a
  // text.
  EXPECT_NE(preview->Find("desc")->GetComponent<TextLabel>()->text, "help.preview.desc");
  EXPECT_EQ(preview->Find("unit")->GetComponent<AnimationClip>()->clipName, "player");
  const char* order[] = {"wardog",  "centaur", "minotaur",   "gator",  "satyr", "medusa",
                         "cyclops", "waller",  "obstructor", "leaper", "mimic"};
  // Starts at the preview's row, so the first enemy has to stand below the preview and each
  // further one below its predecessor.
  float lastY = preview->localPosition.y;
  for (const char* name : order) {
    SCOPED_TRACE(name);
    Node* row = help->content->Find(std::string("row_") + name);
    ASSERT_NE(row, nullptr);
    EXPECT_LT(row->localPosition.y, lastY) << "each below the one before";
    lastY = row->localPosition.y;
    auto* clip = row->Find("unit")->GetComponent<AnimationClip>();
    EXPECT_EQ(clip->clipName, HelpController::ClipFor(name));
    EXPECT_EQ(clip->sortingOrder, 10);
    EXPECT_EQ(row->Find("name")->GetComponent<TextLabel>()->text,
              Localization::Instance().Get(std::string("help.") + name));
    EXPECT_EQ(row->Find("desc")->GetComponent<TextLabel>()->text,
              Localization::Instance().Get(std::string("help.") + name + ".desc"));
  }
  // The list has to be longer than its window, or the scroll checks below would have no room to
  // move.
  ASSERT_GT(help->maxScroll, 0.0f);
  Node* area = flow.loader().CurrentSceneRoot()->Find("scrollArea");
  const Vec3 a = area->WorldPosition();
  // The finger goes from 100 below the centre to 200 above it, 300 in all, and the list follows by
  // the same amount.
  ASSERT_TRUE(Drag(Vec2{a.x, a.y - 100}, Vec2{a.x, a.y + 200}));
  EXPECT_FLOAT_EQ(help->scroll, 300.0f) << "a drag up moves the list with the finger";
  // One step of the wheel is worth 165, so the scroll goes from 300 back to 135.
  area->GetComponent<TapCollider>()->onWheel(1.0f);
  EXPECT_FLOAT_EQ(help->scroll, 300.0f - 165.0f) << "the wheel away scrolls back";
  // Far too large a step in either direction stops at the ends of the list, maxScroll and 0.
  help->Scroll(1e6f);
  EXPECT_FLOAT_EQ(help->scroll, help->maxScroll);
  help->Scroll(-1e6f);
  EXPECT_FLOAT_EQ(help->scroll, 0.0f);
  ASSERT_TRUE(Tap(help->closeButton));
  ASSERT_TRUE(flow.RunToScene("MainScene"));
}

TEST(MainMenu, IntroPlaysOncePerStart) {
  MenuFlow flow;
  // The fallback is true, so false here means that the first visit stored it.
  EXPECT_FALSE(flow.engine->prefs.GetBool("showIntro", true)) << "the first visit played it";
  MainController* main = flow.menu();
  const float settled = main->buttons->localPosition.y;
  EXPECT_FLOAT_EQ(settled, 0.0f);
  // A second visit in the same start plays nothing.
  flow.loader().LoadScene("MainScene", 350);
  ASSERT_TRUE(flow.RunToScene("MainScene"));
  // After a single frame the buttons already stand at their resting place. The constructor's 240
  // frames would hide an intro that played again.
  flow.engine->RunFrames(1);
  EXPECT_FLOAT_EQ(flow.menu()->buttons->localPosition.y, 0.0f);
}

}  // namespace
}  // namespace sh
