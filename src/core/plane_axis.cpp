/*
 * Moves values between 3D vectors or boxes and the in-plane pair of an axis, and widens device
 * rectangles to a grid of 8. The pairs here come from ViewComponents, so results must not be fed
 * to code expecting the pair convention.
 */
#include "core/plane_axis.h"

#include <algorithm>

namespace qw {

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

Rect SnapRectTo8(const Rect& r, int dx, int dy) {
  // Masking rounds towards minus infinity for negative values too.
  const auto down = [](int v) { return v & ~7; };
  const auto up = [](int v) { return (v + 7) & ~7; };
  // With dx = 2, left 5 becomes 3 and then 0, while right 13 becomes 15 and then 16; an edge
  // already on a multiple stays there.
  return {down(r.left - dx), down(r.top - dy), up(r.right + dx), up(r.bottom + dy)};
}

}  // namespace qw
