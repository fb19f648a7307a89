// The menus drawn without a display, written under build/screenshots/, and the colour-blind
// danger marks checked in the picture.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "board/GameController.h"
#include "board/Tile.h"
#include "platform/assets/AssetPaths.h"
#include "platform/sdl/ClipSet.h"
#include "platform/sdl/OffscreenTarget.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlSession.h"
#include "platform/text/Localization.h"
#include "player/Hint.h"
#include "player/UIController.h"
#include "services/AchievementsPanelController.h"
#include "services/HelpController.h"
#include "services/LanguageMenuController.h"
#include "services/PauseMenuController.h"
#include "services/SettingsMenuController.h"
#include "services/TrophyController.h"
#include "support/MenuTaps.h"
#include "support/ShotPath.h"
#include "support/SlicedArt.h"
#include "world/GameFlow.h"
#include "world/HeadlessGame.h"
#include "world/LoadManager.h"
#include "world/MainController.h"

namespace sh {
namespace {

// The size of the picture and the source of the screen ratio given to the UI, 1280 / 720 or about
// 1.78. The two must agree, or the menus would be laid out for another shape than the one drawn.
constexpr int kWidth = 720;
constexpr int kHeight = 1280;

// Relative luminance of an sRGB colour, as the contrast-ratio formula takes it.
double Luminance(Uint8 r, Uint8 g, Uint8 b) {
  // Turns an 8-bit channel into linear light. Values up to 10 (10 / 255 = 0.0392) take the
  // straight part of the curve, higher ones the power part.
  auto lin = [](Uint8 c) {
    double v = c / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  // The weights add up to 1, so black gives 0 and white gives 1.
  return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}

// Fixture for pictures of whole screens. A test either starts the real game flow with StartMenus
// or brings its own HeadlessGame; Run and Shot work on the current engine in both cases.
class MenuShots : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session.Ok()) << session.Error();
    ASSERT_TRUE(target.Ok()) << target.Error();
    UIController::localize = [](std::string_view key) { return Localization::Instance().Get(key); };
    UIController::screenRatio = [] { return static_cast<float>(kHeight) / kWidth; };
    // Localization is shared by the whole process and some tests change its language, so it is set
    // to English both before and after each test.
    Localization::Instance().SetLanguage("English");
    clips.Load(AssetsDir() / "clips");
    renderer = std::make_unique<SdlRenderer>(target.Renderer(), &clips);
  }
  void TearDown() override {
    // The engine goes first, while the hooks its scenes may call are still in place.
    engine.reset();
    UIController::localize = nullptr;
    UIController::screenRatio = nullptr;
    Localization::Instance().SetLanguage("English");
  }
  void StartMenus() {
    engine = std::make_unique<Engine>();
    // Must be set before the flow starts; without it the game opens on the lesson and not on the
    // main menu.
    engine->prefs.SetBool("tutorialDone", true);
    // Passes a language change on to the renderer, so the pictures after it are drawn for the new
    // language.
    engine->platform.languageChanged = [this](const std::string& l) { renderer->SetLanguage(l); };
    StartGameFlow(*engine);
    ASSERT_TRUE(RunToScene("MainScene"));
    Run(240);
  }
  // A scene counts as reached only when it is current and canLoad is set as well. Gives false if
  // that does not happen within the limit of 600.
  bool RunToScene(const std::string& name) {
    auto there = [&] {
      return LoadManager::Instance().GetCurrentScene() == name && LoadManager::Instance().canLoad;
    };
    return engine->RunUntil(there, 600);
  }
  // Steps Engine::Instance() and not the fixture's own engine, which is null in the tests that
  // play a HeadlessGame.
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) SdlApp::StepGame(Engine::Instance(), clips);
  }
  // Looked up again on each call, because loading a scene can replace the root that an earlier
  // pointer came from.
  MainController* Main() {
    return LoadManager::Instance().CurrentSceneRoot()->GetComponent<MainController>();
  }
  // Checks the panels' sizes in the scene before drawing it. The picture stays in the target
  // afterwards, which is what Pixel reads.
  void Shot(const std::string& name) {
    EXPECT_THAT(test::PanelsAtArtSize(*Engine::Instance().sceneRoot), testing::IsEmpty()) << name;
    renderer->Render(*Engine::Instance().sceneRoot, Engine::Instance().Time());
    std::filesystem::path file = ShotPath(name);
    ASSERT_TRUE(renderer->RenderToPng(file));
    EXPECT_GT(std::filesystem::file_size(file), 10000u);
  }
  // Reads the picture drawn last, through the camera that drew it, so a Render or Shot of the
  // wanted scene must come first.
  SDL_Color Pixel(Vec2 world) {
    Vec2 p = renderer->camera().WorldToScreen(world.x, world.y);
    SDL_Surface* s = target.Surface();
    SDL_Color c{};
    Uint32 v = static_cast<Uint32*>(
        s->pixels)[static_cast<int>(p.y) * (s->pitch / 4) + static_cast<int>(p.x)];
    SDL_GetRGB(v, s->format, &c.r, &c.g, &c.b);
    return c;
  }
  // The darkest and the median luminance inside a cell's top face.
  std::pair<double, double> CellLuminance(const Tile& t) {
    Vec3 at = GameController::TilePosition(t.x, t.y);
    std::vector<double> values;
    // Steps of 4 from -44 to 44 give 23 by 23, or 529 samples. The median is the one at index 264
    // after sorting; it stands for the floor even when a few samples hit something dark.
    for (float dy = -44; dy <= 44; dy += 4)
      for (float dx = -44; dx <= 44; dx += 4) {
        SDL_Color c = Pixel(Vec2{at.x + dx, at.y + dy});
        values.push_back(Luminance(c.r, c.g, c.b));
      }
    std::sort(values.begin(), values.end());
    return {values.front(), values[values.size() / 2]};
  }

  // The order matters on the way out: the engine is destroyed first, then the renderer, then the
  // clips and target it uses, and the session last.
  SdlSession session{false};
  OffscreenTarget target{kWidth, kHeight};
  ClipSet clips;
  std::unique_ptr<SdlRenderer> renderer;
  std::unique_ptr<Engine> engine;
};

