/*
 * Turns a sprite name and a pixel size into a texture ready to draw, in stages: name to source,
 * source to raster, raster to tinted copy. Sprite calls go through Load, Plain and Tinted; Shape
 * brings its own SVG and skips Load. Plain, composed and tinted pictures share one map, told apart
 * by their key strings, and one byte count. A use stamps the raster with the current frame number,
 * and EndFrame, due after each frame's drawing, evicts by that stamp. Returned textures stay owned
 * by the cache and last until their raster is dropped.
 */
#include "platform/sdl/SpriteCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/assets/RuntimeImages.h"
#include "platform/engine/Log.h"
#include "platform/sdl/SdlImageDecoder.h"
#include "platform/sdl/SpriteLayout.h"
#include "platform/storage/BoundedRead.h"

namespace sh {

namespace {
constexpr uint64_t kKeepFrames = 600;  // ten seconds at 60 frames per second

// "coin" at 64 x 48 gives "coin@64x48". Composed appends the layout to this and Tinted appends '#'
// and the packed tint, so derived pictures get entries of their own.
std::string Key(const std::string& name, int width, int height) {
  return name + '@' + std::to_string(width) + 'x' + std::to_string(height);
}
}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer, std::filesystem::path directory)
    : renderer_(renderer), directory_(std::move(directory)) {
  // Downloaded pictures are checked with the same SDL_image that draws them.
  InstallSdlImageDecoder();
  // If the query fails, software_ keeps its default of true and small pictures get baked tints.
  SDL_RendererInfo info;
  if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0)
    software_ = (info.flags & SDL_RENDERER_ACCELERATED) == 0;
}

// The renderer must still exist here, since its textures are destroyed one by one. Clear leaves
// the placeholder alone, so it goes separately.
SpriteCache::~SpriteCache() {
  Clear();
  if (placeholder_) SDL_DestroyTexture(placeholder_);
}

// The entry is inserted before anything is read, so a failed name stays in the map with found
// false and is neither read nor logged again. References into an unordered_map survive later
// insertions, so callers may hold the result.
SpriteCache::Source& SpriteCache::Load(const std::string& name) {
  auto it = sources_.find(name);
  if (it != sources_.end()) return it->second;
  Source& source = sources_[name];
  if (const RuntimeImages::Image* image = RuntimeImages::Instance().Find(name)) {
    // Drawn whole, one pixel per unit, anchored at its lower-left corner.
    source.raster = image->pixels;
    // The origin is the top-left corner seen from the anchor with y down, so a picture 100 units
    // high anchored at its bottom starts at y = -100.
    source.info = Info{true, image->size, Vec2{0.0f, -image->size.y}, SliceBorders{}};
    return source;
  }
  std::filesystem::path file = directory_ / (name + ".svg");
  std::string error;
  std::optional<std::string> text = ReadFileAtMost(file, 8u << 20, error);
  if (!text) {
    Log::Error("Missing sprite '{0}' ({1}); drawing a placeholder.", name, error);
    return source;
  }
  std::optional<SvgHeader> header = ParseSvgHeader(*text);
  if (!header) {
    Log::Error("Sprite '{0}' ({1}) has no <svg> size; drawing a placeholder.", name, file.string());
    return source;
  }
  source.svg = std::move(*text);
  source.info = Info{true, header->size, header->origin, header->borders};
  return source;
}

const SpriteCache::Info& SpriteCache::Lookup(const std::string& name) { return Load(name).info; }

