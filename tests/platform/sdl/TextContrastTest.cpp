// Text on a panel or button reads: at least 4.5:1 between the label's colour and the panel's,
// the panel's colour measured from its art as the window rasterises it.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "board/GameController.h"
#include "platform/assets/AssetPaths.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/sdl/SdlSession.h"
#include "player/UIController.h"
#include "services/AchievementsPanelController.h"
#include "services/MenuController.h"
#include "services/PauseMenuController.h"
#include "services/SettingsMenuController.h"
#include "support/MenuTaps.h"
#include "world/GameFlow.h"
#include "world/HeadlessGame.h"
#include "world/LoadManager.h"
#include "world/MainController.h"

namespace sh {
namespace {

// Takes channels from 0 to 1. Each is undone from its gamma curve first, with a straight segment
// for very dark values, and then weighted. The weights add up to 1, so black gives 0 and white
// gives 1.
double Luminance(double r, double g, double b) {
  auto linear = [](double c) {
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

double Contrast(const Color& a, const Color& b) {
  double la = Luminance(a.r, a.g, a.b);
  double lb = Luminance(b.r, b.g, b.b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The mean colour of the middle of a sprite's art, where a label sits.
class PanelColours {
 public:
  // The cache holds the untinted art by sprite name and the tint is multiplied in afterwards, so
  // panels sharing a sprite in different colours share one measurement. A failed measurement is
  // cached as nullopt too and is not tried again.
  std::optional<Color> Of(const SpriteRenderer& panel) {
    auto known = cache_.find(panel.spriteName);
    if (known == cache_.end()) known = cache_.emplace(panel.spriteName, Measure(panel)).first;
    if (!known->second) return std::nullopt;
    const Color& c = *known->second;
    return Color{c.r * panel.color.r, c.g * panel.color.g, c.b * panel.color.b, 1.0f};
  }

 private:
  // Averages the rows from 30 to 70 % and the columns from 20 to 80 %, which leaves the borders
  // out: in a 100 x 100 picture, rows 30 to 69 and columns 20 to 79. Gives nullopt when the art
  // cannot be loaded or converted, or has no opaque pixel there.
  static std::optional<Color> Measure(const SpriteRenderer& panel) {
    std::filesystem::path file = AssetsDir() / "sprites" / (panel.spriteName + ".svg");
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) return std::nullopt;
    // RGBA32 puts the bytes in the order red, green, blue, alpha on any machine, which the p[0] to
    // p[3] reads below rely on.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) return std::nullopt;
    double r = 0, g = 0, b = 0;
    long n = 0;
    for (int y = s->h * 3 / 10; y < s->h * 7 / 10; ++y)
      for (int x = s->w / 5; x < s->w * 4 / 5; ++x) {
        // Rows are stepped by pitch, since a surface may pad them beyond 4 bytes a pixel.
        const Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
        // Mostly see-through pixels would pull the mean towards a colour that hardly shows.
        if (p[3] < 200) continue;
        r += p[0];
        g += p[1];
        b += p[2];
        ++n;
      }
    SDL_FreeSurface(s);
    // Also keeps the means below from dividing by zero.
    if (n == 0) return std::nullopt;
    return Color{static_cast<float>(r / n / 255), static_cast<float>(g / n / 255),
                 static_cast<float>(b / n / 255), 1.0f};
  }
  std::map<std::string, std::optional<Color>> cache_;
};

// The panel or button drawn under the label: on the label's ancestors, or beside it in one.
const SpriteRenderer* PanelUnder(const TextLabel& label) {
  // Climbs from the parent, so the nearest ancestor with a match wins; at each step its own sprite
  // is tried before those of its direct children.
  for (const Node* at = label.node()->Parent(); at; at = at->Parent()) {
    auto isPanel = [&](const SpriteRenderer* s) {
      return s && s->enabled && s->color.a > 0.9f &&
             s->drawMode == SpriteRenderer::DrawMode::Sliced &&
             s->sortingOrder < label.sortingOrder;
    };
    if (auto* own = at->GetComponent<SpriteRenderer>(); isPanel(own)) return own;
    for (const auto& child : at->Children())
      if (auto* beside = child->GetComponent<SpriteRenderer>(); isPanel(beside)) return beside;
  }
  return nullptr;
}

// Every shown label on a panel under `root` that reads worse than 4.5:1.
std::vector<std::string> PoorLabels(Node& root, PanelColours& panels, int& checked) {
  // Adds to `checked` just the labels that were really compared, so the caller can tell a clean
  // result from one where no panel was found.
  std::vector<TextLabel*> labels;
  root.GetComponentsInChildren(labels);
  std::vector<std::string> poor;
  for (const TextLabel* label : labels) {
    if (!label->enabled || label->text.empty() || label->color.a < 0.9f ||
        !label->node()->ActiveInHierarchy())
      continue;  // hidden, or faded on purpose (an action that cannot be chosen)
    const SpriteRenderer* panel = PanelUnder(*label);
    if (!panel) continue;
    std::optional<Color> behind = panels.Of(*panel);
    if (!behind) continue;
    ++checked;
    double ratio = Contrast(label->color, *behind);
    // Exactly 4.5 passes. The message cuts the ratio rather than rounding it, so 4.499 reads as
    // 4.49 and not as a passing 4.50.
    if (ratio < 4.5)
      poor.push_back("'" + label->text + "' on " + panel->spriteName + ": " +
                     std::to_string(ratio).substr(0, 4) + ":1");
  }
  return poor;
}

TEST(TextContrast, LabelsOnPanelsAndButtonsReadAtFourAndAHalfToOne) {
  SdlSession sdl{false};
  ASSERT_TRUE(sdl.Ok()) << sdl.Error();
  PanelColours panels;
  // Runs on through all the screens below, for the check at the end.
  int checked = 0;
  {
    Engine engine;
    engine.prefs.SetBool("tutorialDone", true);
    StartGameFlow(engine);
    auto onMenu = [] { return LoadManager::Instance().GetCurrentScene() == "MainScene"; };
    ASSERT_TRUE(engine.RunUntil(onMenu, 600));
    // A label still below 0.9 alpha would be skipped, not reported, so the frames run before the
    // labels are read.
    engine.RunFrames(240);
    EXPECT_EQ(PoorLabels(*engine.sceneRoot, panels, checked), std::vector<std::string>{})
        << "main menu";
    auto* main = LoadManager::Instance().CurrentSceneRoot()->GetComponent<MainController>();
    ASSERT_TRUE(test::Tap(main->settingsButton));
    engine.RunFrames(60);
    ASSERT_NE(FindOpenMenu<SettingsMenuController>(), nullptr);
    EXPECT_EQ(PoorLabels(*engine.sceneRoot, panels, checked), std::vector<std::string>{})
        << "settings";
    // Locked rows and earned ones side by side.
    AchievementsPanelController::Open(engine, {"killChain"});
    engine.RunFrames(60);
    ASSERT_NE(AchievementsPanelController::Current(), nullptr);
    EXPECT_EQ(PoorLabels(*engine.sceneRoot, panels, checked), std::vector<std::string>{})
        << "achievements";
  }
  HeadlessGame game;
  std::string error;
  ASSERT_TRUE(game.StartNew({.mode = "normal", .engineSeed = 7}, error)) << error;
  GameController& gc = game.gc();
  EXPECT_EQ(PoorLabels(*game.engine().sceneRoot, panels, checked), std::vector<std::string>{})
      << "action bar";
  gc.uiController->Pause();
  game.engine().RunFrames(90);
  ASSERT_NE(PauseMenuController::Shown(gc), nullptr);
  EXPECT_EQ(PoorLabels(*game.engine().sceneRoot, panels, checked), std::vector<std::string>{})
      << "pause menu";
  // Without this, the empty lists expected above would also come from a walk that matched no label
  // to a panel.
  EXPECT_GT(checked, 15) << "labels were found on their panels";
}

}  // namespace
}  // namespace sh
