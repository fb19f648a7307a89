/*
 * Draws a scene through SDL, in two halves so that an unchanged picture need not be drawn again.
 * Prepare fits the camera, flattens the tree into list_ and returns digests to compare with the
 * last ones; the caller then finishes the frame with DrawPrepared or, to keep the old picture,
 * SkipPrepared, both of which let the particles and texture caches end their frame. Sprites, text
 * and clip parts meet in DrawPiece, which maps board units to pixels; particles are copied
 * directly. RenderToPng saves what the target holds.
 */
#include "platform/sdl/SdlRenderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

#include "platform/assets/AssetPaths.h"
#include "platform/engine/Log.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/sdl/ClipSet.h"
#include "platform/sdl/FrameDigest.h"
#include "platform/sdl/ParticleLooks.h"
#include "platform/storage/AtomicFile.h"
#include "platform/text/FontChain.h"

namespace sh {

namespace {
// Behind the board and bar; the letterbox outside the view is darker still.
constexpr SDL_Color kBackground{46, 33, 27, 255};
constexpr SDL_Color kLetterbox{16, 10, 8, 255};

Uint8 Channel(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Rasters round up, so neighbouring tiles drawn at their raster size overlap a
// hair instead of leaving a gap.
int Pixels(float units, float scale) {
  // The 0.01 keeps rounding noise from adding a pixel: 10 units at scale 1.5 stay 15, while 10.1
  // units (15.15) become 16. The result is at least 1, even for a size of 0.
  return std::max(1, static_cast<int>(std::ceil(units * scale - 0.01f)));
}
}  // namespace

std::vector<std::filesystem::path> DefaultFontChain(const std::string& language) {
  return FontFallbackChain(language);
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const ClipSet* clips, RendererConfig config)
    : renderer_(renderer), clips_(clips) {
  std::filesystem::path dir =
      config.spritesDir.empty() ? AssetsDir() / "sprites" : config.spritesDir;
  sprites_ = std::make_unique<SpriteCache>(renderer_, dir);
  std::vector<std::filesystem::path> fonts =
      config.fontChain.empty() ? DefaultFontChain(config.language) : config.fontChain;
  text_ = std::make_unique<TextRenderer>(renderer_, std::move(fonts));
  // Bubbles size themselves to their text as this renderer will draw it (with its fonts of the
  // moment: a new language brings new ones).
  TextLabel::measurer = [this](const TextLabel& label) { return text_->PreferredSize(label); };
  measuring_ = this;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  FitCamera();
}

SdlRenderer::~SdlRenderer() {
  // The measurer captured this renderer, so it must go with it. If a newer renderer has put its
  // own in place, clearing it here would leave that one's labels unmeasured.
  if (measuring_ != this) return;
  TextLabel::measurer = nullptr;
  measuring_ = nullptr;
}

const SdlRenderer* SdlRenderer::measuring_ = nullptr;

void SdlRenderer::SetLanguage(const std::string& language) {
  std::vector<std::filesystem::path> fonts = DefaultFontChain(language);
  if (fonts.empty()) {
    Log::Warning("No font found for {0}; the English fonts are used", language);
    fonts = DefaultFontChain("English");
  }
  text_ = std::make_unique<TextRenderer>(renderer_, std::move(fonts));
  // Prepare adds this count to both digests, so a screen whose texts kept their wording still gets
  // new ones.
  ++fontChanges_;  // the same texts look different now
}

void SdlRenderer::FitCamera() {
  int w = 0;
  int h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
  if (w == camera_.WindowWidth() && h == camera_.WindowHeight()) return;
  // A window can change size with its scale unchanged, when just the letterbox grows; the rasters
  // then still fit and are kept.
  camera_.Fit(w, h);
  // Rasters are made for one scale: a new window size rasterises again.
  if (camera_.Scale() != fittedScale_) {
    sprites_->Clear();
    text_->Clear();
    fittedScale_ = camera_.Scale();
  }
}

void SdlRenderer::Render(const Node& root, double now) {
  Prepare(root, now);
  DrawPrepared(now);
}

SdlRenderer::Digests SdlRenderer::Prepare(const Node& root, double now) {
  FitCamera();
  ClipExpander expand;
  if (clips_ && clips_->Loaded())
    expand = [this](const AnimationClip& clip, const WorldTransform& world,
                    std::vector<ClipSpriteOut>& out) { clips_->Expand(clip, world, out); };
  list_.Collect(root, expand);
  // The window size, scale and font count go in first, because the same draw list gives a
  // different picture when one of them changes.
  FrameDigest all;
  all.Add(camera_.WindowWidth());
  all.Add(camera_.WindowHeight());
  all.Add(camera_.Scale());
  all.Add(fontChanges_);
  // Starts equal to all but takes no time from looping effects, so it can stay the same while all
  // changes: a looping effect with live particles adds now to all alone, a one-shot adds it to
  // both.
  FrameDigest steady = all;
  // Live particles move every step: a frame with any is never the same as the last.
  for (const sh::DrawItem& item : list_.Items()) {
    if (item.kind != sh::DrawItem::Kind::Particles) continue;
    const std::vector<Particle>* live = particles_.Update(*item.particles, item.sceneOrder, now);
    if (!live || live->empty()) continue;
    all.Add(now);
    if (!item.particles->looping) steady.Add(now);
  }
  auto loopsOnly = [this](const AnimationClip& clip) { return !clips_ || clips_->LoopsOnly(clip); };
  DigestDrawList(list_, loopsOnly, all, steady);
  return Digests{all.Value(), steady.Value()};
}

void SdlRenderer::SkipPrepared() {
  particles_.EndFrame();
  // The caches age while the picture stands still too: a screen left for another one that
  // then rests lets its textures go.
  sprites_->EndFrame(false);
  text_->EndFrame(false);
}

void SdlRenderer::DrawPrepared(double now) {
  // Opaque fills: a blended fill is a slow per-pixel path in the software renderer.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, kLetterbox.r, kLetterbox.g, kLetterbox.b, kLetterbox.a);
  SDL_RenderClear(renderer_);
  PixelRect v = camera_.Viewport();
  SDL_Rect view{v.x, v.y, v.w, v.h};
  SDL_SetRenderDrawColor(renderer_, kBackground.r, kBackground.g, kBackground.b, kBackground.a);
  SDL_RenderFillRect(renderer_, &view);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  // The letterbox stays clear: the border strips reach past the view's sides.
  SDL_RenderSetClipRect(renderer_, &view);
  stats_ = Stats{list_.Items().size(), 0};
  for (const sh::DrawItem& item : list_.Items()) DrawItem(item, now);
  SDL_RenderSetClipRect(renderer_, nullptr);
  particles_.EndFrame();
  sprites_->EndFrame(true);
  text_->EndFrame(true);
}

void SdlRenderer::DrawItem(const sh::DrawItem& item, double now) {
  switch (item.kind) {
    case sh::DrawItem::Kind::Sprite:
      DrawSprite(*item.sprite, item.transform);
      break;
    case sh::DrawItem::Kind::Text:
      DrawText(*item.text, item.transform);
      break;
    case sh::DrawItem::Kind::ClipSprite:
      DrawClipSprite(list_.ClipSprites()[item.clipSprite]);
      break;
    case sh::DrawItem::Kind::Particles:
      DrawParticles(*item.particles, item.sceneOrder, item.transform, now);
      break;
  }
}

// The edges are in the node's own board units with y up, so top is above bottom. The world
// transform moves just the centre; the size is scaled separately and the turn is left to SDL,
// which rotates about the middle of the target rectangle.
void SdlRenderer::DrawPiece(SDL_Texture* texture, float left, float top, float right, float bottom,
                            const WorldTransform& world, bool flipX, bool flipY, Color color) {
  if (!texture) return;
  float cx = (left + right) * 0.5f;
  float cy = (top + bottom) * 0.5f;
  // A flip mirrors about the node, not about the picture: art from 10 to 30 has its centre at 20,
  // and flipped at -20.
  if (flipX) cx = -cx;
  if (flipY) cy = -cy;
  Vec2 centre = world.Apply({cx, cy});
  float scale = camera_.Scale();
  float w = std::fabs((right - left) * world.scale.x) * scale;
  float h = std::fabs((top - bottom) * world.scale.y) * scale;
  if (w < 0.01f || h < 0.01f) return;
  Vec2 at = camera_.WorldToScreen(centre.x, centre.y);
  // Off screen (with room for any rotation): nothing to draw.
  float reach = (w + h) * 0.5f;
  // Half of w + h is no less than half the diagonal, so no rotation is dropped while it still
  // shows: for 100 by 60 the reach is 80 and the half diagonal about 58.
  if (at.x + reach < 0 || at.y + reach < 0 || at.x - reach > camera_.WindowWidth() ||
      at.y - reach > camera_.WindowHeight())
    return;
  SDL_FRect to{at.x - w * 0.5f, at.y - h * 0.5f, w, h};
  // The mods stay on the cached texture, so they are set before each copy, white included;
  // otherwise the last user's tint would show.
  SDL_SetTextureColorMod(texture, Channel(color.r), Channel(color.g), Channel(color.b));
  SDL_SetTextureAlphaMod(texture, Channel(color.a));
  // A flip on a node that is already mirrored cancels out. The sizes above lost the sign of the
  // scale, so it is accounted for here.
  bool mirrorX = flipX != (world.scale.x < 0.0f);
  bool mirrorY = flipY != (world.scale.y < 0.0f);
  // The screen's y runs down, so a counter-clockwise turn is a negative SDL angle.
  double degrees = -static_cast<double>(world.rotation) * 180.0 / std::numbers::pi;
  // Brings whole turns back to about 0, so that a node turned by 360 degrees takes the unturned
  // path below.
  degrees = std::remainder(degrees, 360.0);
  // Unturned pictures snap to whole pixels; one within a pixel and a half of its
  // raster's size is copied at that size, the fast unscaled copy.
  auto x0 = static_cast<int>(std::lround(to.x));
  auto y0 = static_cast<int>(std::lround(to.y));
  // The width comes from the rounded edges, not from rounding w, so pieces sharing an edge meet: x
  // 10.4 and width 20.2 give 10 to 31, 21 pixels. A raster 22 wide then raises that to 22 for the
  // unscaled copy.
  SDL_Rect snapped{x0, y0, static_cast<int>(std::lround(to.x + to.w)) - x0,
                   static_cast<int>(std::lround(to.y + to.h)) - y0};
  int tw = 0;
  int th = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
  if (std::abs(tw - snapped.w) <= 1 && std::abs(th - snapped.h) <= 1) {
    snapped.w = tw;
    snapped.h = th;
  }
  if (std::fabs(degrees) < 0.01) {
    if (snapped.w <= 0 || snapped.h <= 0) return;
    if (!mirrorX && !mirrorY) {
      SDL_RenderCopy(renderer_, texture, nullptr, &snapped);
      return;
    }
  }
  int flip = (mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (mirrorY ? SDL_FLIP_VERTICAL : 0);
  if (std::fabs(degrees) < 0.01) {
    SDL_RenderCopyEx(renderer_, texture, nullptr, &snapped, 0.0, nullptr,
                     static_cast<SDL_RendererFlip>(flip));
    return;
  }
  SDL_RenderCopyExF(renderer_, texture, nullptr, &to, degrees, nullptr,
                    static_cast<SDL_RendererFlip>(flip));
}

void SdlRenderer::DrawSprite(const SpriteRenderer& sprite, const WorldTransform& world) {
  float scale = camera_.Scale();
  // These sizes leave out world.scale, so a node that grows or shrinks asks for the same raster
  // and DrawPiece scales the copy.
  int w = Pixels(sprite.size.x, scale);
  int h = Pixels(sprite.size.y, scale);
  const SpriteCache::Info& info = sprites_->Lookup(sprite.spriteName);
  if (sprite.drawMode == SpriteRenderer::DrawMode::Simple && info.found) {
    // A simple sprite shows the art at its own size, its anchor on the node.
    SpriteCache::Look look = sprites_->Texture(sprite.spriteName, Pixels(info.size.x, scale),
                                               Pixels(info.size.y, scale), sprite.color);
    // Art y runs down and board y up, hence the minus signs: origin (-10, -30) with size (20, 40)
    // gives top 30 and bottom -10.
    DrawPiece(look.texture, info.origin.x, -info.origin.y, info.origin.x + info.size.x,
              -(info.origin.y + info.size.y), world, sprite.flipX, sprite.flipY, look.modulate);
    return;
  }
  // Sliced and tiled sprites (and a missing one's placeholder) fill `size` about the node.
  SpriteCache::Look look;
  // Stretched art is rastered at its own size and scaled to the sprite's size by DrawPiece,
  // whereas sliced and tiled art is composed at the target's pixels, so its corners or tiles are
  // not stretched. Simple reaches this chain just when its art was not found.
  if (sprite.drawMode == SpriteRenderer::DrawMode::Stretched && info.found)
    look = sprites_->Texture(sprite.spriteName, Pixels(info.size.x, scale),
                             Pixels(info.size.y, scale), sprite.color);
  else if (sprite.drawMode == SpriteRenderer::DrawMode::Simple ||
           sprite.drawMode == SpriteRenderer::DrawMode::Stretched)
    look = sprites_->Texture(sprite.spriteName, w, h, sprite.color);
  else
    look = sprites_->Composed(sprite.spriteName,
                              sprite.drawMode == SpriteRenderer::DrawMode::Sliced
                                  ? SpriteCache::Layout::Sliced
                                  : SpriteCache::Layout::Tiled,
                              w, h, scale, sprite.color);
  float hw = sprite.size.x * 0.5f;
  float hh = sprite.size.y * 0.5f;
  DrawPiece(look.texture, -hw, hh, hw, -hh, world, sprite.flipX, sprite.flipY, look.modulate);
}

void SdlRenderer::DrawText(const TextLabel& label, const WorldTransform& world) {
  float scale = camera_.Scale();
  int pixelSize = Pixels(label.fontSize, scale);
  int wrap = label.wrapWidth > 0.0f ? Pixels(label.wrapWidth, scale) : 0;
  // With both box sides positive, Fit decides the font size and the wrap, and the label's own
  // wrapWidth no longer counts.
  if (label.fitBox.x > 0.0f && label.fitBox.y > 0.0f) {
    TextRenderer::Fitted fit =
        text_->Fit(label.text, pixelSize, Pixels(label.minFontSize, scale),
                   Pixels(label.fitBox.x, scale), Pixels(label.fitBox.y, scale));
    pixelSize = fit.pixelSize;
    wrap = fit.wrapPixels;
  }
  const TextRenderer::Block* block = text_->Render(label.text, pixelSize, wrap, label.align);
  if (!block) return;
  // Back to board units, so that DrawPiece multiplies by the same scale and, on an unscaled node,
  // gets the raster's own size: 150 pixels at scale 1.5 are 100 units.
  float w = static_cast<float>(block->width) / scale;
  float h = static_cast<float>(block->height) / scale;
  // The node marks the left edge, the right edge or the middle of the text by its alignment;
  // vertically it marks the middle.
  float left = label.align == TextLabel::Align::Left    ? 0.0f
               : label.align == TextLabel::Align::Right ? -w
                                                        : -w / 2;
  // Text reads left to right even on a unit that faces left (a mirrored parent).
  WorldTransform upright = world;
  upright.scale = Vec2{std::fabs(world.scale.x), std::fabs(world.scale.y)};
  DrawPiece(block->texture, left, h / 2, left + w, -h / 2, upright, false, false, label.color);
}

// No flip flags are passed: a mirrored part shows as a negative scale in its transform, which
// DrawPiece turns into a flip.
void SdlRenderer::DrawClipSprite(const ClipSprite& part) {
  const SpriteCache::Info& info = sprites_->Lookup(part.sprite);
  float scale = camera_.Scale();
  SpriteCache::Look look = sprites_->Texture(part.sprite, Pixels(info.size.x, scale),
                                             Pixels(info.size.y, scale), part.tint);
  DrawPiece(look.texture, info.origin.x, -info.origin.y, info.origin.x + info.size.x,
            -(info.origin.y + info.size.y), part.transform, false, false, look.modulate);
}

void SdlRenderer::DrawParticles(const ParticleEffect& effect, uint64_t sceneOrder,
                                const WorldTransform& world, double now) {
  const std::vector<Particle>* particles = particles_.Update(effect, sceneOrder, now);
  const ParticleStyle* style = particles_.StyleOf(effect);
  if (!particles || !style) return;
  stats_.particles += particles->size();
  float scale = camera_.Scale();
  for (const Particle& p : *particles) {
    const EmitterStyle& e = style->emitters[p.emitter];
    float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
    float size = (e.sizeStart + (e.sizeEnd - e.sizeStart) * t) * p.sizeScale;
    Color c{e.color.r + (e.colorEnd.r - e.color.r) * t, e.color.g + (e.colorEnd.g - e.color.g) * t,
            e.color.b + (e.colorEnd.b - e.color.b) * t, e.color.a + (e.colorEnd.a - e.color.a) * t};
    float fade = 1.0f;
    // fadeIn and fadeOut are shares of the particle's life, and zero turns one off without a
    // division. With fadeIn 0.2, t 0.1 gives 0.5; where both overlap, the smaller wins.
    if (e.fadeIn > 0.0f) fade = std::min(fade, t / e.fadeIn);
    if (e.fadeOut > 0.0f) fade = std::min(fade, (1.0f - t) / e.fadeOut);
    const Color& tint = effect.startColor;
    c = Color{c.r * tint.r, c.g * tint.g, c.b * tint.b,
              c.a * tint.a * std::clamp(fade, 0.0f, 1.0f)};
    if (c.a <= 0.004f || size <= 0.0f) continue;
    // Drawn at whole, even pixel sizes from tinted rasters: one plain copy each.
    float pixels = size * scale * std::sqrt(std::fabs(world.scale.x * world.scale.y));
    // The root of the scale product makes one square size from uneven scales: 4 by 1 counts as 2.
    // Even sizes keep px / 2 exact and the number of rasters small: 13.2 pixels become round(6.6)
    // * 2 = 14.
    int px = std::max(2, static_cast<int>(std::lround(pixels / 2.0f)) * 2);
    SpriteCache::Look look =
        sprites_->Shape(ParticleLookName(e.look), ParticleLookSvg(e.look), px, c);
    SDL_Texture* texture = look.texture;
    if (!texture) continue;
    Vec2 centre = world.Apply(p.position);
    Vec2 at = camera_.WorldToScreen(centre.x, centre.y);
    SDL_Rect to{static_cast<int>(std::lround(at.x)) - px / 2,
                static_cast<int>(std::lround(at.y)) - px / 2, px, px};
    if (to.x + px < 0 || to.y + px < 0 || to.x > camera_.WindowWidth() ||
        to.y > camera_.WindowHeight())
      continue;
    SDL_SetTextureColorMod(texture, Channel(look.modulate.r), Channel(look.modulate.g),
                           Channel(look.modulate.b));
    SDL_SetTextureAlphaMod(texture, Channel(look.modulate.a));
    SDL_RenderCopy(renderer_, texture, nullptr, &to);
  }
}

namespace {
// A growing file in memory for SDL_image to write a PNG into, so that the file itself is
// written whole through the atomic writer.
struct MemoryFile {
  std::string bytes;
  // May point past the end after a seek; MemoryWrite then fills the gap with zeros.
  size_t at = 0;
};

MemoryFile& Of(SDL_RWops* rw) { return *static_cast<MemoryFile*>(rw->hidden.unknown.data1); }

Sint64 MemorySize(SDL_RWops* rw) { return static_cast<Sint64>(Of(rw).bytes.size()); }

Sint64 MemorySeek(SDL_RWops* rw, Sint64 offset, int whence) {
  MemoryFile& m = Of(rw);
  const Sint64 base = whence == RW_SEEK_SET   ? 0
                      : whence == RW_SEEK_CUR ? static_cast<Sint64>(m.at)
                                              : static_cast<Sint64>(m.bytes.size());
  // A target before the start fails and leaves the position as it was; one past the end is
  // allowed.
  if (base + offset < 0) return -1;
  m.at = static_cast<size_t>(base + offset);
  return base + offset;
}

size_t MemoryRead(SDL_RWops*, void*, size_t, size_t) { return 0; }

size_t MemoryWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  MemoryFile& m = Of(rw);
  const size_t n = size * count;
  // Grows just for what runs past the end, so a write after seeking back overwrites bytes in
  // place.
  if (m.at + n > m.bytes.size()) m.bytes.resize(m.at + n);
  std::memcpy(m.bytes.data() + m.at, data, n);
  m.at += n;
  // SDL expects the number of objects written here, not of bytes.
  return count;
}

int MemoryClose(SDL_RWops* rw) {
  // Frees the stream alone: the bytes live in SavePng's own variable, which still needs them after
  // the close.
  SDL_FreeRW(rw);
  return 0;
}

bool SavePng(SDL_Surface* shot, const std::filesystem::path& file, std::string& error) {
  MemoryFile png;
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) {
    error = SDL_GetError();
    return false;
  }
  rw->size = MemorySize;
  rw->seek = MemorySeek;
  rw->read = MemoryRead;
  rw->write = MemoryWrite;
  rw->close = MemoryClose;
  rw->hidden.unknown.data1 = &png;
  if (IMG_SavePNG_RW(shot, rw, 1) != 0) {
    error = SDL_GetError();
    return false;
  }
  // Reached after a complete encode, so a failed one leaves an existing file as it was.
  return AtomicWriteFile(file, png.bytes, &error);
}
}  // namespace

// Reads back the current render target, so call it after drawing and before presenting, since SDL
// does not define the content after that.
bool SdlRenderer::RenderToPng(const std::filesystem::path& file) {
  int w = 0;
  int h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) {
    Log::Error("Screenshot {0}: no render target ({1}).", file.string(), SDL_GetError());
    return false;
  }
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!shot) return false;
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels,
                                 shot->pitch) == 0;
  std::string error = ok ? "" : SDL_GetError();
  if (ok) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    ok = SavePng(shot, file, error);
  }
  if (!ok) Log::Error("Screenshot {0} could not be written: {1}", file.string(), error);
  SDL_FreeSurface(shot);
  return ok;
}

}  // namespace sh
