/*
 * Computes integer copy lists and draws nothing itself. The slicing path turns borders into four
 * cut positions per axis on source and target, then pairs neighbouring cuts into up to nine
 * pieces. The tiling path walks the target in source-sized steps.
 */
#include "platform/sdl/SpriteLayout.h"

#include <algorithm>
#include <cmath>

namespace sh {

std::vector<Piece> SlicePieces(int sourceW, int sourceH, SliceBorders borders, int width,
                               int height) {
  auto px = [](float v) { return static_cast<int>(std::lround(v)); };
  // Left and top are clamped first and the opposite side gets what remains, so source cuts never
  // cross.
  int sl = std::clamp(px(borders.left), 0, sourceW);
  int sr = std::clamp(px(borders.right), 0, sourceW - sl);
  int st = std::clamp(px(borders.top), 0, sourceH);
  int sb = std::clamp(px(borders.bottom), 0, sourceH - st);
  // Target borders: the source's, scaled down together when they do not fit.
  float fx = sl + sr > width ? static_cast<float>(width) / static_cast<float>(sl + sr) : 1.0f;
  float fy = st + sb > height ? static_cast<float>(height) / static_cast<float>(st + sb) : 1.0f;
  int tl = px(sl * fx);
  // Capping at the remainder absorbs rounding: borders 3 and 3 in width 3 scale to 1.5 each,
  // giving 2 and then 1.
  int tr = std::min(px(sr * fx), width - tl);
  int tt = px(st * fy);
  int tb = std::min(px(sb * fy), height - tt);
  const int sxs[4] = {0, sl, sourceW - sr, sourceW};
  const int sys[4] = {0, st, sourceH - sb, sourceH};
  const int txs[4] = {0, tl, width - tr, width};
  const int tys[4] = {0, tt, height - tb, height};
  std::vector<Piece> pieces;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      Piece p{{sxs[col], sys[row], sxs[col + 1] - sxs[col], sys[row + 1] - sys[row]},
              {txs[col], tys[row], txs[col + 1] - txs[col], tys[row + 1] - tys[row]}};
      if (p.source.w > 0 && p.source.h > 0 && p.target.w > 0 && p.target.h > 0) pieces.push_back(p);
    }
  return pieces;
}

std::vector<Piece> TilePieces(int sourceW, int sourceH, int width, int height) {
  std::vector<Piece> pieces;
  // A zero step would keep the loops below from ever advancing.
  if (sourceW <= 0 || sourceH <= 0) return pieces;
  for (int y = 0; y < height; y += sourceH)
    for (int x = 0; x < width; x += sourceW) {
      int w = std::min(sourceW, width - x);
      int h = std::min(sourceH, height - y);
      pieces.push_back(Piece{{0, 0, w, h}, {x, y, w, h}});
    }
  return pieces;
}

}  // namespace sh
