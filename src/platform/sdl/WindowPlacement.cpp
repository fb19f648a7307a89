/*
 * Moves a remembered window inside the usable area it overlaps most, judging by its size with the
 * frame included.
 */
#include "platform/sdl/WindowPlacement.h"

#include <algorithm>

namespace sh {

namespace {
long long Overlap(const WindowRect& a, const WindowRect& b) {
  // long long, since the product of two sides can exceed an int.
  const long long w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  const long long h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}
}  // namespace

std::optional<WindowRect> PlaceRememberedWindow(WindowRect stored, int frameWidth, int frameHeight,
                                                const std::vector<WindowRect>& usableAreas) {
  if (stored.width <= 0 || stored.height <= 0) return std::nullopt;
  frameWidth = std::max(0, frameWidth);
  frameHeight = std::max(0, frameHeight);
  const WindowRect outer{stored.x, stored.y, stored.width + frameWidth,
                         stored.height + frameHeight};
  const WindowRect* best = nullptr;
  long long bestOverlap = 0;
  for (const WindowRect& area : usableAreas) {
    const long long overlap = Overlap(outer, area);
    // Strictly greater: the first area wins a tie, and one without overlap is not chosen.
    if (overlap > bestOverlap) {
      best = &area;
      bestOverlap = overlap;
    }
  }
  if (!best || outer.width > best->width || outer.height > best->height) return std::nullopt;
  WindowRect placed = stored;
  // The size check above keeps clamp's bounds in order. On an area from 0 to 1920, a framed width
  // of 800 at 1500 moves to 1120.
  placed.x = std::clamp(outer.x, best->x, best->x + best->width - outer.width);
  placed.y = std::clamp(outer.y, best->y, best->y + best->height - outer.height);
  return placed;
}

}  // namespace sh
