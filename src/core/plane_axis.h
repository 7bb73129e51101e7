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
PlanePair ViewComponents(int axis);
PlanePair PairComponents(int axis);

float ComponentAt(const Vec3& v, int index);
void SetComponentAt(Vec3& v, int index, float value);

// The component along the axis.
float Component(const Vec3& v, int axis);
// View convention; with keepSign false the u value is negated.
Vec2 ProjectToPlane(const Vec3& v, int axis, bool keepSign);
// A vector with the in-plane pair set (view convention) and the axis component 0.
Vec3 FromPlane(float u, float v, int axis);
// Overwrites the in-plane pair (view convention), leaving the axis component.
void SetInPlane(Vec3& v, float u, float w, int axis);
Vec3 KeepAxisComponent(const Vec3& v, int axis);
Vec3 DropAxisComponent(const Vec3& v, int axis);
// (min u, max u, min v, max v), view convention.
Rect2 BoxToRect(const Box3& box, int axis);
// Applies the transform to the in-plane pair (pair convention); the axis component stays.
void TransformInPlane(Vec3& v, const Xform2& xform, int axis);
// Inflates by (dx, dy), then moves left and top down and right and bottom up to multiples of 8.
Rect SnapRectTo8(const Rect& rect, int dx, int dy);

}  // namespace qw