// Returns the cached raster unless its pixels are wanted and were not kept; then it is dropped and
// made again. The result is null when decoding or texture creation fails.
SpriteCache::Raster* SpriteCache::Plain(const std::string& key, const std::string& svg, int width,
                                        int height, const Source* picture, bool needSurface) {
  if (auto found = rasters_.find(key); found != rasters_.end()) {
    if (!needSurface || found->second.surface) {
      found->second.lastUsed = frame_;
      return &found->second;
    }
    Drop(found);  // made without its pixels, which are wanted now
  }
  SDL_Surface* loaded = nullptr;
  if (picture && picture->raster) {
    // Decoded already, off the game thread: only scaled here.
    const int w = static_cast<int>(picture->info.size.x);
    const int h = static_cast<int>(picture->info.size.y);
    // This surface borrows the source's buffer without copying, at four bytes per pixel, so
    // freeing it leaves the pixels alone. The const_cast only satisfies SDL's signature; the blit
    // just reads.
    SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<char*>(picture->raster->data()), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
    loaded = whole ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)
                   : nullptr;
    if (loaded) {
      // Without this, SDL would blend the picture onto the empty target instead of copying its
      // colour and alpha unchanged.
      SDL_SetSurfaceBlendMode(whole, SDL_BLENDMODE_NONE);
      SDL_BlitScaled(whole, nullptr, loaded, nullptr);
    }
    if (whole) SDL_FreeSurface(whole);
  } else {
    // The stream reads straight from `svg`, and the SVG loader does not close it, hence the close
    // here.
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    loaded = rw ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr;
    if (rw) SDL_RWclose(rw);
  }
  // Kept surfaces all share this format, which Composed and Tinted also use for their targets.
  SDL_Surface* surface =
      loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
  if (loaded) SDL_FreeSurface(loaded);
  return Adopt(key, surface, needSurface);
}

// The product is taken in 64 bits so large sizes cannot overflow. 512 x 512 still bakes; 513 x 512
// does not.
bool SpriteCache::BakesTint(int width, int height) const {
  return software_ && static_cast<int64_t>(width) * height <= kMaxBakedPixels;
}

// Owns `surface` from the call on, freeing it on failure too; a null one gives null. `key` must
// not be in the map, or the old raster's texture would leak and its bytes stay counted; callers
// come here after a miss or a Drop.
SpriteCache::Raster* SpriteCache::Adopt(const std::string& key, SDL_Surface* surface,
                                        bool keepSurface) {
  SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
  if (!texture) {
    if (surface) SDL_FreeSurface(surface);
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  // Measured before the surface may be freed below. A 64 x 64 picture counts 16384 bytes, or 32768
  // with its surface kept.
  const size_t pixelBytes = static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h) * 4;
  const bool keep = keepSurface || BakesTint(surface->w, surface->h);
  if (!keep) {
    SDL_FreeSurface(surface);
    surface = nullptr;
  }
  Raster& raster = rasters_[key];
  raster.surface = surface;
  raster.texture = texture;
  raster.bytes = pixelBytes * (keep ? 2 : 1);
  raster.lastUsed = frame_;
  bytes_ += raster.bytes;
  return &raster;
}

// Subtracts exactly what was added when the raster was made. Erasing invalidates this one
// iterator, and EndFrame relies on the others staying good.
void SpriteCache::Drop(std::unordered_map<std::string, Raster>::iterator it) {
  if (it->second.texture) SDL_DestroyTexture(it->second.texture);
  if (it->second.surface) SDL_FreeSurface(it->second.surface);
  bytes_ -= it->second.bytes;
  rasters_.erase(it);
}

