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
  // A texture and the colour to draw it with. The software renderer is several times slower
  // with a colour modulation than without, so there small pictures come with their tint baked
  // in (`modulate` white); a GL renderer modulates for free, and a big picture is not copied
  // once per tint level (a fading full-screen list held 97 MB of copies).
  struct Look {
    SDL_Texture* texture = nullptr;
    Color modulate = Color::White();
  };
  // `name` rasterised at `width` x `height` pixels (at least 1 x 1), tinted with `tint`.
  Look Texture(const std::string& name, int width, int height, Color tint = Color::White());
  enum class Layout { Sliced, Tiled };
  // The sprite 9-sliced or tiled to `width` x `height` pixels, composed once into
  // one picture (drawn in one copy, without seams); `pixelsPerUnit` sizes the source.
  Look Composed(const std::string& name, Layout layout, int width, int height, float pixelsPerUnit,
                Color tint = Color::White());
  // A white particle shape called `name` (SVG text) at `pixels` square, tinted the same way.
  Look Shape(std::string_view name, const std::string& svg, int pixels,
             Color tint = Color::White());

  // Ends a frame, drawn or skipped (the picture stood still). Rasters not used for a while go
  // (sizes that tweens passed through, screens closed), counted in frames of either kind, so
  // that a window resting on one screen lets the last one's go; what the last drawn frame
  // showed stays.
  void EndFrame(bool drawn = true);
  // Drops every raster (the window's scale changed).
  void Clear();
  size_t RasterCount() const { return rasters_.size(); }
  // Pixel bytes the rasters hold, textures and kept surfaces.
  size_t Bytes() const { return bytes_; }
  // Past this many rasters, or bytes, the least recently drawn go first, whatever their age
  // (never what the last drawn frame showed): a long session of tints and sizes must not pile
  // up textures.
  static constexpr size_t kMaxRasters = 1024;
  static constexpr size_t kMaxBytes = 32u << 20;
  // Pictures up to this many pixels get tinted copies in the software renderer.
  static constexpr int kMaxBakedPixels = 512 * 512;

 private:
  struct Source {
    Info info;
    std::string svg;
    // A picture that arrived at run time, decoded (ARGB8888), not art.
    std::shared_ptr<const std::string> raster;
  };
  struct Raster {
    SDL_Surface* surface = nullptr;  // kept to tint and compose from, small pictures only
    SDL_Texture* texture = nullptr;
    size_t bytes = 0;
    uint64_t lastUsed = 0;
  };
  Source& Load(const std::string& name);
  // The raster of `key`, made from `svg` when missing; null when it cannot be made.
  // `picture`: a source that holds a decoded picture, drawn instead of `svg`. `needSurface`:
  // its pixels are composed from, so they are kept whatever the size.
  Raster* Plain(const std::string& key, const std::string& svg, int width, int height,
                const Source* picture = nullptr, bool needSurface = false);
  Look Tinted(const std::string& key, Raster& plain, Color tint);
  // Keeps `surface` (taking it) as the raster of `key`; the surface itself only when asked to
  // or when tinted copies may be made from it.
  Raster* Adopt(const std::string& key, SDL_Surface* surface, bool keepSurface = false);
  bool BakesTint(int width, int height) const;
  void Drop(std::unordered_map<std::string, Raster>::iterator it);
  SDL_Texture* Placeholder();

  SDL_Renderer* renderer_;
  std::filesystem::path directory_;
  std::unordered_map<std::string, Source> sources_;
  std::unordered_map<std::string, Raster> rasters_;
  SDL_Texture* placeholder_ = nullptr;
  bool software_ = true;  // the renderer draws with the CPU: colour modulation is slow
  size_t bytes_ = 0;
  uint64_t frame_ = 0;
  uint64_t lastDrawn_ = UINT64_MAX;  // the frame whose rasters are on screen
};

}  // namespace sh
