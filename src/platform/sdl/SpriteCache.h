#pragma once
// The art set as textures: each SVG is read once, rasterised once per pixel
// size and kept. A name with no file (or a broken file) logs one error and is
// drawn as a visible placeholder.

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/engine/Geometry.h"
#include "platform/sdl/SvgHeader.h"

namespace sh {

class SpriteCache {
 public:
  struct Info {
    bool found = false;
    Vec2 size{128.0f, 128.0f};    // natural size in board units
    Vec2 origin{-64.0f, -64.0f};  // top-left corner from the anchor, y down
    SliceBorders borders{32.0f, 32.0f, 32.0f, 32.0f};
  };

  SpriteCache(SDL_Renderer* renderer, std::filesystem::path directory);
  ~SpriteCache();
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  const Info& Lookup(const std::string& name);
  // `name` rasterised at `width` x `height` pixels (at least 1 x 1), with `tint`
  // (colour and alpha) baked in: SDL's software blitter is several times slower
  // with a colour modulation than without, so tinted sprites are drawn untinted.
  SDL_Texture* Texture(const std::string& name, int width, int height, Color tint = Color::White());
  enum class Layout { Sliced, Tiled };
  // The sprite 9-sliced or tiled to `width` x `height` pixels, composed once into
  // one picture (drawn in one copy, without seams); `pixelsPerUnit` sizes the source.
  SDL_Texture* Composed(const std::string& name, Layout layout, int width, int height,
                        float pixelsPerUnit, Color tint = Color::White());
  // A white particle shape called `name` (SVG text) at `pixels` square, tinted the same way.
  SDL_Texture* Shape(std::string_view name, const std::string& svg, int pixels,
                     Color tint = Color::White());

  // Drops textures not used for a while (sizes that tweens passed through).
  void EndFrame();
  // Drops every raster (the window's scale changed).
  void Clear();
  size_t RasterCount() const { return rasters_.size(); }
  // Past this many rasters the least recently drawn go first, whatever their age: a long
  // session of tints and sizes must not pile up textures.
  static constexpr size_t kMaxRasters = 1024;

 private:
  struct Source {
    Info info;
    std::string svg;
    // A picture that arrived at run time, decoded (ARGB8888), not art.
    std::shared_ptr<const std::string> raster;
  };
  struct Raster {
    SDL_Surface* surface = nullptr;  // kept to make tinted copies from
    SDL_Texture* texture = nullptr;
    uint64_t lastUsed = 0;
  };
  Source& Load(const std::string& name);
  // The raster of `key`, made from `svg` when missing; null when it cannot be made.
  // `picture`: a source that holds a decoded picture, drawn instead of `svg`.
  Raster* Plain(const std::string& key, const std::string& svg, int width, int height,
                const Source* picture = nullptr);
  SDL_Texture* Tinted(const std::string& key, Raster& plain, Color tint);
  // Keeps `surface` (taking it) as the raster of `key`.
  Raster* Adopt(const std::string& key, SDL_Surface* surface);
  SDL_Texture* Placeholder();

  SDL_Renderer* renderer_;
  std::filesystem::path directory_;
  std::unordered_map<std::string, Source> sources_;
  std::unordered_map<std::string, Raster> rasters_;
  SDL_Texture* placeholder_ = nullptr;
  uint64_t frame_ = 0;
};

}  // namespace sh
