// What a sphere does for the mouse in a plane view: picking, and taking part in a move,
// rotation or resize of the selection.
#include <cmath>
#include <cstdlib>

#include "core/plane_axis.h"
#include "core/simple_sphere.h"
#include "core/view_parameters.h"
#include "platform/portable_math.h"

namespace qw {

namespace {

Vec2 Mapped(const Xform2& m, Vec2 p) {
  m.Apply(p.u, p.v);
  return p;
}

// Where the arrow from s to e ends as drawn through mapping: past the limit it grows only
// logarithmically.
Vec2 DrawnTip(Vec2 s, Vec2 e, const Xform2& mapping, const ViewParameters& view) {
  const Vec2 d{e.u - s.u, e.v - s.v};
  const float length = d.Length();
  const float limit = view.ArrowLimit(mapping);
  if (length <= limit) return e;
  const float drawn = limit * (1.0f + view.arrowCompression * float(math::Log(double(length / limit))));
  return {s.u + d.u / length * drawn, s.v + d.v / length * drawn};
}

}  // namespace

CQWObject* CQWSimpleSphere::HitTestPlane(float u, float v, const ViewParameters& view) {
  const float r = GetDisplayRadius(view);
  const Vec2 c = ProjectToPlane(position(), view.axis, true);
  const float du = u - c.u, dv = v - c.v;
  return du * du + dv * dv <= r * r ? this : nullptr;
}

void CQWSimpleSphere::TransformInPlane(const Xform2& xform, int axis) {
  Vec2 p = ProjectToPlane(position(), axis, true);
  xform.Apply(p.u, p.v);
  Vec3 moved = position();
  SetInPlane(moved, p.u, p.v, axis);
  SetPosition(moved);
  // A rotation or a mirror turns the velocity with the body; a move or resize leaves it.
  if (math::Acos(double(xform.a) / std::sqrt(double(xform.a) * xform.a + double(xform.c) * xform.c)) != 0.0) {
    const Vec2 w = ProjectToPlane(velocity(), axis, true);
    Vec3 turned = velocity();
    SetInPlane(turned, xform.a * w.u + xform.b * w.v, xform.c * w.u + xform.d * w.v, axis);
    SetVelocity(turned);
  }
  if (xform.b == 0.0f && xform.c == 0.0f) {
    // A resize keeps the density.
    const float k = float(std::sqrt(std::fabs(double(xform.a) * xform.d)));
    radius() *= k;
    mass() *= k * k * k;
  }
}

CQWObject* CQWSimpleSphere::HitTestVelocityTip(int x, int y, const Xform2* mapping, float scale,
                                               const ViewParameters& view) {
  if (!IsFreeNow()) return nullptr;
  const Vec2 s = Mapped(*mapping, ProjectToPlane(position(), view.axis, true));
  const Vec2 e =
      DrawnTip(s, Mapped(*mapping, ProjectToPlane(position() + velocity() * scale, view.axis, true)), *mapping, view);
  return std::abs(x - int(e.u)) < 8 && std::abs(y - int(e.v)) < 8 ? this : nullptr;
}

void CQWSimpleSphere::DragVelocity(int dx, int dy, const Xform2* mapping, float scale, const ViewParameters& view,
                                   const Vec3& pressVelocity) {
  const int axis = view.axis;
  const Vec3 tip = position() + pressVelocity * scale;
  const Vec2 s = Mapped(*mapping, ProjectToPlane(position(), axis, true));
  Vec2 e = DrawnTip(s, Mapped(*mapping, ProjectToPlane(tip, axis, true)), *mapping, view);
  e = {e.u + float(dx), e.v + float(dy)};
  // Undoes the compression, so a tip dragged back gives back the velocity it had.
  const Vec2 d{e.u - s.u, e.v - s.v};
  const float length = d.Length();
  const float limit = view.ArrowLimit(*mapping);
  if (length > limit) {
    const float real = limit * float(math::Exp(double((length / limit - 1.0f) / view.arrowCompression)));
    e = {s.u + d.u / length * real, s.v + d.v / length * real};
  }
  Xform2 inverse = *mapping;
  inverse.Inverse();
  inverse.Apply(e.u, e.v);
  Vec3 moved = tip;
  SetInPlane(moved, e.u, e.v, axis);
  SetVelocity((moved - position()) / scale);
}

}  // namespace qw
