#pragma once

namespace qw {

// A 2D affine transform: u' = a·u + b·v + tx, v' = c·u + d·v + ty.
// Members are stored in the order a, b, d, c, tx, ty (the file and call order).
struct Xform2 {
  float a = 1.0f;
  float b = 0.0f;
  float d = 1.0f;
  float c = 0.0f;
  float tx = 0.0f;
  float ty = 0.0f;

  static Xform2 Identity() { return {}; }
  // The rotation that turns direction (x, y) onto +u; the direction must not be zero.
  static Xform2 RotationTo(float x, float y);
  void Apply(float& u, float& v) const {
    const float nu = a * u + b * v + tx;
    const float nv = c * u + d * v + ty;
    u = nu;
    v = nv;
  }
  // The length a unit along u maps to: the scale of a mapping without shear.
  float Scale() const;
  // Replaced by its exact inverse; a singular transform is left as it is.
  void Inverse();
  // out = this transform followed by second.
  void Then(const Xform2& second, Xform2& out) const;
  friend bool operator==(const Xform2&, const Xform2&) = default;
};

}  // namespace qw
