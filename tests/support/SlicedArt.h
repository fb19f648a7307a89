#pragma once
// Finds panels drawn at their art's own small size: a sprite whose art is cut for slicing,
// asked for a bigger size, but drawn simple (the renderer then ignores the size).

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/engine/Node.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/sdl/SvgHeader.h"

namespace sh::test {

inline std::vector<std::string> PanelsAtArtSize(const Node& root) {
  std::vector<SpriteRenderer*> sprites;
  root.GetComponentsInChildren(sprites);
  std::vector<std::string> wrong;
  for (const SpriteRenderer* s : sprites) {
    if (!s->enabled || s->drawMode != SpriteRenderer::DrawMode::Simple) continue;
    std::ifstream in(std::filesystem::path(SH_ASSETS_DIR) / "sprites" / (s->spriteName + ".svg"));
    const std::string svg{std::istreambuf_iterator<char>(in), {}};
    if (svg.find("data-slice=") == std::string::npos) continue;
    const auto header = ParseSvgHeader(svg);
    if (header && (s->size.x > header->size.x * 1.5f || s->size.y > header->size.y * 1.5f))
      wrong.push_back(s->node()->name + " (" + s->spriteName + ")");
  }
  return wrong;
}

}  // namespace sh::test
