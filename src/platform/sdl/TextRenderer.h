#pragma once
// Text labels through SDL_ttf: word wrap, a preferred-size query, and a font
// fallback chain (each character takes the first font that has it, so every
// supported language shows). Rendered blocks are white and cached; the
// renderer tints them with the label's colour.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Geometry.h"
#include "platform/engine/SpriteRenderer.h"

namespace sh {

class TextRenderer {
 public:
  struct Block {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
  };

  TextRenderer(SDL_Renderer* renderer, std::vector<std::filesystem::path> fontChain);
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // Longer texts are cut (at a character) before they are measured or drawn: no label shows more,
  // and a frame's text work stays small whatever a label was given.
  static constexpr size_t kMaxTextBytes = 4096;

  bool HasFont() const { return !chain_.empty(); }
  // Lines of `text` broken at spaces (or between characters of a word too long)
  // to fit `wrapPixels`; 0 breaks only at newlines. Linear in the text's length.
  std::vector<std::string> WrapLines(const std::string& text, int pixelSize, int wrapPixels);
  // The block's size in pixels at `pixelSize`.
  Vec2 Measure(const std::string& text, int pixelSize, int wrapPixels);
  // Font size and wrap that keep `text` inside boxWidth x boxHeight pixels: the largest size
  // from `pixelSize` down to `minPixelSize` that fits on one line, else the smallest size
  // wrapped at the box's width (smaller still, to a floor, where a word would not fit a line).
  // `size` is the block's size then; a wrapped block taller than the box is the text's fault, which
  // the label tests catch.
  struct Fitted {
    int pixelSize = 0;
    int wrapPixels = 0;
    Vec2 size;
  };
  Fitted Fit(const std::string& text, int pixelSize, int minPixelSize, int boxWidth, int boxHeight);
  // A label's preferred size in board units (what a bubble sizes itself to).
  Vec2 PreferredSize(const TextLabel& label);
  // The block drawn in white, or null when there is no font or no text.
  const Block* Render(const std::string& text, int pixelSize, int wrapPixels,
                      TextLabel::Align align);

  // Ends a frame, drawn or skipped (the picture stood still): blocks not drawn for a while go,
  // counted in frames of either kind; what the last drawn frame showed stays.
  void EndFrame(bool drawn = true);
  void Clear();
  size_t BlockCount() const { return blocks_.size(); }
  // Pixel bytes of the cached blocks; past kMaxBytes the least recently drawn go first.
  size_t Bytes() const { return bytes_; }
  static constexpr size_t kMaxBytes = 16u << 20;

 private:
  struct Run {
    size_t font;
    std::string text;
  };
  TTF_Font* Font(size_t index, int pixelSize);
  std::vector<Run> Runs(const std::string& text, int pixelSize);
  int Width(const std::string& text, int pixelSize);
  // The font of the chain that draws `cp`, and the advance of its glyph.
  size_t FontFor(uint32_t cp, int pixelSize);
  int Advance(uint32_t cp, int pixelSize);
  // Cuts `line`, wider than `wrapPixels`, into lines that fit, each measured once or a few times
  // around where the glyph advances say it ends; the last piece stays in `line`.
  void CutWideLine(std::string& line, int pixelSize, int wrapPixels,
                   std::vector<std::string>& lines);
  int LineHeight(int pixelSize);
  // The width of the widest unit a line cannot break inside.
  int WidestPiece(const std::string& text, int pixelSize);
  Fitted FitUncached(const std::string& text, int pixelSize, int minPixelSize, int boxWidth);
  SDL_Surface* RenderLine(const std::string& line, int pixelSize);

  struct Cached {
    Block block;
    size_t bytes = 0;
    uint64_t lastUsed = 0;
  };
  void Drop(std::unordered_map<std::string, Cached>::iterator it);
  SDL_Renderer* renderer_;
  std::vector<std::filesystem::path> chain_;
  std::map<std::pair<size_t, int>, TTF_Font*> fonts_;
  std::unordered_map<std::string, Cached> blocks_;
  std::unordered_map<std::string, Fitted> fits_;
  std::unordered_map<uint64_t, int> advances_;  // (pixel size, code point) -> pixels
  size_t bytes_ = 0;
  uint64_t frame_ = 0;
  uint64_t lastDrawn_ = UINT64_MAX;  // the frame whose blocks are on screen
};

}  // namespace sh
