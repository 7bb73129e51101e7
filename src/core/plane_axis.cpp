#include "core/plane_axis.h"

#include <algorithm>

namespace qw {

PlanePair ViewComponents(int axis) {
  switch (axis) {
    case 0: return {2, 1};
    case 2: return {0, 1};
    default: return {0, 2};
  }
}

PlanePair PairComponents(int axis) {
  switch (axis) {
    case 0: return {1, 2};
    case 2: return {0, 1};
    default: return {2, 0};
  }
}

float ComponentAt(const Vec3& v, int index) { return index == 0 ? v.x : index == 1 ? v.y : v.z; }

void SetComponentAt(Vec3& v, int index, float value) { (index == 0 ? v.x : index == 1 ? v.y : v.z) = value; }

float Component(const Vec3& v, int axis) { return axis == 2 ? v.z : axis == 0 ? v.x : v.y; }

Vec2 ProjectToPlane(const Vec3& v, int axis, bool keepSign) {
  const PlanePair p = ViewComponents(axis);
  const float u = ComponentAt(v, p.u);
  return {keepSign ? u : -u, ComponentAt(v, p.v)};
}

Vec3 FromPlane(float u, float v, int axis) {
  Vec3 r;
  SetInPlane(r, u, v, axis);
  return r;
}

void SetInPlane(Vec3& v, float u, float w, int axis) {
  const PlanePair p = ViewComponents(axis);
  SetComponentAt(v, p.u, u);
  SetComponentAt(v, p.v, w);
}

Vec3 KeepAxisComponent(const Vec3& v, int axis) {
  Vec3 r;
  const int index = axis == 2 ? 2 : axis == 0 ? 0 : 1;
  SetComponentAt(r, index, ComponentAt(v, index));
  return r;
}

Vec3 DropAxisComponent(const Vec3& v, int axis) {
  Vec3 r = v;
  SetComponentAt(r, axis == 2 ? 2 : axis == 0 ? 0 : 1, 0.0f);
  return r;
}

Rect2 BoxToRect(const Box3& box, int axis) {
  const PlanePair p = ViewComponents(axis);
  return {ComponentAt(box.min, p.u), ComponentAt(box.max, p.u), ComponentAt(box.min, p.v), ComponentAt(box.max, p.v)};
}

void TransformInPlane(Vec3& v, const Xform2& xform, int axis) {
  const PlanePair p = PairComponents(axis);
  float u = ComponentAt(v, p.u);
  float w = ComponentAt(v, p.v);
  xform.Apply(u, w);
  SetComponentAt(v, p.u, u);
  SetComponentAt(v, p.v, w);
}

Rect SnapRectTo8(const Rect& r, int dx, int dy) {
  // Masking rounds towards minus infinity for negative values too.
  const auto down = [](int v) { return v & ~7; };
  const auto up = [](int v) { return (v + 7) & ~7; };
  return {down(r.left - dx), down(r.top - dy), up(r.right + dx), up(r.bottom + dy)};
}

}  // namespace qw
