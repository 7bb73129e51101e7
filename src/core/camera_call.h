#pragma once

#include "core/plane_axis.h"
#include "core/vec3.h"
#include "core/view_parameters.h"
#include "core/xform2.h"

namespace qw {

// What a camera hands to object drawing: the two rotations into camera space (a on the
// y axis pair, then b on the x axis pair), the look-from point, the focal distance and the
// mapping from the projected plane to the window; and the parameters of the view it paints.
struct CameraCall {
  Xform2 a;
  Xform2 b;
  Vec3 lookFrom;
  float focal = 1.0f;
  Xform2 mapping;
  const ViewParameters* view = &ViewParameters::Defaults();
  // Compounds leave their selected members out (the selection is drawn apart).
  bool skipsSelected = false;

  const ViewParameters& View() const { return *view; }
};

// p − F turned by the camera's two rotations.
inline Vec3 ToCameraSpace(const Vec3& p, const CameraCall& call) {
  Vec3 q = p - call.lookFrom;
  TransformInPlane(q, call.a, 1);
  TransformInPlane(q, call.b, 0);
  return q;
}
// A camera-space point in front of the camera (z > 0), projected and mapped.
inline Vec2 ProjectCameraSpace(const Vec3& q, const CameraCall& call) {
  Vec2 r{call.focal * q.x / q.z, call.focal * q.y / q.z};
  call.mapping.Apply(r.u, r.v);
  return r;
}

}  // namespace qw
