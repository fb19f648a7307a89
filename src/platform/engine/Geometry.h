/*
 * Plain float vectors and colours that are copied freely and compared member by member, exactly
 * and without tolerance. Color32 holds byte channels and becomes a float Color through
 * Color::Bytes.
 */
#pragma once
// Small value types shared by the scene graph, tweens and the renderer.

#include <cmath>
#include <cstdint>

namespace sh {

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;
  bool operator==(const Vec2&) const = default;
};

struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  bool operator==(const Vec3&) const = default;
};

// Depth counts too: from the origin to (3, 4, 12) is 13, not 5.
inline float Distance(const Vec3& a, const Vec3& b) {
  float dx = a.x - b.x;
  float dy = a.y - b.y;
  float dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Colour with channels in [0, 1].
struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;
  bool operator==(const Color&) const = default;
  static Color White() { return {1, 1, 1, 1}; }
  // Divides by 255 without clamping, so 51 gives 0.2 and arguments outside 0 to 255 give channels
  // outside [0, 1].
  static Color Bytes(int r, int g, int b, int a = 255) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
            static_cast<float>(b) / 255.0f, static_cast<float>(a) / 255.0f};
  }
};

// 8-bit RGBA colour.
struct Color32 {
  uint8_t r = 255;
  uint8_t g = 255;
  uint8_t b = 255;
  uint8_t a = 255;
  bool operator==(const Color32&) const = default;
  Color ToColor() const { return Color::Bytes(r, g, b, a); }
};

}  // namespace sh
