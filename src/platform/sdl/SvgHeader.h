#pragma once
// What the renderer reads from an SVG file's root element before rasterising
// it: its natural size in board units and, for 9-sliced sprites, the borders.

#include <optional>
#include <string_view>

#include "platform/engine/Geometry.h"

namespace sh {

struct SliceBorders {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
};

// The art draws in board units with the sprite's anchor at the viewBox's (0, 0).
struct SvgHeader {
  Vec2 size;             // the viewBox's width and height, else width and height
  Vec2 origin;           // the viewBox's top-left corner (y down); centred without a viewBox
  SliceBorders borders;  // data-slice="left top right bottom", else a quarter of the short side
};

// Null when the text has no <svg> element with a usable size.
std::optional<SvgHeader> ParseSvgHeader(std::string_view svg);

}  // namespace sh
