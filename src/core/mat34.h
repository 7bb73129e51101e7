#pragma once

#include "core/vec3.h"
#include "core/xform2.h"

namespace qw {

// A 3D affine transform stored column by column: m0..m8 the 3×3 part, m9..m11 the translation.
struct Mat34 {
  float m[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

  static Mat34 Identity() { return {}; }
  static Mat34 UniformScale(float s);
  // A rotation taking +y onto dir (dir is not normalised); identity when dir is along y.
  static Mat34 AxisTo(const Vec3& dir);
  // The 2D transform acting on the in-plane pair of the axis (pair convention).
  static Mat34 FromPlaneXform(const Xform2& xform, int axis);
  Vec3 Apply(const Vec3& p) const;
  // out = this × other: other is applied first.
  void Multiply(const Mat34& other, Mat34& out) const;
  friend bool operator==(const Mat34&, const Mat34&) = default;
};

}  // namespace qw
