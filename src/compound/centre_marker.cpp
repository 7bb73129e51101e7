/*
 * Stands in for a compound's centre of mass as though it were a body. Position and size are asked
 * of the parent on every call instead of being kept here. Both draw methods ask Shown first, then
 * either leave the drawing to the owner's marker hooks or project the point and draw a cross.
 */
#include "compound/centre_marker.h"

#include "compound/compound_object.h"
#include "core/device_point.h"
#include "core/view_projection.h"
#include "core/world_host.h"
#include "platform/draw_context.h"

namespace qw {

CQWCentreMarker::CQWCentreMarker(CQWCompoundObject* owner) { parent = owner; }

// The cast is unchecked; it holds because the constructor accepts only a compound as parent.
CQWCompoundObject& CQWCentreMarker::Owner() const { return *static_cast<CQWCompoundObject*>(parent); }

Vec3* CQWCentreMarker::GetPosition(Vec3* out) const { return parent->GetPosition(out); }

float CQWCentreMarker::GetRadius() const {
  Box3 box;
  parent->GetBoundingBox(&box, false);
  return (box.max - box.min).Length();
}

bool CQWCentreMarker::Shown(const WorldHost* host) const {
  return Owner().showCentreOfMass && host && host->Display().showCentresOfMass;
}

void CQWCentreMarker::Draw3D(DrawContext* dc, const CameraCall& call) {
  if (!Shown(GetHost())) return;
  if (drawStyle) {
    Owner().DrawMarker3D(this, dc, call);
    return;
  }
  const Vec3 q = ToCameraSpace(Position(), call);
  if (q.z <= 0.0f) return;
  // The overflow flag is cleared first so that the test below speaks of this conversion alone.
  ClearCoordinateOverflow();
  const Point p = ToDevicePoint(ProjectCameraSpace(q, call));
  if (!CoordinateOverflowed()) DrawCross(dc, &p);
}

void CQWCentreMarker::DrawPlaneView(DrawContext* dc, const PlaneCall& call, int flag) {
  const WorldHost* host = GetHost();
  if (!Shown(host)) return;
  if (drawStyle) {
    Owner().DrawMarkerPlaneView(this, dc, call, flag);
    return;
  }
  ClearCoordinateOverflow();
  const Point p = ToDevicePoint(ToPlaneView(Position(), call));
  if (CoordinateOverflowed()) return;
  if (host->Display().redrawOnlyWhatMoves && !dc->RectVisible(Rect{p.x, p.y, p.x + 1, p.y + 1})) return;
  DrawCross(dc, &p);
}

Vec3* CQWCentreMarker::RelativeVelocity(Vec3* out, CQWObject*) {
  out->Clear();
  return out;
}

// A constant, non-zero vector, whatever the partner.
Vec3* CQWCentreMarker::Separation(Vec3* out, CQWObject*) {
  *out = {1.0f, 1.0f, 1.0f};
  return out;
}

}  // namespace qw
