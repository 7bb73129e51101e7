// What a sphere does for the mouse in a plane view: picking, and taking part in a move,
// rotation or resize of the selection.
#include <cmath>

#include "core/plane_axis.h"
#include "core/simple_sphere.h"

namespace qw {

CQWObject* CQWSimpleSphere::HitTestPlane(float u, float v, const ViewParameters& view) {
  const float r = GetDisplayRadius(view);
  const Vec2 c = ProjectToPlane(position, view.axis, true);
  const float du = u - c.u, dv = v - c.v;
  return du * du + dv * dv <= r * r ? this : nullptr;
}

void CQWSimpleSphere::TransformInPlane(const Xform2& xform, int axis) {
  Vec2 p = ProjectToPlane(position, axis, true);
  xform.Apply(p.u, p.v);
  Vec3 moved = position;
  SetInPlane(moved, p.u, p.v, axis);
  SetPosition(moved);
  // A rotation or a mirror turns the velocity with the body; a move or resize leaves it.
  if (std::acos(double(xform.a) / std::sqrt(double(xform.a) * xform.a + double(xform.c) * xform.c)) != 0.0) {
    const Vec2 w = ProjectToPlane(velocity, axis, true);
    Vec3 turned = velocity;
    SetInPlane(turned, xform.a * w.u + xform.b * w.v, xform.c * w.u + xform.d * w.v, axis);
    SetVelocity(turned);
  }
  if (xform.b == 0.0f && xform.c == 0.0f) {
    // A resize keeps the density.
    const float k = float(std::sqrt(std::fabs(double(xform.a) * xform.d)));
    radius *= k;
    mass *= k * k * k;
  }
}

}  // namespace qw