// Rasterises the sprite at its natural size, then cuts and copies the pieces into one target
// picture. `pixelsPerUnit` is not part of the key, so after a scale change Clear must run or the
// old composition is reused.
SpriteCache::Look SpriteCache::Composed(const std::string& name, Layout layout, int width,
                                        int height, float pixelsPerUnit, Color tint) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  Source& source = Load(name);
  if (!source.info.found) return Look{Placeholder()};
  const Vec2 natural = source.info.size;
  // Rounded up: 100 units at 1.5 pixels per unit give 150 pixels, and 33 units give 50.
  int sw = std::max(1, static_cast<int>(std::ceil(natural.x * pixelsPerUnit)));
  int sh = std::max(1, static_cast<int>(std::ceil(natural.y * pixelsPerUnit)));
  std::string key = Key(name, width, height) + (layout == Layout::Sliced ? "/sliced" : "/tiled");
  auto found = rasters_.find(key);
  Raster* composed = found == rasters_.end() ? nullptr : &found->second;
  if (!composed) {
    Raster* plain = Plain(Key(name, sw, sh), source.svg, sw, sh, &source, true);
    if (!plain) return Look{Placeholder()};
    SDL_Surface* from = plain->surface;
    // Converts borders from board units to source pixels: 150 pixels for 100 units is 1.5, so a
    // 32-unit border becomes 48 pixels.
    float toPixels = static_cast<float>(from->w) / natural.x;
    const SliceBorders& b = source.info.borders;
    std::vector<Piece> pieces = layout == Layout::Sliced
                                    ? SlicePieces(from->w, from->h,
                                                  {b.left * toPixels, b.top * toPixels,
                                                   b.right * toPixels, b.bottom * toPixels},
                                                  width, height)
                                    : TilePieces(from->w, from->h, width, height);
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    // With no memory for the composition, the plain picture is returned, tinted by modulation.
    if (!out) return Look{plain->texture, tint};
    // Pieces must replace the target's transparent pixels, alpha included, not blend with them.
    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
    for (const Piece& p : pieces) {
      SDL_Rect src{p.source.x, p.source.y, p.source.w, p.source.h};
      SDL_Rect dst{p.target.x, p.target.y, p.target.w, p.target.h};
      if (src.w == dst.w && src.h == dst.h)
        SDL_BlitSurface(from, &src, out, &dst);
      else
        SDL_BlitScaled(from, &src, out, &dst);
    }
    composed = Adopt(key, out);
    if (!composed) return Look{Placeholder()};
  }
  // A hit refreshes the composition but not the plain raster it came from, which may age out on
  // its own.
  composed->lastUsed = frame_;
  return Tinted(key, *composed, tint);
}

// Near-white tints return the plain texture, a raster without a surface leaves the exact tint to
// the renderer, and the rest get a baked copy rounded to the nearest level. Alpha 0.5 becomes
// level 16, which is baked as 131 of 255.
SpriteCache::Look SpriteCache::Tinted(const std::string& key, Raster& plain, Color tint) {
  // 32 steps per channel: a tween passes through a few dozen cached copies at most.
  auto level = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 31.0f + 0.5f); };
  int r = level(tint.r);
  int g = level(tint.g);
  int b = level(tint.b);
  int a = level(tint.a);
  if (r == 31 && g == 31 && b == 31 && a == 31) return Look{plain.texture};
  if (!plain.surface) return Look{plain.texture, tint};
  // Five bits per channel, so each combination has its own number: white at alpha level 16 is
  // 1048560.
  std::string tintedKey = key + '#' + std::to_string(((r * 32 + g) * 32 + b) * 32 + a);
  if (auto found = rasters_.find(tintedKey); found != rasters_.end()) {
    found->second.lastUsed = frame_;
    return Look{found->second.texture};
  }
  auto byte = [](int l) { return static_cast<Uint8>(l * 255 / 31); };
  SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, plain.surface->w, plain.surface->h, 32,
                                                     SDL_PIXELFORMAT_ARGB8888);
  SDL_Texture* texture = nullptr;
  if (copy) {
    SDL_SetSurfaceColorMod(plain.surface, byte(r), byte(g), byte(b));
    SDL_SetSurfaceAlphaMod(plain.surface, byte(a));
    SDL_SetSurfaceBlendMode(plain.surface, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(plain.surface, nullptr, copy, nullptr);
    // The surface stays in the cache and Composed copies from it, so a leftover tint would colour
    // later compositions.
    SDL_SetSurfaceColorMod(plain.surface, 255, 255, 255);
    SDL_SetSurfaceAlphaMod(plain.surface, 255);
    texture = SDL_CreateTextureFromSurface(renderer_, copy);
    SDL_FreeSurface(copy);
  }
  if (!texture) return Look{plain.texture, tint};
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  // Inserting may rehash the map, but `plain` stays valid because elements do not move. No surface
  // is stored, so the bytes count once.
  Raster& raster = rasters_[tintedKey];
  raster.texture = texture;
  raster.bytes = static_cast<size_t>(plain.surface->w) * static_cast<size_t>(plain.surface->h) * 4;
  raster.lastUsed = frame_;
  bytes_ += raster.bytes;
  return Look{texture};
}

