// What a body asks a view to repaint when only what moves is redrawn: its vectors' box, and
// its old and new image when it has one (spheres; a plane has no box of its own).
#include <algorithm>

#include "core/device_point.h"
#include "core/plane_axis.h"
#include "core/simple_object.h"
#include "core/world_host.h"
#include "platform/draw_context.h"

namespace qw {

namespace {

bool ShowsVectorsOrTexts(const WorldHost& host) {
  const StepSettings& s = host.Settings();
  const DisplaySettings& d = host.Display();
  return d.showVelocity || s.showAcceleration || s.showForces || d.showObjectLabels || d.showParamsAsText;
}

// A world box as a normalised device rectangle of the view.
Rect DeviceRectOf(const Box3& box, DrawContext* dc, const Xform2& mapping, int axis) {
  return dc->LPtoDP(ToDeviceRect(MapRect(mapping, BoxToRect(box, axis)))).Normalized();
}

bool IsAllZero(const Rect& r) { return r == Rect{}; }

}  // namespace

void CQWSimpleObject::UpdateRedrawExtents() {
  lastDrawPosition = drawPosition;
  GetDrawPosition(&drawPosition);
  const WorldHost* host = GetHost();
  if (!host || !ShowsVectorsOrTexts(*host)) return;
  const StepSettings& settings = host->Settings();
  const DisplaySettings& display = host->Display();
  lastDrawBox = drawBox;
  drawBox = Box3::FromCorners(drawPosition, drawPosition, false);
  const Vec3 a = DisplayedAverage();
  const float m = GetMass();
  const bool derived = settings.deriveAccnFromPosition != 0;
  if (display.showVelocity) drawBox.Include(drawPosition + velocity() * display.velocityScale);
  if (settings.showAcceleration) {
    const float s = display.accelerationScale;
    drawBox.Include(drawPosition + a * (derived ? s / settings.timeStep : s / m));
  }
  if (settings.showForces) {
    const float s = display.forceScale;
    drawBox.Include(drawPosition + a * (derived ? m * s / settings.timeStep : s));
    if (settings.showComponentForces) {
      forceArrows().RewindRead();
      for (Vec3 v, origin = drawPosition; forceArrows().Next(v, &origin); origin = drawPosition) {
        drawBox.Include(origin);
        drawBox.Include(origin + v * s);
      }
    }
  }
  lastDrawBox.Union(drawBox);
}

void CQWSimpleObject::InvalidateInPlaneView(DrawContext* dc, const Xform2* mapping, ViewParameters* view, bool) {
  const WorldHost* host = GetHost();
  const int axis = view->axis;
  const int head = dc->GetMapMode() == MapMode::Text ? 8 : 16;
  ClearCoordinateOverflow();
  if (host && ShowsVectorsOrTexts(*host)) {
    view->Invalidate(SnapRectTo8(DeviceRectOf(lastDrawBox, dc, *mapping, axis), head, head));
  }
  // Compared with where the body was drawn before the last update of its extents: that
  // update has just recorded the present drawing position.
  if (drawPosition == lastDrawPosition) return;
  Box3 now, before;
  GetBoxAt(&now, drawPosition.x, drawPosition.y, drawPosition.z, *view);
  GetBoxAt(&before, lastDrawPosition.x, lastDrawPosition.y, lastDrawPosition.z, *view);
  const Rect a = DeviceRectOf(now, dc, *mapping, axis), b = DeviceRectOf(before, dc, *mapping, axis);
  if (IsAllZero(a) || IsAllZero(b) || a == b) return;
  const Rect both{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                  std::max(a.bottom, b.bottom)};
  view->Invalidate(SnapRectTo8(both, 2, 2));
}

}  // namespace qw
