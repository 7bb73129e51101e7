/*
 * Takes world points to device pixels and draws segments between them, through a plane mapping or
 * a camera. Both segment functions convert the two ends first and select the pen only once the
 * whole line is known to be drawable.
 */
#include "core/view_projection.h"

#include <array>

#include "core/device_point.h"
#include "core/plane_axis.h"
#include "platform/scoped_selection.h"

namespace qw {

Vec2 ToPlaneView(const Vec3& p, const PlaneCall& call) {
  Vec2 q = ProjectToPlane(p, call.Axis(), true);
  call.mapping.Apply(q.u, q.v);
  return q;
}

void DrawPlaneSegment(DrawContext* dc, const PlaneCall& call, const Vec3& a, const Vec3& b, const Pen& pen) {
  // The flag is shared, so an overflow left by an earlier figure would otherwise suppress this
  // one.
  ClearCoordinateOverflow();
  const std::array<Point, 2> line{ToDevicePoint(ToPlaneView(a, call)), ToDevicePoint(ToPlaneView(b, call))};
  if (CoordinateOverflowed()) return;
  const ScopedPen selected(*dc, pen);
  dc->Polyline(line);
}

void DrawCameraSegment(DrawContext* dc, const CameraCall& call, const Vec3& a, const Vec3& b, const Pen& pen) {
  const Vec3 qa = ToCameraSpace(a, call);
  const Vec3 qb = ToCameraSpace(b, call);
  // Tested before projecting: a depth of zero or less has no image in front of the eye. One such
  // end drops the whole segment; it isn't clipped.
  if (qa.z <= 0.0f || qb.z <= 0.0f) return;
  ClearCoordinateOverflow();
  const std::array<Point, 2> line{ToDevicePoint(ProjectCameraSpace(qa, call)),
                                  ToDevicePoint(ProjectCameraSpace(qb, call))};
  if (CoordinateOverflowed()) return;
  const ScopedPen selected(*dc, pen);
  dc->Polyline(line);
}

}  // namespace qw