TEST_F(MenuShots, SettingsLanguageAndHelp) {
  StartMenus();
  ASSERT_TRUE(test::Tap(Main()->settingsButton));
  Run(60);
  auto* settings = FindOpenMenu<SettingsMenuController>();
  ASSERT_NE(settings, nullptr);
  Shot("settings-menu");
  // The panel covers the middle of the main menu.
  SDL_Color middle = Pixel(Vec2{1060, -700});
  EXPECT_GT(middle.r + middle.g + middle.b, 200) << "the light panel is drawn";

  ASSERT_TRUE(test::Tap(settings->languageButton));
  Run(60);
  auto* language = FindOpenMenu<LanguageMenuController>();
  ASSERT_NE(language, nullptr);
  // Seven languages share the slider from 0 to 1, so one step is 1/6. One step on from English is
  // German, as the button text checked below confirms.
  language->slider.SetValue(1.0f / 6, true);
  Run(2);
  Shot("language-menu");
  ASSERT_TRUE(test::Tap(language->confirmButton));
  ASSERT_TRUE(RunToScene("MainScene"));
  Run(240);
  EXPECT_EQ(Main()->expertButton.text->text, "Experte");
  Shot("main-menu-german");

  ASSERT_TRUE(test::Tap(Main()->settingsButton));
  Run(60);
  ASSERT_TRUE(test::Tap(FindOpenMenu<SettingsMenuController>()->helpButton));
  ASSERT_TRUE(RunToScene("HelpScene"));
  Run(30);
  auto* help = LoadManager::Instance().CurrentSceneRoot()->GetComponent<HelpController>();
  Shot("help-preview");
  help->Scroll(200);
  Run(2);
  Shot("help-screen");
}

// The help screen's first row, what the preview shows, in every language: the words wrap below
// its title and inside its row, clear of the picture on its left.
TEST_F(MenuShots, ThePreviewsHelpRowFitsInEveryLanguage) {
  for (const char* language :
       {"English", "German", "Spanish", "Portuguese", "Russian", "Japanese", "ChineseSimplified"}) {
    SCOPED_TRACE(language);
    engine = std::make_unique<Engine>();
    Localization::Instance().SetLanguage(language);
    // This engine has no languageChanged hook, so the renderer is told directly. It has to happen
    // before the labels are measured, since the width of the words depends on the font.
    renderer->SetLanguage(language);
    Node* help = BuildHelpScene(*engine);
    Node* row = help->GetComponent<HelpController>()->content->Find("row_preview");
    ASSERT_NE(row, nullptr);
    const auto* title = row->Find("name")->GetComponent<TextLabel>();
    const auto* desc = row->Find("desc")->GetComponent<TextLabel>();
    const auto* panel = row->Find("rowBg")->GetComponent<SpriteRenderer>();
    // A text equal to its key would mean that the translation is missing, and the measurements
    // below would be of the wrong words.
    ASSERT_NE(desc->text, "help.preview.desc");
    const Vec2 t = title->PreferredSize();
    const Vec2 d = desc->PreferredSize();
    // Labels are placed by their centre and y grows upwards, so a bottom is y minus half the
    // height. A title at 40 that is 30 high ends at 25, and the description must start below that.
    const float titleBottom = title->node()->localPosition.y - t.y / 2;
    const float descTop = desc->node()->localPosition.y + d.y / 2;
    const float descBottom = desc->node()->localPosition.y - d.y / 2;
    const float descLeft = desc->node()->localPosition.x - d.x / 2;
    EXPECT_LT(descTop, titleBottom) << "the words start below the title";
    // The row's origin is the middle of its panel, so a panel 200 high ends at -100.
    EXPECT_GT(descBottom, -panel->size.y / 2) << "and end inside the row";
    EXPECT_LE(d.x, desc->wrapWidth + 1.0f);
    const float copyRight = row->Find("previewCopy")->localPosition.x + 64.0f;
    EXPECT_GT(descLeft, copyRight) << "clear of the faint copy";
    engine.reset();
  }
}

