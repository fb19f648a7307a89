// The lesson's notes and arrows and an enemy's information drawn without a
// display, written under build/screenshots/ and checked coarsely.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "board/GameController.h"
#include "platform/assets/AssetPaths.h"
#include "platform/sdl/ClipSet.h"
#include "platform/sdl/OffscreenTarget.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlSession.h"
#include "platform/text/Localization.h"
#include "player/LessonPlay.h"
#include "player/TooltipController.h"
#include "player/TutorialArrow.h"
#include "support/ShotPath.h"
#include "world/BoardInput.h"

namespace sh {
namespace {

// Fixture that draws the lesson and game scenes into an in-memory picture. A test brings its own
// game; the fixture supplies the renderer, takes the picture and reads pixels back from it.
class LessonShot : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session.Ok()) << session.Error();
    ASSERT_TRUE(target.Ok()) << target.Error();
    UIController::localize = [](std::string_view key) { return Localization::Instance().Get(key); };
    clips.Load(AssetsDir() / "clips");
    renderer = std::make_unique<SdlRenderer>(target.Renderer(), &clips);
  }
  // The text hook and the open tap information are static and would outlast the test, so both are
  // put back here. AnEnemysInformation ends with its bubble still open and relies on this.
  void TearDown() override {
    UIController::localize = nullptr;
    TooltipController::SetTapInfoOpen(false, nullptr);
  }
  // Runs the engine, draws one frame and saves it. The size floor catches a picture that came out
  // nearly empty. A failed ASSERT in here leaves only this function, so the calling test still
  // goes on to its own checks.
  void Shoot(Engine& engine, const std::string& name) {
    // Let the bubble finish bouncing in.
    engine.RunFrames(45);
    renderer->Render(*engine.sceneRoot, engine.Time());
    std::filesystem::path file = ShotPath(name);
    ASSERT_TRUE(renderer->RenderToPng(file));
    EXPECT_GT(std::filesystem::file_size(file), 10000u);
  }
  // Mean brightness around a point of the board, to see a bubble stand there.
  int Brightness(Vec3 at, float half) {
    // World y grows upwards and screen y downwards, so the upper left corner takes plus half in y
    // and the lower right corner minus half. The loops below need a to come before b on both axes.
    Vec2 a = renderer->camera().WorldToScreen(at.x - half, at.y + half);
    Vec2 b = renderer->camera().WorldToScreen(at.x + half, at.y - half);
    SDL_Surface* s = target.Surface();
    long sum = 0, n = 0;
    for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y)
      for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x) {
        Uint8 r, g, bl;
        // The pitch is in bytes, and dividing it by 4 gives the row length in 32-bit pixels. The
        // square must lie inside the picture, as the pixels are read by plain index.
        SDL_GetRGB(static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x], s->format, &r, &g, &bl);
        sum += r + g + bl;
        ++n;
      }
    // The sum holds three channels per pixel, hence 3 * n: pure white gives 255. A square too
    // small to hold a pixel gives 0.
    return n ? static_cast<int>(sum / (3 * n)) : 0;
  }

  // Members are destroyed from last to first, so the renderer goes before the clips and the target
  // it was built with, and the SDL session goes last.
  SdlSession session{false};
  OffscreenTarget target{720, 1280};
  ClipSet clips;
  std::unique_ptr<SdlRenderer> renderer;
};

TEST_F(LessonShot, StepsShowTheirNoteAndArrow) {
  for (int step : {2, 14, 22, 23, 29}) {
    SCOPED_TRACE(step);
    // A new game for each step, so no step inherits bubbles or arrows from the one before.
    test::LessonPlay play;
    ASSERT_TRUE(play.PlayUntil(step)) << "stopped at step " << play.Step();
    Shoot(play.engine(), "lesson-step" + std::to_string(step));
    TextBubble* note = play.Bubbles().front();
    // The note is measured by the fonts that draw it and wraps within its width.
    EXPECT_GT(note->Size().x, 200.0f);
    EXPECT_LE(note->Size().x, note->maxTextWidth + note->paddingX + 1.0f);
    // Inside its left padding the light bubble covers the board.
    Vec3 padding = note->node()->WorldPosition();
    // The position is the note's centre, so this lands 24 units inside its left edge. With a half
    // size of 12 the sampled square covers 12 to 36 units from that edge, left of the words.
    padding.x -= note->Size().x / 2.0f - 24.0f;
    EXPECT_GT(Brightness(padding, 12.0f), 200) << "the light bubble stands there";
    EXPECT_EQ(play.Arrows(), size_t{1});
  }
}

