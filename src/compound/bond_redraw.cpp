// What a bond asks a view to repaint when only what moves is redrawn.

#include "compound/bond.h"
#include "core/device_point.h"
#include "core/plane_axis.h"
#include "platform/draw_context.h"

namespace qw {

void CQWBond::InvalidateInPlaneView(DrawContext* dc, const Xform2* mapping, ViewParameters* view, bool) {
  ClearCoordinateOverflow();
  Rect2 r = MapRect(*mapping, BoxToRect(lastDrawBox, view->axis));
  if (IsSlack(0.0f, false)) {
    // A slack rope is drawn sagging beside the straight line between its ends.
    const float widen = 0.15f * restLength * mapping->Scale();
    r = {r.lowU - widen, r.highU + widen, r.lowV - widen, r.highV + widen};
  }
  view->Invalidate(SnapRectTo8(dc->LPtoDP(ToDeviceRect(r)).Normalized(), 2, 2));
}

}  // namespace qw
