#pragma once
// Where the pieces of a 9-sliced or tiled sprite go, in pixels: each piece is
// a rectangle of the source raster copied (and stretched) to a rectangle of
// the composed picture.

#include <vector>

#include "platform/sdl/SvgHeader.h"

namespace sh {

struct PixelBox {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool operator==(const PixelBox&) const = default;
};

struct Piece {
  PixelBox source;
  PixelBox target;
};

// A source of `sourceW` x `sourceH` pixels with `borders` (pixels of the source)
// stretched to `width` x `height`: corners keep their size, edges stretch one
// way, the centre both. Borders shrink evenly when the target is too small.
std::vector<Piece> SlicePieces(int sourceW, int sourceH, SliceBorders borders, int width,
                               int height);
// Whole copies of the source from the top-left corner; the last row and column are cut.
std::vector<Piece> TilePieces(int sourceW, int sourceH, int width, int height);

}  // namespace sh
