#pragma once

#include "core/float_sqrt.h"

namespace qw {

class Archive;

// A point or vector in world space. Arithmetic is single precision; the square
// root runs in double precision and is stored back as float.
struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  void Set(float nx, float ny, float nz) { x = nx, y = ny, z = nz; }
  void Clear() { x = y = z = 0.0f; }
  static void Add(const Vec3& a, const Vec3& b, Vec3& out) { out = {a.x + b.x, a.y + b.y, a.z + b.z}; }
  static void Sub(const Vec3& a, const Vec3& b, Vec3& out) { out = {a.x - b.x, a.y - b.y, a.z - b.z}; }
  void SubInPlace(const Vec3& b) { x -= b.x, y -= b.y, z -= b.z; }
  void Negate(Vec3& out) const { out = {-x, -y, -z}; }
  void Scale(float k) { x *= k, y *= k, z *= k; }
  void Scaled(Vec3& out, float k) const { out = {x * k, y * k, z * k}; }
  // Callers never divide by zero.
  void Divided(Vec3& out, float k) const { out = {x / k, y / k, z / k}; }
  void Cross(float ox, float oy, float oz, Vec3& out) const {
    out = {y * oz - z * oy, z * ox - x * oz, x * oy - y * ox};
  }
  float LengthSquared() const { return x * x + y * y + z * z; }
  // Inline: the pair code asks for lengths in every pair.
  float Length() const { return SqrtF(LengthSquared()); }
  // Rescales to the given length; a zero vector or a zero length leaves it unchanged.
  void SetLength(float len) {
    const float current = Length();
    if (current != 0.0f && len != 0.0f) Scale(len / current);
  }
  // Three little-endian floats x, y, z: written when storing, read when loading.
  void Serialize(Archive& ar);

  Vec3& operator+=(const Vec3& o) {
    x += o.x, y += o.y, z += o.z;
    return *this;
  }
  Vec3& operator-=(const Vec3& o) {
    x -= o.x, y -= o.y, z -= o.z;
    return *this;
  }
  friend Vec3 operator+(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator-(const Vec3& a) { return {-a.x, -a.y, -a.z}; }
  friend Vec3 operator*(const Vec3& a, float k) { return {a.x * k, a.y * k, a.z * k}; }
  friend Vec3 operator/(const Vec3& a, float k) { return {a.x / k, a.y / k, a.z / k}; }
  friend bool operator==(const Vec3&, const Vec3&) = default;
};

// Dot product, summed x, y, z in that order.
inline float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// A point in a plane view: u across, v up.
struct Vec2 {
  float u = 0.0f;
  float v = 0.0f;

  float Length() const;
  void SetLength(float len);
  void Add(const Vec2& other, Vec2& out) const { out = {u + other.u, v + other.v}; }
  friend bool operator==(const Vec2&, const Vec2&) = default;
};

}  // namespace qw
