// A remembered window opens inside a display that still exists, or is fitted anew.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/WindowPlacement.h"

namespace sh {
namespace {

TEST(WindowPlacement, KeptInsideTheDisplayThatHoldsMostOfIt) {
  // Both rectangles are x, y, width, height. The two displays meet at x 1280, so a window can
  // straddle them.
  const WindowRect laptop{0, 0, 1280, 770};  // 1280x800 less a 30 px panel
  const WindowRect right{1280, 0, 1920, 1050};
  struct Case {
    const char* name;
    WindowRect stored;
    // Height the frame adds to the window's own: with 20, a 700 high window in 770 can start no
    // lower than 770 - 700 - 20 = 50.
    int frameHeight;
    std::vector<WindowRect> displays;
    // nullopt means the stored place is given up. In the last case 80 of the 546 columns lie on
    // the laptop and 466 on the right display, so x moves from 1200 to 1280.
    std::optional<WindowRect> expected;
  } cases[] = {
      {"fits: unchanged", {100, 50, 400, 700}, 0, {laptop}, WindowRect{100, 50, 400, 700}},
      {"off the right edge: moved in",
       {1100, 50, 400, 700},
       0,
       {laptop},
       WindowRect{880, 50, 400, 700}},
      {"the frame's title bar counts",
       {100, 60, 400, 700},
       20,
       {laptop},
       WindowRect{100, 50, 400, 700}},
      {"above the top: moved down",
       {100, -40, 400, 700},
       0,
       {laptop},
       WindowRect{100, 0, 400, 700}},
      {"taller than the display: fitted anew", {300, 114, 546, 972}, 0, {laptop}, std::nullopt},
      {"on a display that is gone", {2000, 100, 546, 972}, 0, {laptop}, std::nullopt},
      {"on the second display",
       {1500, 40, 546, 972},
       20,
       {laptop, right},
       WindowRect{1500, 40, 546, 972}},
      {"mostly on the second display",
       {1200, 40, 546, 972},
       0,
       {laptop, right},
       WindowRect{1280, 40, 546, 972}},
  };
  for (const Case& c : cases) {
    // Names the case in a failure, as all of them share one expectation.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PlaceRememberedWindow(c.stored, 0, c.frameHeight, c.displays), c.expected);
  }
}

}  // namespace
}  // namespace sh
