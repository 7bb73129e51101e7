// What a body asks a view to repaint when only what moves is redrawn: its vectors' box, and
// its old and new image when it has one (spheres; a plane has no box of its own).
#include <algorithm>

#include "core/device_point.h"
#include "core/plane_axis.h"
#include "core/simple_object.h"
#include "doc/qwell_doc.h"
#include "platform/context.h"
#include "platform/draw_context.h"
#include "view/qwell_view.h"

namespace qw {

namespace {

bool ShowsVectorsOrTexts(const CQwellDoc& doc) {
  return doc.showVelocity || doc.showAcceleration || doc.showForces || doc.showObjectLabels || doc.showParamsAsText;
}

// A world box as a normalised device rectangle of the view.
Rect DeviceRectOf(const Box3& box, DrawContext* dc, const Xform2& mapping, int axis) {
  return dc->LPtoDP(ToDeviceRect(MapRect(mapping, BoxToRect(box, axis)))).Normalized();
}

bool IsAllZero(const Rect& r) { return r == Rect{}; }

}  // namespace

void CQWSimpleObject::UpdateRedrawExtents(CQwellView*) {
  lastDrawPosition = drawPosition;
  GetDrawPosition(&drawPosition);
  const CQwellDoc* doc = GlobalContext().currentDocument;
  if (!doc || !ShowsVectorsOrTexts(*doc)) return;
  lastDrawBox = drawBox;
  drawBox = Box3::FromCorners(drawPosition, drawPosition, false);
  const Vec3 a = displayAverager.Average();
  const float m = GetMass();
  const bool derived = doc->deriveAccnFromPosition != 0;
  if (doc->showVelocity) drawBox.Include(drawPosition + velocity * doc->velocityScale);
  if (doc->showAcceleration) {
    const float s = doc->accelerationScale;
    drawBox.Include(drawPosition + a * (derived ? s / doc->timeStep : s / m));
  }
  if (doc->showForces) {
    const float s = doc->forceScale;
    drawBox.Include(drawPosition + a * (derived ? m * s / doc->timeStep : s));
    if (doc->showComponentForces) {
      forceArrows.RewindRead();
      for (Vec3 v, origin = drawPosition; forceArrows.Next(v, &origin); origin = drawPosition) {
        drawBox.Include(origin);
        drawBox.Include(origin + v * s);
      }
    }
  }
  lastDrawBox.Union(drawBox);
}

void CQWSimpleObject::InvalidateInPlaneView(DrawContext* dc, const Xform2* mapping, CQwellView* view, bool) {
  const CQwellDoc* doc = GlobalContext().currentDocument;
  const int axis = view->axis;
  const int head = dc->GetMapMode() == MapMode::Text ? 8 : 16;
  ClearCoordinateOverflow();
  if (doc && ShowsVectorsOrTexts(*doc)) view->Invalidate(SnapRectTo8(DeviceRectOf(lastDrawBox, dc, *mapping, axis), head, head));
  // Compared with where the body was drawn before the last update of its extents: that
  // update has just recorded the present drawing position.
  if (drawPosition == lastDrawPosition) return;
  Box3 now, before;
  GetBoxAt(&now, drawPosition.x, drawPosition.y, drawPosition.z);
  GetBoxAt(&before, lastDrawPosition.x, lastDrawPosition.y, lastDrawPosition.z);
  const Rect a = DeviceRectOf(now, dc, *mapping, axis), b = DeviceRectOf(before, dc, *mapping, axis);
  if (IsAllZero(a) || IsAllZero(b) || a == b) return;
  const Rect both{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                  std::max(a.bottom, b.bottom)};
  view->Invalidate(SnapRectTo8(both, 2, 2));
}

}  // namespace qw