// Whether two boxes, by centre and half size in world units, overlap.
bool Overlap(Vec3 a, Vec2 halfA, Vec3 b, Vec2 halfB) {
  // Boxes that only touch do not overlap: with half widths of 50 and 36, centres 86 apart are
  // clear and 85 apart are not.
  return std::fabs(a.x - b.x) < halfA.x + halfB.x && std::fabs(a.y - b.y) < halfA.y + halfB.y;
}

TEST_F(LessonShot, TheStepsPlayersMisreadAndThePauseOverThem) {
  for (int step : {1, 4, 17, 21, 28}) {
    SCOPED_TRACE(step);
    test::LessonPlay play;
    ASSERT_TRUE(play.PlayUntil(step)) << "stopped at step " << play.Step();
    Shoot(play.engine(), "lesson-step" + std::to_string(step));
    // No note covers a unit or the chain meter it talks about.
    for (TextBubble* note : play.Bubbles()) {
      const Vec3 at = note->node()->WorldPosition();
      const Vec2 half{note->Size().x / 2, note->Size().y / 2};
      for (const Unit* u : play.gc().units) {
        // A unit that is switched off is not drawn, so a note may stand over its place.
        if (!u->node()->ActiveInHierarchy()) continue;
        // The unit's box is 100 by 140 and raised by 40, so it reaches from 30 below the node to
        // 110 above it.
        EXPECT_FALSE(Overlap(at, half, u->node()->WorldPosition() + Vec3{0, 40, 0}, {50, 70}))
            << u->node()->name << " is under the note";
      }
      for (const SpriteRenderer* skull : play.ui().skullIcons)
        EXPECT_FALSE(Overlap(at, half, skull->node()->WorldPosition(), {36, 36}))
            << "the chain meter is under the note";
    }
    for (TutorialArrow* arrow : play.lesson().activeTutorialArrows) {
      // The arrow's node is its middle; the tip is taken as 49 units below it.
      const Vec3 tip = arrow->node()->WorldPosition() - Vec3{0, 49, 0};
      if (step == 4) {
        // It points down at (1, 6) from above the cell, never from on it.
        const Vec3 cell = play.gc().TileAt(1, 6)->node()->Parent()->WorldPosition() +
                          Vec3{static_cast<float>(GameController::gridXPos[1]),
                               static_cast<float>(GameController::gridYPos[6]), 0};
        EXPECT_NEAR(tip.x, cell.x, 1.0f);
        // kBob is taken off first, so the tip must clear the cell even when the arrow dips by that
        // much. The last 1 is tolerance.
        EXPECT_GE(tip.y - TutorialArrow::kBob, cell.y + 64 - 1) << "the tip stays above the cell";
      }
      if (step == 28) {
        const Vec3 label = play.ui().throwButtonText->node()->WorldPosition();
        EXPECT_GT(tip.y - TutorialArrow::kBob, label.y + 25) << "the arrow leaves the label seen";
      }
    }
  }
  test::LessonPlay play;
  ASSERT_TRUE(play.PlayUntil(4));
  play.engine().RunFrames(45);
  // Despite its name this button opens the pause menu. The frames that Shoot runs give the menu
  // time to appear over the note of step 4.
  ASSERT_TRUE(BoardInput::PressButton(play.ui().restartButton));
  Shoot(play.engine(), "lesson-paused");
}

TEST_F(LessonShot, AnEnemysInformation) {
  HeadlessGame game;
  std::string error;
  // The fixed seed gives the same board, and so the same first enemy, on every run.
  ASSERT_TRUE(game.StartNew({.mode = "normal", .engineSeed = 7}, error)) << error;
  ASSERT_TRUE(game.RunToHeroTurn());
  Unit* enemy = nullptr;
  for (Unit* u : game.gc().units)
    if (u->isEnemy && !enemy) enemy = u;
  ASSERT_NE(enemy, nullptr);
  BoardInput(*game.engine().sceneRoot, game.scene()).TapNode(*enemy->node());
  ASSERT_TRUE(TooltipController::IsTapInfoOpen());
  Shoot(game.engine(), "tap-information");
  ASSERT_EQ(game.gc().tutorialController->activeTextBubbles.size(), 1u);
  EXPECT_EQ(game.gc().tutorialController->activeTextBubbles[0]->text->text,
            Localization::Instance().Get(
                "help." + std::string(*TooltipController::InfoName(enemy->unitType)) + ".desc"));
}

}  // namespace
}  // namespace sh
