#include <gtest/gtest.h>

#include "platform/sdl/Camera.h"
#include "platform/sdl/FrameClock.h"
#include "platform/sdl/SdlApp.h"

namespace sh {
namespace {

TEST(Camera, FitsTheViewAndLetterboxesTheRest) {
  struct Case {
    int w, h;
    bool widthBound;  // the view fills the window's width (bars above and below)
  };
  for (Case c : {Case{720, 1280, true}, Case{1280, 720, false}, Case{1080, 2400, true},
                 Case{600, 600, false}}) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    Camera cam;
    cam.Fit(c.w, c.h);
    PixelRect v = cam.Viewport();
    if (c.widthBound) {
      EXPECT_NEAR(v.w, c.w, 1);
      EXPECT_LE(v.h, c.h);
    } else {
      EXPECT_NEAR(v.h, c.h, 1);
      EXPECT_LE(v.w, c.w);
    }
    // Centred: the two bars are equal within a pixel.
    EXPECT_NEAR(v.x, c.w - (v.x + v.w), 1);
    EXPECT_NEAR(v.y, c.h - (v.y + v.h), 1);
    // The board's corners and the bar's bottom are inside the window.
    for (Vec2 corner : {Vec2{0, 0}, Vec2{1280, -1280}, Vec2{640, -1700}}) {
      Vec2 px = cam.WorldToScreen(corner.x, corner.y);
      EXPECT_GE(px.x, 0);
      EXPECT_LE(px.x, c.w);
      EXPECT_GE(px.y, 0);
      EXPECT_LE(px.y, c.h);
    }
  }
}

TEST(Camera, ScreenToWorldUndoesWorldToScreenAndYGrowsUp) {
  Camera cam;
  cam.Fit(720, 1280);
  Vec2 cell = cam.WorldToScreen(64, -64);
  Vec2 below = cam.WorldToScreen(64, -192);
  EXPECT_GT(below.y, cell.y);  // a lower row is further down the screen
  Vec2 back = cam.ScreenToWorld(cell.x, cell.y);
  EXPECT_NEAR(back.x, 64, 1e-3);
  EXPECT_NEAR(back.y, -64, 1e-3);
}

TEST(FrameClock, StepsFollowGameTimeNotTheDisplayRate) {
  struct Case {
    double displayHz;
    int speed;
    bool hurry = false;  // a stunned hero's turns: at least twice as fast
    int played = 0;      // game speed in effect
  };
  for (Case c :
       {Case{60, 1, false, 1}, Case{144, 1, false, 1}, Case{30, 1, false, 1}, Case{60, 2, false, 2},
        Case{75, 4, false, 4}, Case{60, 1, true, 2}, Case{144, 2, true, 2}, Case{60, 4, true, 4}}) {
    SCOPED_TRACE(testing::Message()
                 << c.displayHz << " Hz x" << c.speed << (c.hurry ? " hurried" : ""));
    FrameClock clock;
    ASSERT_TRUE(clock.SetSpeed(c.speed));
    clock.SetHurry(c.hurry);
    int steps = 0;
    int frames = static_cast<int>(c.displayHz * 10);  // ten seconds of display
    for (int i = 0; i < frames; ++i) steps += clock.Advance(1.0 / c.displayHz);
    EXPECT_NEAR(steps, 600 * c.played, c.played);
    clock.SetHurry(false);
    EXPECT_EQ(clock.Speed(), c.speed) << "hurrying leaves the chosen speed alone";
  }
}

TEST(FrameClock, RefusesOtherSpeedsAndCapsAStall) {
  FrameClock clock;
  EXPECT_FALSE(clock.SetSpeed(3));
  EXPECT_EQ(clock.Speed(), 1);
  // Five seconds frozen catch up at most a quarter second, not 300 steps at once.
  EXPECT_EQ(clock.Advance(5.0), 15);
  EXPECT_EQ(clock.Advance(0.0), 0);
}

}  // namespace
}  // namespace sh

namespace sh {
namespace {

TEST(WindowFit, PortraitAtMostNinetyPercentOfTheDisplay) {
  struct Case {
    int displayW, displayH, width, height;
  };
  const Case cases[] = {
      {1920, 1080, 546, 972},   // landscape desktop: height-bound
      {1280, 720, 364, 648},    // small laptop
      {1080, 1920, 972, 1728},  // portrait monitor: just inside its width
      {200, 300, 180, 320},     // tiny: the smallest usable window
  };
  for (const Case& c : cases) {
    int w = 0;
    int h = 0;
    SdlApp::FitToDisplay(c.displayW, c.displayH, w, h);
    EXPECT_EQ(w, c.width) << c.displayW << "x" << c.displayH;
    EXPECT_EQ(h, c.height) << c.displayW << "x" << c.displayH;
  }
}

}  // namespace
}  // namespace sh
