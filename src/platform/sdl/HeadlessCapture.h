#pragma once
// Plays the game without a window for a number of displayed frames, drawing
// each into an offscreen software target, and writes the last one as a PNG.

#include <filesystem>
#include <functional>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/sdl/SdlRenderer.h"

namespace sh {

struct CaptureConfig {
  int width = 720;
  int height = 1280;
  int frames = 1;  // displayed frames of 1/60 s each
  int speed = 1;   // logic steps per displayed frame
  std::filesystem::path png;
  RendererConfig renderer;
};

// False with `error` set when SDL cannot start or the PNG cannot be written.
bool CaptureFrames(Engine& engine, const CaptureConfig& config, std::string& error,
                   const std::function<void()>& afterStep = {});

}  // namespace sh
