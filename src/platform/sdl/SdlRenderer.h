#pragma once
// Draws the scene graph with SDL: sprites (simple, 9-sliced, tiled), text
// labels, animation clip parts and particles, in draw order, through the
// portrait camera. Also writes what it drew to a PNG.

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/engine/Node.h"
#include "platform/sdl/Camera.h"
#include "platform/sdl/DrawList.h"
#include "platform/sdl/ParticleSystem.h"
#include "platform/sdl/SpriteCache.h"
#include "platform/sdl/TextRenderer.h"

namespace sh {

class ClipSet;

struct RendererConfig {
  std::filesystem::path spritesDir;              // empty: AssetsDir()/sprites
  std::vector<std::filesystem::path> fontChain;  // empty: the chain for `language`
  std::string language = "English";
};

class SdlRenderer {
 public:
  struct Stats {
    size_t items = 0;
    size_t particles = 0;
  };

  // `clips` may be null (clips then draw nothing); it must outlive the renderer.
  SdlRenderer(SDL_Renderer* renderer, const ClipSet* clips, RendererConfig config = {});
  ~SdlRenderer();
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // Clears the target and draws everything active under `root` at game time `now`.
  void Render(const Node& root, double now);
  // Draws labels with the fonts of `language` from now on (English's when it has none).
  void SetLanguage(const std::string& language);
  // Render in two halves, so that a frame that looks like the last one need not be drawn:
  // Prepare collects what `root` shows at `now` and returns its digests; then either
  // DrawPrepared draws it or SkipPrepared lets it go.
  struct Digests {
    uint64_t all = 0;     // the whole picture
    uint64_t steady = 0;  // leaving out idle loops (looping clips and particle effects)
  };
  Digests Prepare(const Node& root, double now);
  void DrawPrepared(double now);
  void SkipPrepared();
  // Writes the target's pixels as they are now; false (logged) on failure.
  bool RenderToPng(const std::filesystem::path& file);

  Camera& camera() { return camera_; }
  TextRenderer& text() { return *text_; }
  SpriteCache& sprites() { return *sprites_; }
  const Stats& LastStats() const { return stats_; }

 private:
  void FitCamera();
  void DrawItem(const sh::DrawItem& item, double now);
  void DrawSprite(const SpriteRenderer& sprite, const WorldTransform& world);
  void DrawText(const TextLabel& label, const WorldTransform& world);
  void DrawClipSprite(const ClipSprite& part);
  void DrawParticles(const ParticleEffect& effect, uint64_t sceneOrder, const WorldTransform& world,
                     double now);
  // A whole texture on a rectangle of the sprite's local space (centre origin, y up).
  void DrawPiece(SDL_Texture* texture, float left, float top, float right, float bottom,
                 const WorldTransform& world, bool flipX, bool flipY, Color color);

  SDL_Renderer* renderer_;
  const ClipSet* clips_;
  Camera camera_;
  std::unique_ptr<SpriteCache> sprites_;
  std::unique_ptr<TextRenderer> text_;
  ParticleSystem particles_;
  DrawList list_;
  Stats stats_;
  float fittedScale_ = 0.0f;
  int fontChanges_ = 0;
  // The renderer whose fonts measure labels for the game (the latest made).
  static const SdlRenderer* measuring_;
};

// The fonts for a language, first choice first.
std::vector<std::filesystem::path> DefaultFontChain(const std::string& language);

}  // namespace sh
