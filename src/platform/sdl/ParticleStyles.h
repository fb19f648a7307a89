#pragma once
// How each named particle effect looks and moves: one or more emitters per
// effect. Sizes and speeds are in board units, angles in degrees (0 = right,
// 90 = up), colours are multiplied by the effect's start colour.

#include <string_view>
#include <vector>

#include "platform/engine/Geometry.h"

namespace sh {

struct EmitterStyle {
  enum class Shape { Point, Box, Circle };
  enum class Look { Soft, Dot, Star, Spark };

  Look look = Look::Soft;
  int burst = 0;          // particles at the start
  float rate = 0.0f;      // particles per second while emitting
  float duration = 0.0f;  // emission time of a one-shot effect; looping effects emit on
  float lifeMin = 0.5f;
  float lifeMax = 1.0f;
  float speedMin = 0.0f;
  float speedMax = 0.0f;
  float angle = 90.0f;    // mean direction of travel
  float spread = 360.0f;  // full width of the direction cone
  float gravity = 0.0f;   // added to the vertical speed per second (negative falls)
  float drag = 0.0f;      // fraction of speed lost per second
  float sizeStart = 16.0f;
  float sizeEnd = 16.0f;
  float sizeJitter = 0.0f;  // +- fraction of the size
  Color color = Color::White();
  Color colorEnd = Color::White();
  float fadeIn = 0.1f;   // fraction of the life spent fading in
  float fadeOut = 0.5f;  // fraction of the life spent fading out
  Shape shape = Shape::Point;
  Vec2 box{0.0f, 0.0f};  // full size of a box shape; x is the radius of a circle
  Vec2 offset{0.0f, 0.0f};
};

struct ParticleStyle {
  std::string_view name;
  std::vector<EmitterStyle> emitters;
  float LongestLife() const;
  float LongestEmission() const;
};

// The style of `effectName`, or null for a name the effect set does not know.
const ParticleStyle* FindParticleStyle(std::string_view effectName);
const std::vector<ParticleStyle>& ParticleStyles();

}  // namespace sh
