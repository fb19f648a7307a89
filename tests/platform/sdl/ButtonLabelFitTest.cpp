// Every button's label stays inside its button in every language, measured with the fonts the
// window draws that language with, at the window's default size.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "board/GameController.h"
#include "platform/assets/AssetPaths.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/sdl/Camera.h"
#include "platform/sdl/OffscreenTarget.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlSession.h"
#include "platform/sdl/TextRenderer.h"
#include "platform/text/Localization.h"
#include "player/UIController.h"
#include "world/HeadlessGame.h"

namespace sh {
namespace {

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Closing punctuation of the scripts without spaces, which never starts a line.
bool StartsWithCloser(const std::string& line) {
  for (const char* closer : {"。", "、", "！", "？", "）", "」"})
    if (line.rfind(closer, 0) == 0) return true;
  return false;
}

// Every "button." key of the English table: the labels of the menus' buttons.
std::vector<std::string> ButtonKeys() {
  std::ifstream in(AssetsDir() / "lang" / "English.json");
  nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
  std::vector<std::string> keys;
  for (auto it = table.begin(); table.is_object() && it != table.end(); ++it)
    if (it.key().rfind("button.", 0) == 0) keys.push_back(it.key());
  return keys;
}

class ButtonLabelFit : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session.Ok()) << session.Error();
    ASSERT_TRUE(target.Ok()) << target.Error();
    camera.Fit(720, 1280);
    UIController::localize = [](std::string_view key) { return Localization::Instance().Get(key); };
  }
  void TearDown() override {
    UIController::localize = nullptr;
    Localization::Instance().SetLanguage("English");
  }

  // The label as the renderer fits it, checked against its box and, where the language puts
  // spaces between words, for lines broken inside a word; returns the failure or "".
  std::string Check(TextRenderer& text, const TextLabel& label, bool spaced) {
    auto px = [this](float units) { return static_cast<int>(units * camera.Scale() + 0.99f); };
    TextRenderer::Fitted fit = text.Fit(label.text, px(label.fontSize), px(label.minFontSize),
                                        px(label.fitBox.x), px(label.fitBox.y));
    std::vector<std::string> words;
    for (const std::string& line : text.WrapLines(label.text, fit.pixelSize, fit.wrapPixels)) {
      if (StartsWithCloser(line)) return "'" + label.text + "' starts a line with '" + line + "'";
      for (std::string& word : Words(line)) words.push_back(std::move(word));
    }
    if (spaced && words != Words(label.text)) return "'" + label.text + "' is broken inside a word";
    if (fit.size.x > static_cast<float>(px(label.fitBox.x)) ||
        fit.size.y > static_cast<float>(px(label.fitBox.y)))
      return "'" + label.text + "' needs " + std::to_string(static_cast<int>(fit.size.x)) + "x" +
             std::to_string(static_cast<int>(fit.size.y)) + " px, its box is " +
             std::to_string(px(label.fitBox.x)) + "x" + std::to_string(px(label.fitBox.y));
    return "";
  }

  SdlSession session{false};
  OffscreenTarget target{720, 1280};
  Camera camera;
};

TEST_F(ButtonLabelFit, ActionBarAndMenuButtonLabelsFitInEveryLanguage) {
  const std::vector<std::string> keys = ButtonKeys();
  ASSERT_GT(keys.size(), 30u);
  // The smallest text button of the menus (the trophy screen's tabs), as MenuLayers boxes it.
  TextLabel menu;
  menu.fontSize = 44.0f;
  menu.fitBox = Vec2{320.0f - 40.0f, 130.0f - 20.0f};
  menu.minFontSize = 24.0f;
  for (std::string_view language : Localization::Languages()) {
    SCOPED_TRACE(std::string(language));
    const bool spaced = language != "ChineseSimplified" && language != "Japanese";
    Localization::Instance().SetLanguage(language);
    TextRenderer text(target.Renderer(), DefaultFontChain(std::string(language)));
    ASSERT_TRUE(text.HasFont());
    for (const std::string& key : keys) {
      menu.text = Localization::Instance().Get(key);
      EXPECT_EQ(Check(text, menu, spaced), "") << key;
    }
    // The action bar as the board builds it: every label of every button, with its own box.
    HeadlessGame game;
    std::string error;
    ASSERT_TRUE(game.StartNew({.mode = "normal", .engineSeed = 7}, error)) << error;
    UIController& ui = *game.scene().ui;
    ui.shieldLost = true;
    game.gc().canLeapStun = true;  // the leap's longest label
    ui.UpdateButtonUI();
    int checked = 0;
    for (Node* button :
         {ui.shieldButton, ui.dashButton, ui.hookButton, ui.throwButton, ui.leapButton}) {
      std::vector<TextLabel*> labels;
      button->GetComponentsInChildren(labels);
      for (TextLabel* label : labels) {
        ASSERT_GT(label->fitBox.x, 0.0f) << button->name << " has a label without a box";
        EXPECT_EQ(Check(text, *label, spaced), "") << button->name;
        ++checked;
      }
    }
    EXPECT_EQ(checked, 6) << "five labels and the dash button's note";
  }
}

TEST_F(ButtonLabelFit, JapaneseClosingPunctuationStaysWithTheCharacterBeforeIt) {
  TextRenderer text(target.Renderer(), DefaultFontChain("Japanese"));
  ASSERT_TRUE(text.HasFont());
  const std::string desc =
      "デイリーランキングに表示する名前を決めてください。半角英数字のみ使えます。";
  // Every width from a few characters to the whole text: each break falls somewhere else.
  int wrapped = 0;
  for (int width = 120; width <= 900; width += 6) {
    const std::vector<std::string> lines = text.WrapLines(desc, 30, width);
    wrapped += lines.size() > 1;
    for (const std::string& line : lines) EXPECT_FALSE(StartsWithCloser(line)) << width;
  }
  EXPECT_GT(wrapped, 50);
}

}  // namespace
}  // namespace sh
