/*
 * Checks the sliced and tiled layouts by painting their target boxes onto a grid of counters, so
 * that a gap or an overlap shows up as a pixel not hit once. Spot checks on single pieces then pin
 * down the source and target boxes, which the grid cannot judge.
 */
#include <gtest/gtest.h>

#include "platform/sdl/SpriteLayout.h"

namespace sh {
namespace {

// Every target pixel is covered exactly once.
void ExpectCovers(const std::vector<Piece>& pieces, int width, int height) {
  std::vector<int> hits(static_cast<size_t>(width * height), 0);
  for (const Piece& p : pieces)
    for (int y = p.target.y; y < p.target.y + p.target.h; ++y)
      for (int x = p.target.x; x < p.target.x + p.target.w; ++x)
        ++hits[static_cast<size_t>(y * width + x)];
  for (int h : hits) ASSERT_EQ(h, 1);
}

TEST(SpriteLayout, SlicesKeepCornersAndCoverTheTarget) {
  struct Case {
    int width, height;
    PixelBox topLeftTarget;
  };
  // A 64 x 64 source with 16-pixel borders.
  for (Case c : {Case{200, 100, {0, 0, 16, 16}}, Case{64, 64, {0, 0, 16, 16}},
                 Case{20, 40, {0, 0, 10, 16}}}) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    // At width 20 the two 16-pixel borders would need 32, so the left one shrinks to 10, while
    // height 40 leaves room for a full 16.
    std::vector<Piece> pieces = SlicePieces(64, 64, {16, 16, 16, 16}, c.width, c.height);
    ASSERT_FALSE(pieces.empty());
    EXPECT_EQ(pieces.front().source, (PixelBox{0, 0, 16, 16}));
    EXPECT_EQ(pieces.front().target, c.topLeftTarget);
    ExpectCovers(pieces, c.width, c.height);
  }
}

TEST(SpriteLayout, TilesRepeatFromTheCornerAndCutTheLastRowAndColumn) {
  std::vector<Piece> pieces = TilePieces(128, 48, 300, 60);
  // Width 300 splits into 128 + 128 + 44 and height 60 into 48 + 12, with pieces listed row by
  // row.
  ASSERT_EQ(pieces.size(), 6u);  // three across, two down
  EXPECT_EQ(pieces[2].target, (PixelBox{256, 0, 44, 48}));
  EXPECT_EQ(pieces[2].source, (PixelBox{0, 0, 44, 48}));  // cut, not squeezed
  EXPECT_EQ(pieces[5].target, (PixelBox{256, 48, 44, 12}));
  ExpectCovers(pieces, 300, 60);
  EXPECT_TRUE(TilePieces(0, 10, 100, 100).empty());
}

}  // namespace
}  // namespace sh
