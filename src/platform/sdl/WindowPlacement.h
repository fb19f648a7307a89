#pragma once
// Where a remembered window opens again: on a display that still exists, inside its usable
// area (the screen less its panels), or not at all when it no longer fits there.

#include <optional>
#include <vector>

namespace sh {

struct WindowRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const WindowRect&) const = default;
};

// `stored` is the frame's place and the client area's size; `frame` the frame's extra width and
// height. The display holding most of the window is kept and the window moved inside its usable
// area; empty when no display holds any of it or the framed window is larger than the area
// (the window is then fitted as on a first start).
std::optional<WindowRect> PlaceRememberedWindow(WindowRect stored, int frameWidth, int frameHeight,
                                                const std::vector<WindowRect>& usableAreas);

}  // namespace sh
