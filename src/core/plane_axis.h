#pragma once

#include "core/box3.h"
#include "core/rect2.h"
#include "core/vec3.h"
#include "core/xform2.h"
#include "platform/device_types.h"

namespace qw {

// Plane views look along an axis: 0 = x (side view), 1 = y (top view), 2 = z (front view).
// Two fixed conventions name the in-plane pair (u, v) of an axis and must not be mixed:
//   view convention (projection, rectangles, picking):  0: (z, y)  1: (x, z)  2: (x, y)
//   pair convention (in-plane transforms):              0: (y, z)  1: (z, x)  2: (x, y)
// Any axis value other than 0 and 2 counts as 1.

// Component indices (0 = x, 1 = y, 2 = z) of an in-plane pair.
struct PlanePair {
  int u;
  int v;
};
// Inline, like the few below: painting asks them for every point of every body.
inline PlanePair ViewComponents(int axis) {
  switch (axis) {
    case 0: return {2, 1};
    case 2: return {0, 1};
    default: return {0, 2};
  }
}
inline PlanePair PairComponents(int axis) {
  switch (axis) {
    case 0: return {1, 2};
    case 2: return {0, 1};
    default: return {2, 0};
  }
}

inline float ComponentAt(const Vec3& v, int index) { return index == 0 ? v.x : index == 1 ? v.y : v.z; }
inline void SetComponentAt(Vec3& v, int index, float value) { (index == 0 ? v.x : index == 1 ? v.y : v.z) = value; }

// The component along the axis.
inline float Component(const Vec3& v, int axis) { return axis == 2 ? v.z : axis == 0 ? v.x : v.y; }
// View convention; with keepSign false the u value is negated.
inline Vec2 ProjectToPlane(const Vec3& v, int axis, bool keepSign) {
  const PlanePair p = ViewComponents(axis);
  const float u = ComponentAt(v, p.u);
  return {keepSign ? u : -u, ComponentAt(v, p.v)};
}
// A vector with the in-plane pair set (view convention) and the axis component 0.
Vec3 FromPlane(float u, float v, int axis);
// Overwrites the in-plane pair (view convention), leaving the axis component.
void SetInPlane(Vec3& v, float u, float w, int axis);
Vec3 KeepAxisComponent(const Vec3& v, int axis);
Vec3 DropAxisComponent(const Vec3& v, int axis);
// (min u, max u, min v, max v), view convention.
Rect2 BoxToRect(const Box3& box, int axis);
// Applies the transform to the in-plane pair (pair convention); the axis component stays.
inline void TransformInPlane(Vec3& v, const Xform2& xform, int axis) {
  const PlanePair p = PairComponents(axis);
  float u = ComponentAt(v, p.u);
  float w = ComponentAt(v, p.v);
  xform.Apply(u, w);
  SetComponentAt(v, p.u, u);
  SetComponentAt(v, p.v, w);
}
// Inflates by (dx, dy), then moves left and top down and right and bottom up to multiples of 8.
Rect SnapRectTo8(const Rect& rect, int dx, int dy);

}  // namespace qw
