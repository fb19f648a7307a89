#pragma once
// The small white shapes particles are drawn with, as SVG text (tinted when drawn).

#include <string>

#include "platform/sdl/ParticleStyles.h"

namespace sh {

const std::string& ParticleLookSvg(EmitterStyle::Look look);
const char* ParticleLookName(EmitterStyle::Look look);

}  // namespace sh
