#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/sdl/OffscreenTarget.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlSession.h"
#include "platform/sdl/SvgHeader.h"
#include "support/ScratchDir.h"

namespace sh {
namespace {

TEST(SvgHeader, ReadsTheSizeAnchorAndSliceBorders) {
  struct Case {
    const char* svg;
    bool ok;
    Vec2 size;
    Vec2 origin;  // where the drawing starts, seen from the anchor
    float left, top;
  };
  const Case cases[] = {
      // The art's convention: board units, anchor at the viewBox's (0, 0).
      {R"(<svg width="256" height="344" viewBox="-64 -64 128 172">)",
       true,
       {128, 172},
       {-64, -64},
       32,
       32},
      {R"(<?xml?><svg viewBox="0 0 295 220" data-slice="40 30 40 50">)",
       true,
       {295, 220},
       {0, 0},
       40,
       30},
      // No viewBox: the anchor is the middle.
      {R"(<svg xmlns="x" width="128" height="64">)", true, {128, 64}, {-64, -32}, 16, 16},
      {R"(<svg width="10px" height="20px" data-slice="3">)", true, {10, 20}, {-5, -10}, 3, 3},
      {R"(<svg stroke-width="3" viewBox="0,0,50,50">)", true, {50, 50}, {0, 0}, 12.5f, 12.5f},
      {R"(<svg width="100%" height="100%">)", false, {}, {}, 0, 0},
      {"not an svg", false, {}, {}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.svg);
    std::optional<SvgHeader> h = ParseSvgHeader(c.svg);
    ASSERT_EQ(h.has_value(), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(h->size, c.size);
    EXPECT_EQ(h->origin, c.origin);
    EXPECT_FLOAT_EQ(h->borders.left, c.left);
    EXPECT_FLOAT_EQ(h->borders.top, c.top);
  }
}

// A 128 x 128 board unit window: one pixel per unit, the view's left edge at x -64.
class SdlRendererTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session.Ok()) << session.Error();
    scratch = std::make_unique<test::ScratchDir>("sh-render");
    dir = scratch->path();
    // Left half red, right half blue: flips and slices show in the pixels.
    Write("halves", R"(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128">)"
                    R"(<rect width="64" height="128" fill="#ff0000"/>)"
                    R"(<rect x="64" width="64" height="128" fill="#0000ff"/></svg>)");
    // Green frame 16 wide around a white centre, sliced at 16.
    Write("frame", R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" )"
                   R"(data-slice="16"><rect width="64" height="64" fill="#00ff00"/>)"
                   R"(<rect x="16" y="16" width="32" height="32" fill="#ffffff"/></svg>)");
    RendererConfig config;
    config.spritesDir = dir;
    config.fontChain = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
    renderer = std::make_unique<SdlRenderer>(target.Renderer(), nullptr, config);
  }
  void TearDown() override { scratch.reset(); }
  void Write(const std::string& name, const std::string& svg) {
    std::ofstream(dir / (name + ".svg")) << svg;
  }
  SDL_Color At(float worldX, float worldY) {
    Vec2 p = renderer->camera().WorldToScreen(worldX, worldY);
    SDL_Surface* s = target.Surface();
    auto x = static_cast<int>(p.x);
    auto y = static_cast<int>(p.y);
    Uint32 px = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
    SDL_Color c;
    SDL_GetRGBA(px, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
  }
  SpriteRenderer* Sprite(const char* name, Vec3 at) {
    Node* n = root.CreateChild(name);
    n->localPosition = at;
    auto* s = n->AddComponent<SpriteRenderer>();
    s->spriteName = name;
    return s;
  }

  SdlSession session{false};
  OffscreenTarget target{1408, 2140};  // the portrait view at one pixel per unit
  std::unique_ptr<test::ScratchDir> scratch;
  std::filesystem::path dir;
  std::unique_ptr<SdlRenderer> renderer;
  Node root{"root"};
};

TEST_F(SdlRendererTest, FlipsAndNegativeScalesMirrorTheSprite) {
  Sprite("halves", {64, -64, 0});
  Sprite("halves", {320, -64, 0})->flipX = true;
  Sprite("halves", {576, -64, 0})->node()->localScale = {-1, 1};
  Node* turned = Sprite("halves", {832, -64, 0})->node();
  turned->localRotation = 3.14159265f;  // half a turn mirrors left and right too
  renderer->Render(root, 0.0);
  ASSERT_FLOAT_EQ(renderer->camera().Scale(), 1.0f);
  for (float x : {64.0f, 320.0f, 576.0f, 832.0f}) {
    SCOPED_TRACE(x);
    bool plain = x == 64.0f;
    SDL_Color left = At(x - 32, -64);
    SDL_Color right = At(x + 32, -64);
    EXPECT_EQ(left.r > 200, plain);
    EXPECT_EQ(right.b > 200, plain);
    EXPECT_EQ(left.b > 200, !plain);
  }
}

TEST_F(SdlRendererTest, SlicedSpritesKeepTheirBordersAndTintWithAlpha) {
  SpriteRenderer* s = Sprite("frame", {640, -640, 0});
  s->drawMode = SpriteRenderer::DrawMode::Sliced;
  s->size = {400, 200};
  SpriteRenderer* tinted = Sprite("frame", {640, -1200, 0});
  tinted->color = Color{1, 0, 0, 0.5f};
  renderer->Render(root, 0.0);
  // 16 units of green border at the far edges of a 400-wide box, white well inside.
  EXPECT_GT(At(640 - 200 + 8, -640).g, 200);
  EXPECT_LT(At(640 - 200 + 8, -640).r, 50);
  EXPECT_EQ(At(640 - 200 + 24, -640).r, 255);
  EXPECT_EQ(At(640 + 150, -640 + 60).b, 255);
  // Half-transparent red over the dark background: reddish, not full red, no green.
  SDL_Color c = At(640, -1200);
  EXPECT_GT(c.r, 100);
  EXPECT_LT(c.r, 200);
  EXPECT_LT(c.g, 60);
}

TEST_F(SdlRendererTest, ABigPanelFadingInIsNotCopiedPerTintLevel) {
  SpriteRenderer* panel = Sprite("frame", {640, -1000, 0});
  panel->drawMode = SpriteRenderer::DrawMode::Sliced;
  panel->size = {1200, 1800};
  const size_t onePicture = size_t{1200} * 1800 * 4;
  for (int level = 0; level <= 31; ++level) {
    panel->color = Color{1, 0, 0, static_cast<float>(level) / 31.0f};
    renderer->Render(root, 0.0);
    if (level == 16) {
      // Still drawn tinted: half-transparent red over the dark background.
      SDL_Color c = At(640, -1000);
      EXPECT_GT(c.r, 100);
      EXPECT_LT(c.r, 200);
      EXPECT_LT(c.g, 60);
    }
  }
  EXPECT_LT(renderer->sprites().Bytes(), 2 * onePicture) << "one copy per tint level";
}

TEST_F(SdlRendererTest, AClosedScreenLetsItsPicturesGoWhileTheWindowRestsOnTheNext) {
  SpriteRenderer* list = Sprite("frame", {640, -1000, 0});
  list->drawMode = SpriteRenderer::DrawMode::Tiled;
  list->size = {1200, 1800};
  renderer->Render(root, 0.0);
  const size_t withList = renderer->sprites().Bytes();
  ASSERT_GT(withList, size_t{1200} * 1800 * 4 - 1);
  // Back on a small screen that then stands still: the window draws it once, then only
  // prepares frames and skips them.
  list->node()->SetActive(false);
  Sprite("halves", {64, -64, 0});
  renderer->Render(root, 0.0);
  for (int frame = 0; frame < 20 * 60; ++frame) {
    renderer->Prepare(root, 0.0);
    renderer->SkipPrepared();
  }
  EXPECT_GT(renderer->sprites().RasterCount(), 0u) << "what stands on screen stays";
  EXPECT_LT(renderer->sprites().Bytes(), size_t{1} << 20);
  renderer->Render(root, 0.0);
  EXPECT_EQ(At(64 - 32, -64).r, 255) << "the still screen is drawn as before";
}

TEST_F(SdlRendererTest, PanelsOfEverChangingSizeStayWithinTheCachesBytes) {
  // A panel growing in a tween is a new raster every frame.
  SpriteRenderer* panel = Sprite("frame", {640, -1000, 0});
  panel->drawMode = SpriteRenderer::DrawMode::Sliced;
  size_t most = 0;
  for (int frame = 0; frame < 60; ++frame) {
    panel->size = {1200, 1000.0f + 10.0f * static_cast<float>(frame)};
    renderer->Render(root, 0.0);
    most = std::max(most, renderer->sprites().Bytes());
  }
  // The budget, plus what the last frame showed (never dropped while on screen).
  EXPECT_LE(most, SpriteCache::kMaxBytes + size_t{1200} * 1600 * 4 * 2);
}

TEST_F(SdlRendererTest, AMissingSpriteLogsOnceAndShowsAPlaceholder) {
  LogCapture log;
  Sprite("noSuchSprite", {64, -64, 0});
  Sprite("noSuchSprite", {320, -64, 0});
  renderer->Render(root, 0.0);
  renderer->Render(root, 0.0);
  EXPECT_EQ(log.Count("noSuchSprite"), 1u);
  SDL_Color c = At(64 + 20, -64);  // off the cross
  EXPECT_EQ(c.r, 255);
  EXPECT_EQ(c.g, 0);
  EXPECT_EQ(c.b, 200);
}

TEST_F(SdlRendererTest, TextWrapsAndReportsItsPreferredSize) {
  TextRenderer& text = renderer->text();
  TextLabel label;
  label.text = "Leap two cells and stun the enemies around you";
  label.fontSize = 40;
  Vec2 one = text.PreferredSize(label);
  label.wrapWidth = 300;
  Vec2 wrapped = text.PreferredSize(label);
  EXPECT_LE(wrapped.x, 300);
  EXPECT_GT(wrapped.y, one.y * 2.5f);  // at least three lines
  std::vector<std::string> lines = text.WrapLines(label.text, 40, 300);
  EXPECT_EQ(lines.front(), "Leap two cells");
  // A word longer than the line is cut, never lost.
  std::vector<std::string> cut = text.WrapLines("Supercalifragilistic", 40, 120);
  std::string joined;
  for (const std::string& l : cut) joined += l;
  EXPECT_GT(cut.size(), 1u);
  EXPECT_EQ(joined, "Supercalifragilistic");
  // A 100 KB word is cut at the longest texts a label shows, each line as full as it fits.
  const std::string huge(100 * 1024, 'W');
  std::vector<std::string> hugeLines = text.WrapLines(huge, 40, 780);
  joined.clear();
  for (const std::string& l : hugeLines) {
    joined += l;
    EXPECT_LE(text.Measure(l, 40, 0).x, 780);
  }
  EXPECT_EQ(joined, huge.substr(0, TextRenderer::kMaxTextBytes));
  EXPECT_GT(text.Measure(hugeLines.front() + "W", 40, 0).x, 780) << "no room was left";
  // Drawn: text pixels in the label's colour around the node.
  Node* n = root.CreateChild("label");
  n->localPosition = {640, -640, 0};
  auto* drawn = n->AddComponent<TextLabel>();
  drawn->text = "MMMM";
  drawn->fontSize = 80;
  drawn->color = Color{1, 1, 0, 1};
  renderer->Render(root, 0.0);
  int yellow = 0;
  for (float x = 500; x < 780; x += 4)
    if (SDL_Color c = At(x, -640); c.r > 200 && c.g > 200 && c.b < 80) ++yellow;
  EXPECT_GT(yellow, 10);
}

}  // namespace
}  // namespace sh

namespace sh {
namespace {

// Game code sizes bubbles through the label; the renderer's fonts answer, also after a new
// language brings new fonts, and an estimate answers once no renderer is left.
TEST_F(SdlRendererTest, LabelsAreMeasuredByTheLatestFontsAndEstimatedWithoutARenderer) {
  TextLabel label;
  label.text = "ようこそ、勇者よ！深層には魔物がひしめいています。";
  label.fontSize = 40;
  label.wrapWidth = 300;
  renderer->SetLanguage("Japanese");
  Vec2 measured = label.PreferredSize();
  EXPECT_EQ(measured, renderer->text().PreferredSize(label));
  EXPECT_LE(measured.x, 300.0f);
  EXPECT_GT(measured.y, 80.0f) << "wrapped onto more than one line";
  renderer.reset();
  Vec2 estimate = label.PreferredSize();
  EXPECT_GT(estimate.x, 200.0f);
  EXPECT_LE(estimate.x, 300.0f);
  EXPECT_GT(estimate.y, 80.0f);
}

}  // namespace
}  // namespace sh
