/*
 * Flattens world points along a view's axis and applies the view's mapping; without a current view
 * the axis is 2.
 */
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

}  // namespace qw
