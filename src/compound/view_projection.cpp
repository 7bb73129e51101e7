#include "compound/view_projection.h"

#include "core/plane_axis.h"
#include "platform/context.h"
#include "view/qwell_view.h"

namespace qw {

int CurrentViewAxis() {
  const CQwellView* view = GlobalContext().currentView;
  return view ? view->axis : 2;
}

Vec2 ToPlaneView(const Vec3& p, const Xform2& mapping, int axis) {
  Vec2 q = ProjectToPlane(p, axis, true);
  mapping.Apply(q.u, q.v);
  return q;
}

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
