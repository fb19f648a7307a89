/*
 * Pulls sizing data out of an SVG's opening tag by plain text search, without an XML parser.
 * ParseSvgHeader isolates the tag, and the helpers find a quoted attribute and turn its text into
 * numbers. A missing or unusable value comes back as null or a short count, which makes the parser
 * fall back to its next source.
 */
#include "platform/sdl/SvgHeader.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace sh {

namespace {
// The value of attribute `name` inside the tag text, if present.
std::optional<std::string> Attribute(std::string_view tag, std::string_view name) {
  size_t at = 0;
  while ((at = tag.find(name, at)) != std::string_view::npos) {
    bool wordStart = at == 0 || tag[at - 1] == ' ' || tag[at - 1] == '\n' || tag[at - 1] == '\t' ||
                     tag[at - 1] == '\r';
    size_t eq = at + name.size();
    while (eq < tag.size() && tag[eq] == ' ') ++eq;
    // The name must follow whitespace and lead to an equals sign, so a search for width passes
    // over stroke-width.
    if (wordStart && eq < tag.size() && tag[eq] == '=') {
      size_t open = tag.find_first_of("\"'", eq);
      if (open == std::string_view::npos) return std::nullopt;
      size_t close = tag.find(tag[open], open + 1);
      if (close == std::string_view::npos) return std::nullopt;
      return std::string(tag.substr(open + 1, close - open - 1));
    }
    at = eq;
  }
  return std::nullopt;
}

// Leading number of a length ("128", "128px", "12.5"); units other than px count as px.
std::optional<float> Length(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  char* end = nullptr;
  float v = std::strtof(text->c_str(), &end);
  // A percentage has no absolute size, so it counts as absent, as do zero and negative lengths.
  if (end == text->c_str() || v <= 0.0f || text->find('%') != std::string::npos)
    return std::nullopt;
  return v;
}

// Stops at the first text that is not a number and returns how many values were stored, so callers
// must check the count before using them.
int Numbers(const std::string& text, float* out, int max) {
  int n = 0;
  const char* p = text.c_str();
  while (n < max && *p) {
    while (*p == ' ' || *p == ',' || *p == '\t' || *p == '\n') ++p;
    if (!*p) break;
    char* end = nullptr;
    float v = std::strtof(p, &end);
    if (end == p) break;
    out[n++] = v;
    p = end;
  }
  return n;
}
}  // namespace

std::optional<SvgHeader> ParseSvgHeader(std::string_view svg) {
  size_t open = svg.find("<svg");
  if (open == std::string_view::npos) return std::nullopt;
  size_t close = svg.find('>', open);
  if (close == std::string_view::npos) return std::nullopt;
  std::string_view tag = svg.substr(open + 4, close - open - 4);

  SvgHeader header;
  std::optional<float> w = Length(Attribute(tag, "width"));
  std::optional<float> h = Length(Attribute(tag, "height"));
  float box[4] = {};
  std::optional<std::string> viewBox = Attribute(tag, "viewBox");
  // A viewBox needs all four numbers and a positive size to win over width and height.
  bool hasBox = viewBox && Numbers(*viewBox, box, 4) == 4 && box[2] > 0 && box[3] > 0;
  if (hasBox) {
    header.size = {box[2], box[3]};
    header.origin = {box[0], box[1]};
  } else if (w && h) {
    header.size = {*w, *h};
    // Without a viewBox the anchor is the centre: 128 by 64 gives origin (-64, -32) and default
    // borders of 16.
    header.origin = {-*w / 2, -*h / 2};
  } else {
    return std::nullopt;
  }
  float shortSide = std::min(header.size.x, header.size.y);
  header.borders = {shortSide / 4, shortSide / 4, shortSide / 4, shortSide / 4};
  if (std::optional<std::string> slice = Attribute(tag, "data-slice")) {
    float b[4] = {};
    int n = Numbers(*slice, b, 4);
    // One number serves all four sides; two or three leave the default borders in place.
    if (n == 1) header.borders = {b[0], b[0], b[0], b[0]};
    if (n == 4) header.borders = {b[0], b[1], b[2], b[3]};
  }
  return header;
}

}  // namespace sh
