#include "compound/centre_marker.h"

#include "compound/compound_object.h"
#include "compound/view_projection.h"
#include "core/device_point.h"
#include "doc/qwell_doc.h"
#include "platform/draw_context.h"

namespace qw {

CQWCentreMarker::CQWCentreMarker(CQWCompoundObject* owner) { parent = owner; }

Vec3* CQWCentreMarker::GetPosition(Vec3* out) const { return parent->GetPosition(out); }

float CQWCentreMarker::GetRadius() const {
  Box3 box;
  parent->GetBoundingBox(&box, false);
  return (box.max - box.min).Length();
}

bool CQWCentreMarker::Shown() const {
  const CQwellDoc* doc = GetDocument();
  return parent->showCentreOfMass && doc && doc->showCentresOfMass;
}

void CQWCentreMarker::Draw3D(DrawContext* dc, const CameraCall& call) {
  if (!Shown()) return;
  if (drawStyle) {
    parent->DrawMarker3D(this, dc, call);
    return;
  }
  const Vec3 q = ToCameraSpace(Position(), call);
  if (q.z <= 0.0f) return;
  ClearCoordinateOverflow();
  const Point p = ToDevicePoint(ProjectCameraSpace(q, call));
  if (!CoordinateOverflowed()) DrawCross(dc, &p);
}

void CQWCentreMarker::DrawPlaneView(DrawContext* dc, const Xform2* mapping, int flag) {
  if (!Shown()) return;
  if (drawStyle) {
    parent->DrawMarkerPlaneView(this, dc, mapping, flag);
    return;
  }
  ClearCoordinateOverflow();
  const Point p = ToDevicePoint(ToPlaneView(Position(), *mapping, CurrentViewAxis()));
  if (CoordinateOverflowed()) return;
  const CQwellDoc* doc = GetDocument();
  if (doc->redrawOnlyWhatMoves && !dc->RectVisible(Rect{p.x, p.y, p.x + 1, p.y + 1})) return;
  DrawCross(dc, &p);
}

Vec3* CQWCentreMarker::RelativeVelocity(Vec3* out, CQWObject*) {
  out->Clear();
  return out;
}

Vec3* CQWCentreMarker::Separation(Vec3* out, CQWObject*) {
  *out = {1.0f, 1.0f, 1.0f};
  return out;
}

}  // namespace qw