SpriteCache::Look SpriteCache::Texture(const std::string& name, int width, int height, Color tint) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  Source& source = Load(name);
  if (!source.info.found) return Look{Placeholder()};
  std::string key = Key(name, width, height);
  Raster* plain = Plain(key, source.svg, width, height, &source);
  if (!plain) {
    Log::Error("Sprite '{0}' could not be rasterised ({1}); drawing a placeholder.", name,
               SDL_GetError());
    // Later calls for this name, at whatever size, now return the placeholder at once, without
    // another attempt or log line.
    source.info.found = false;
    return Look{Placeholder()};
  }
  return Tinted(key, *plain, tint);
}

// The leading '#' separates a shape from a sprite of the same name. The SVG text is not in the
// key, so one name must stand for one drawing.
SpriteCache::Look SpriteCache::Shape(std::string_view name, const std::string& svg, int pixels,
                                     Color tint) {
  std::string key = "#";
  key += name;
  key += '@';
  key += std::to_string(pixels);
  Raster* plain = Plain(key, svg, pixels, pixels);
  return plain ? Tinted(key, *plain, tint) : Look{Placeholder()};
}

// Made on first need and kept outside the raster map, so it is neither counted nor evicted. Null
// if SDL cannot make it; the next call tries again.
SDL_Texture* SpriteCache::Placeholder() {
  if (placeholder_) return placeholder_;
  // Magenta with a dark cross: impossible to mistake for real art.
  constexpr int kSize = 32;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 200, 255));
  auto* px = static_cast<uint32_t*>(s->pixels);
  uint32_t dark = SDL_MapRGBA(s->format, 40, 0, 30, 255);
  int pitch = s->pitch / 4;
  // Both diagonals, three pixels thick: row 10 darkens columns 9 to 11 and, mirrored, 20 to 22.
  // The range check on j covers the mirrored column too.
  for (int i = 0; i < kSize; ++i)
    for (int t = -1; t <= 1; ++t) {
      int j = i + t;
      if (j < 0 || j >= kSize) continue;
      px[i * pitch + j] = dark;
      px[i * pitch + (kSize - 1 - j)] = dark;
    }
  for (int i = 0; i < kSize; ++i) {
    px[i] = px[(kSize - 1) * pitch + i] = px[i * pitch] = px[i * pitch + kSize - 1] = dark;
  }
  placeholder_ = SDL_CreateTextureFromSurface(renderer_, s);
  SDL_FreeSurface(s);
  return placeholder_;
}

void SpriteCache::EndFrame(bool drawn) {
  // Must come before the increment, because rasters drawn this frame carry the current number.
  // Skipped frames leave it unchanged, which protects the picture still on screen.
  if (drawn) lastDrawn_ = frame_;
  ++frame_;
  const bool over = rasters_.size() > kMaxRasters || bytes_ > kMaxBytes;
  if (frame_ % 60 != 0 && !over) return;
  auto onScreen = [this](const Raster& raster) { return raster.lastUsed == lastDrawn_; };
  if (over) {
    std::vector<std::unordered_map<std::string, Raster>::iterator> byAge;
    byAge.reserve(rasters_.size());
    for (auto it = rasters_.begin(); it != rasters_.end(); ++it)
      if (!onScreen(it->second)) byAge.push_back(it);
    // Oldest first, stopping once both limits hold. They can stay exceeded when the last drawn
    // frame alone needs more.
    std::sort(byAge.begin(), byAge.end(),
              [](const auto& a, const auto& b) { return a->second.lastUsed < b->second.lastUsed; });
    for (auto it : byAge) {
      if (rasters_.size() <= kMaxRasters && bytes_ <= kMaxBytes) break;
      Drop(it);
    }
  }
  for (auto it = rasters_.begin(); it != rasters_.end();) {
    auto next = std::next(it);
    // Under the limits, sweeps come every 60 frames: a raster last used in frame 100 survives the
    // sweep at 660 and goes at 720.
    if (!onScreen(it->second) && frame_ - it->second.lastUsed > kKeepFrames) Drop(it);
    it = next;
  }
}

// Sources and the placeholder stay, so sprites are rasterised again without rereading their files.
// Textures handed out earlier are dead after this.
void SpriteCache::Clear() {
  for (auto& [key, raster] : rasters_) {
    if (raster.texture) SDL_DestroyTexture(raster.texture);
    if (raster.surface) SDL_FreeSurface(raster.surface);
  }
  rasters_.clear();
  bytes_ = 0;
}

}  // namespace sh