TEST_F(MenuShots, AchievementsFromTheTrophyScreen) {
  StartMenus();
  ASSERT_TRUE(test::Tap(Main()->trophyButton));
  ASSERT_TRUE(RunToScene("TrophyScene"));
  Run(60);
  auto* trophies = LoadManager::Instance().CurrentSceneRoot()->GetComponent<TrophyController>();
  ASSERT_NE(trophies, nullptr);
  ASSERT_TRUE(test::Tap(trophies->achievementButton));
  Run(60);
  ASSERT_NE(AchievementsPanelController::Current(), nullptr);
  Shot("achievements-panel");
}

TEST_F(MenuShots, PauseMenuOverTheBoard) {
  HeadlessGame game;
  engine.reset();
  std::string error;
  ASSERT_TRUE(game.StartNew({.mode = "normal", .engineSeed = 7}, error)) << error;
  // As in the window, which can think up hints: the menu offers one.
  Hint::request = [] {};
  ASSERT_TRUE(test::TapNode(game.gc().uiController->restartButton));
  Run(90);
  PauseMenuController* pause = PauseMenuController::Shown(game.gc());
  ASSERT_NE(pause, nullptr);
  EXPECT_TRUE(pause->hintButton.node->ActiveInHierarchy());
  Shot("pause-menu");
  // The hook is static; left set, it would offer a hint in the pause menus of later tests.
  Hint::request = nullptr;
}

TEST_F(MenuShots, ColourBlindMarksStandOutOnEveryDangerCell) {
  // The same board twice, tint only and with marks: each danger cell's floor against the
  // darkest point of its upper corner brackets (the lower ones may stand behind a wall).
  std::map<std::pair<int, int>, double> floor;
  // Indexed by marks: corner[0] holds the board with the tint only, corner[1] the one with marks.
  std::map<std::pair<int, int>, double> corner[2];
  for (bool marks : {false, true}) {
    SCOPED_TRACE(marks ? "marks" : "tint only");
    HeadlessGame game;
    // Set before the game starts. The seed is the same in both passes, so the two boards differ
    // only in their marks.
    game.engine().prefs.SetBool("dangerMarks", marks);
    std::string error;
    ASSERT_TRUE(game.StartNew({.mode = "normal", .engineSeed = 7}, error)) << error;
    Run(30);
    renderer->Render(*game.engine().sceneRoot, game.engine().Time());
    for (int x = 0; x < GameController::gridWidth; ++x)
      for (int y = 0; y < GameController::gridHeight; ++y) {
        Tile* t = game.gc().TileAt(x, y);
        const Color c = t->sprite->color;
        // A danger tint keeps red high and lowers green; a plain white cell, with green at 1, does
        // not count.
        const bool tinted = c.g < 0.8f && c.r > 0.9f;
        EXPECT_EQ(t->dangerMarkSprite->enabled, marks && tinted) << x << "," << y;
        // The marks are checked on every cell above, but contrast is measured only on open floor:
        // a unit or another tile type would put its own colours into the samples.
        if (!tinted || t->unit || t->type != Tile::Type::floor) continue;
        const Vec3 at = GameController::TilePosition(x, y);
        // Taken from the pass without marks, so the marks cannot darken the floor they are
        // compared with.
        if (!marks) floor[{x, y}] = CellLuminance(*t).second;
        double darkest = 1.0;
        // Twelve heights from 26 to 48 on each side, 50 units out from the centre. The darkest of
        // these 24 samples counts as the mark.
        for (float sx : {-1.0f, 1.0f})
          for (float d = 26; d <= 48; d += 2) {
            SDL_Color p = Pixel(Vec2{at.x + sx * 50, at.y + d});
            darkest = std::min(darkest, Luminance(p.r, p.g, p.b));
          }
        corner[marks][{x, y}] = darkest;
      }
    if (marks) Shot("danger-marks");
  }
  // With no cells the loop below would pass without checking anything.
  ASSERT_FALSE(floor.empty()) << "enemies threaten some cells at the first turn";
  size_t plain = 0;  // cells whose corners show only floor without the marks
  for (const auto& [cell, lum] : floor) {
    // The usual contrast ratio, lighter over darker with 0.05 added to each: a floor of 0.40
    // against a mark of 0.10 gives 0.45 / 0.15 = 3, just enough.
    auto contrast = [&](double mark) { return (lum + 0.05) / (mark + 0.05); };
    EXPECT_GE(contrast(corner[1][cell]), 3.0) << "marked " << cell.first << "," << cell.second;
    // Counts corners that were not already dark without marks. At least three quarters of the
    // cells must be so, 9 of 12 for instance, or the contrast above would prove little about the
    // marks.
    if (contrast(corner[0][cell]) < 1.5) ++plain;
  }
  // A neighbour's spikes may reach into a corner; elsewhere the contrast is the marks' own.
  EXPECT_GE(plain * 4, floor.size() * 3);
}

}  // namespace
}  // namespace sh
