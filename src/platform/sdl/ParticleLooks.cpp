/*
 * Maps each particle look to its SVG text and to a short name, through two switches that must be
 * kept in step when a look is added. The texts are function statics, built on the first call, so
 * the returned references stay valid while the program runs.
 */
#include "platform/sdl/ParticleLooks.h"

namespace sh {

const std::string& ParticleLookSvg(EmitterStyle::Look look) {
  static const std::string soft =
      R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64"><defs>)svg"
      R"svg(<radialGradient id="g" cx="32" cy="32" r="32" gradientUnits="userSpaceOnUse">)svg"
      R"svg(<stop offset="0" stop-color="#fff" stop-opacity="1"/>)svg"
      R"svg(<stop offset="0.5" stop-color="#fff" stop-opacity="0.6"/>)svg"
      R"svg(<stop offset="1" stop-color="#fff" stop-opacity="0"/></radialGradient></defs>)svg"
      R"svg(<circle cx="32" cy="32" r="32" fill="url(#g)"/></svg>)svg";
  // Radius 14 in a 32 wide picture leaves 2 units clear on each side.
  static const std::string dot =
      R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32">)svg"
      R"svg(<circle cx="16" cy="16" r="14" fill="#fff"/></svg>)svg";
  // Four points touch the middles of the picture's sides, and the notches between them lie 5 units
  // from the centre on each axis.
  static const std::string star =
      R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48">)svg"
      R"svg(<path d="M24 0 L29 19 L48 24 L29 29 L24 48 L19 29 L0 24 L19 19 Z" fill="#fff"/></svg>)svg";
  // Solid out to 0.35 of the radius, 5.6 of 16 units, then fading to nothing at the rim, which
  // gives a harder core than the soft look.
  static const std::string spark =
      R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32"><defs>)svg"
      R"svg(<radialGradient id="s" cx="16" cy="16" r="16" gradientUnits="userSpaceOnUse">)svg"
      R"svg(<stop offset="0" stop-color="#fff" stop-opacity="1"/>)svg"
      R"svg(<stop offset="0.35" stop-color="#fff" stop-opacity="1"/>)svg"
      R"svg(<stop offset="1" stop-color="#fff" stop-opacity="0"/></radialGradient></defs>)svg"
      R"svg(<circle cx="16" cy="16" r="16" fill="url(#s)"/></svg>)svg";
  switch (look) {
    case EmitterStyle::Look::Dot:
      return dot;
    case EmitterStyle::Look::Star:
      return star;
    case EmitterStyle::Look::Spark:
      return spark;
    case EmitterStyle::Look::Soft:
      // Soft leaves the switch for the shared return, which also catches values outside the enum.
      break;
  }
  return soft;
}

const char* ParticleLookName(EmitterStyle::Look look) {
  switch (look) {
    case EmitterStyle::Look::Dot:
      return "dot";
    case EmitterStyle::Look::Star:
      return "star";
    case EmitterStyle::Look::Spark:
      return "spark";
    case EmitterStyle::Look::Soft:
      break;
  }
  return "soft";
}

}  // namespace sh
