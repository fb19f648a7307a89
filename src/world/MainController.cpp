/*
 * Lays out the main menu on its own node, then turns button taps into a scene change or a panel.
 * Start builds the nodes, plays or skips the intro, sets the music, starts fading the covering
 * overlay away and enables the buttons last. The three mode buttons meet in ChooseMode, which
 * stores the mode and then either asks about a saved run or starts CoChangeScene, while Trophy
 * goes to that coroutine directly. Both set sceneToLoad first, since CoChangeScene reads it to
 * pick the way out and to tell LoadManager what to load. Daily hands over to DailyController,
 * which holds a callback for switching these buttons.
 */
#include "world/MainController.h"

#include "platform/engine/Log.h"
#include "services/CrossPromoUIController.h"
#include "services/LoginMenuController.h"
#include "services/SettingsMenuController.h"
#include "world/ContinueMenuController.h"
#include "world/DailyController.h"
#include "world/DailyPractice.h"
#include "world/LoadManager.h"
#include "world/PanelSlide.h"
#include "world/PersistentDataManager.h"
#include "world/RunsScreenEntry.h"

namespace sh {

namespace {
constexpr int kOverlayLayer = 99;
constexpr float kColumnX = 640.0f;
constexpr float kIntroSeconds = 3.0f;

Color Alpha(Color c, float a) {
  c.a = a;
  return c;
}
}  // namespace

void MainController::Build() {
  Node* root = node();
  mainAnchor = root->CreateChild("mainAnchor");
  dailyController = root->CreateChild("DailyController")->AddComponent<DailyController>();
  dailyController->mainAnchor = mainAnchor;
  dailyController->setMainButtons = [this](bool enabled) { SetButtonsEnabled(enabled); };
  // Pop-up menus that open other menus put them here.
  mainAnchor->AddTag("UIAnchor");
  const float centreY = PanelShownY();
  layers_.Panel(root, "bg", "panelDark", Vec3{kColumnX, centreY, 0}, Vec2{1408, 2140}, 0);
  logo = root->CreateChild("logo");
  TextLabel* title = layers_.Text(logo, "title", Vec3{kColumnX, -150, 0}, 110, 2);
  title->text = "Shield & Hook";
  hero = layers_.Sprite(root, "hero", "player", Vec3{kColumnX, -400, 0}, Vec2{220, 220}, 2)->node();
  monstersBack = root->CreateChild("monstersBack");
  monstersFront = root->CreateChild("monstersFront");
  const char* back[] = {"enemyArcher", "enemyRam", "enemyHook", "enemyLeaper"};
  const char* front[] = {"enemyMelee", "enemyBomb", "enemyBlocker"};
  // Both rows are centred on the column at x 640: the four at the back stand at 160, 480, 800 and
  // 1120, the three in front at 310, 640 and 970.
  for (int i = 0; i < 4; ++i)
    layers_.Sprite(monstersBack, back[i], back[i], Vec3{kColumnX - 480 + 320 * i, -1600, 0},
                   Vec2{170, 170}, 1);
  for (int i = 0; i < 3; ++i)
    layers_.Sprite(monstersFront, front[i], front[i], Vec3{kColumnX - 330 + 330 * i, -1680, 0},
                   Vec2{200, 200}, 2);
  buttons = root->CreateChild("buttons");

  // The buttons hang under one node, so the intro can move them all by moving that node.
  auto modeButton = [this, root = buttons](const char* name, const char* key, float y,
                                           auto handler) {
    MenuButton b = layers_.Button(root, name, "buttonGameUp", Vec3{kColumnX, y, 0}, Vec2{640, 150},
                                  3, handler);
    b.text->text = MenuText(key);
    return b;
  };
  normalButton = modeButton("normalButton", "button.normal", -640, [this] { Normal(); });
  expertButton = modeButton("expertButton", "button.expert", -820, [this] { Expert(); });
  odyseeButton = modeButton("odyseeButton", "button.odysee", -1000, [this] { Odysee(); });
  dailyButton = modeButton("dailyButton", "button.daily", -1180, [this] { Daily(); });

  // Each x in the icon row is read from the button made before it, so the creation order below
  // matters. Starting at 640 - 320, the row runs 320, 480, 640, 800, 960, centred on the column.
  auto iconButton = [this, root = buttons](const char* name, const char* icon, float x,
                                           auto handler) {
    MenuButton b =
        layers_.Button(root, name, "buttonRound", Vec3{x, -1440, 0}, Vec2{130, 130}, 3, handler);
    layers_.Sprite(b.node, std::string(name) + "Icon", icon, Vec3{0, 0, 0}, Vec2{72, 72}, 5);
    return b;
  };
  androidLogin =
      iconButton("androidLogin", "iconHero", kColumnX - 320, [this] { OpenLoginMenu(); });
  // The trophy button stands 160 units to the right of the login button.
  trophyButton = iconButton("trophyButton", "iconTrophy", androidLogin.node->localPosition.x + 160,
                            [this] { Trophy(); });
  settingsButton = iconButton("settingsButton", "iconSettings",
                              trophyButton.node->localPosition.x + 160, [this] { Settings(); });
  promoButton = iconButton("promoButton", "iconGames", settingsButton.node->localPosition.x + 160,
                           [this] { CrossPromo(); });
  // CrossPromo() looks this component up on the button and relies on finding it.
  promoButton.node->AddComponent<CrossPromoButtonController>();
  runsButton = iconButton("runsButton", "iconChain", promoButton.node->localPosition.x + 160,
                          [this] { Runs(); });

  overlay = layers_.Sprite(root, "overlay", "overlay", Vec3{kColumnX, centreY, 0}, Vec2{3000, 4400},
                           kOverlayLayer);
  overlay->drawMode = SpriteRenderer::DrawMode::Stretched;
  // Starts opaque and hides the menu until Start fades it out.
  overlay->color = Color::Bytes(16, 10, 8, 255);
}

void MainController::Start() {
  // Back on the menu, a practised day is over: the next daily is today's again.
  EndDailyPractice();
  Build();
  node()->name = "MainController";
  PlayIntro();
  AudioController& audio = Engine::Instance().audio();
  // Asked first so that menu music already playing runs on without a new fade in.
  if (!audio.IsPlaying("menuMusic")) audio.FadeIn("menuMusic", 1.0f);
  audio.Stop("desertAmbient");
  audio.Stop("gameMusic");
  audio.Stop("resultMusic");
  Engine::Instance().tweens.Fade(overlay, Alpha(overlay->color, 0.0f), 0.5f, Ease::OutSine);
  layers_.EnableButtons(true);
}

void MainController::ChooseMode(const std::string& mode) {
  // The buttons go off first so that a second tap can't choose another mode; cancelling the
  // question turns them on again.
  SetButtonsEnabled(false);
  Preferences& prefs = Engine::Instance().prefs;
  // Stored and saved before either path is taken, so the mode is on record by the time the board
  // loads.
  prefs.SetString("gameMode", mode);
  prefs.Save();
  sceneToLoad = "GameScene";
  if (PersistentDataManager::Instance().GetSaveGame(mode))
    DisplayLoadMenu(mode);
  else
    StartCoroutine(CoChangeScene());
}

void MainController::Normal() { ChooseMode("normal"); }
void MainController::Expert() { ChooseMode("expert"); }
void MainController::Odysee() { ChooseMode("odysee"); }

void MainController::Daily() {
  SetButtonsEnabled(false);
  dailyController->Load();
}

void MainController::CrossPromo() {
  auto* toggle = promoButton.node->GetComponent<CrossPromoButtonController>();
  toggle->parent = mainAnchor;
  toggle->Toggle(true);
}

void MainController::Trophy() {
  sceneToLoad = "TrophyScene";
  StartCoroutine(CoChangeScene());
}

void MainController::Runs() { OpenRunsScreen(mainAnchor); }

void MainController::Settings() { SettingsMenuController::Display(mainAnchor, this); }

void MainController::OpenLoginMenu() { LoginMenuController::Display(mainAnchor); }

void MainController::PlayIntro() {
  Preferences& prefs = Engine::Instance().prefs;
  // A missing key counts as false, and then the menu is announced at once. The flag is cleared
  // before the moves start, so the next visit to the menu stands still unless it is set again.
  if (!prefs.GetBool("showIntro", false)) {
    AnnounceInPlace();
    return;
  }
  prefs.SetBool("showIntro", false);
  StartCoroutine(CoAnnounceIntroEnd());
  // Everything starts out of place and eases home together: once per start of the game.
  Tweener& tweens = Engine::Instance().tweens;
  const std::pair<Node*, float> moves[] = {{logo, 50.0f},
                                           {hero, 150.0f},
                                           {monstersBack, -100.0f},
                                           {monstersFront, -150.0f},
                                           {buttons, -150.0f}};
  for (const auto& [layer, offset] : moves) {
    // The resting place must be copied before the offset is added, because it is the tween's
    // target. The hero, for example, rests at y -400, starts at -250 and sinks back within 3
    // seconds; layers with a negative offset start below their place and rise.
    const Vec3 home = layer->localPosition;
    layer->localPosition.y += offset;
    tweens.MoveLocal(layer, home, kIntroSeconds, Ease::InOutSine);
  }
}

// Scripts that drive the window click once the buttons stand still.
Routine MainController::CoAnnounceIntroEnd() {
  co_await Wait(kIntroSeconds);
  AnnounceInPlace();
}

void MainController::AnnounceInPlace() const {
  Log::Info("Main menu in place: {0} | {1} | {2} | {3}", normalButton.text->text,
            expertButton.text->text, odyseeButton.text->text, dailyButton.text->text);
}

ContinueMenuController* MainController::DisplayLoadMenu(const std::string& gameMode) {
  Node* panel = mainAnchor->CreateChild("ContinueMenu");
  panel->localPosition = Vec3{0, 1500, 0};
  auto* question = panel->AddComponent<ContinueMenuController>();
  // Set before Display, so the callback is in place whenever the question is answered. It undoes
  // the switch-off made in ChooseMode.
  question->onCancelled = [this] { SetButtonsEnabled(true); };
  question->Display(gameMode);
  return question;
}

Routine MainController::CoChangeScene() {
  SetButtonsEnabled(false);
  if (sceneToLoad == "GameScene") {
    // No outro is drawn: the menu waits two seconds, its buttons off, then loads the board.
    co_await Wait(2.0);
  } else {
    // The fade takes 0.3 of the 1.0 seconds waited, so the menu stays covered for about 0.7
    // seconds before the load is requested.
    Engine::Instance().tweens.Fade(overlay, Alpha(overlay->color, 1.0f), 0.3f, Ease::OutSine);
    co_await Wait(1.0);
  }
  LoadManager::Instance().LoadScene(sceneToLoad, 350);
}

// Start is called by hand, once per controller: Build has no guard, and a second call would lay
// out another menu under the same node.
Node* BuildMainScene(Engine& engine) {
  Node* root = engine.sceneRoot->CreateChild("MainScene");
  root->AddComponent<MainController>()->Start();
  return root;
}

}  // namespace sh
