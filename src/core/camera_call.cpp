/*
 * Takes world points to window coordinates: shift to the eye, rotate by a and then b, divide by
 * depth, and map.
 */
#include "core/camera_call.h"

#include "core/plane_axis.h"

namespace qw {

Vec3 ToCameraSpace(const Vec3& p, const CameraCall& call) {
  Vec3 q = p - call.lookFrom;
  TransformInPlane(q, call.a, 1);
  TransformInPlane(q, call.b, 0);
  return q;
}

Vec2 ProjectCameraSpace(const Vec3& q, const CameraCall& call) {
  Vec2 r{call.focal * q.x / q.z, call.focal * q.y / q.z};
  call.mapping.Apply(r.u, r.v);
  return r;
}

}  // namespace qw
