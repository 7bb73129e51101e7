/*
 * Draws a straight edge whose ends are put together coordinate by coordinate from up to six source
 * objects. Both drawing methods first refresh the stored end points and then draw from those
 * copies, so the edge follows its sources from one redraw to the next. The geometric queries work
 * out the ends afresh without storing them. An end that has lost a source falls back on its stored
 * copy.
 */
#include "compound/line_draw_only.h"

#include <algorithm>

#include "core/plane_axis.h"
#include "core/simple_plane.h"
#include "core/view_projection.h"
#include "platform/archive.h"
#include "platform/draw_context.h"

namespace qw {

QW_IMPLEMENT_SERIAL(CQWObjLineDrawOnly, CQWObject, 1)

namespace {

// One missing source freezes all three coordinates of the end, even if the other two sources still
// move.
Vec3 PointFrom(const CQWObject* x, const CQWObject* y, const CQWObject* z, const Vec3& last) {
  if (!x || !y || !z) return last;
  return {x->Position().x, y->Position().y, z->Position().z};
}

}  // namespace

CQWObjLineDrawOnly::CQWObjLineDrawOnly(CQWObject* x1, CQWObject* y1, CQWObject* z1, CQWObject* x2, CQWObject* y2,
                                       CQWObject* z2)
    : xSource1(x1), ySource1(y1), zSource1(z1), xSource2(x2), ySource2(y2), zSource2(z2) {
  RefreshPoints();
}

void CQWObjLineDrawOnly::Serialize(Archive& ar) {
  CQWObject::Serialize(ar);
  // The order of this table is the archive order for both saving and loading. The end points are
  // not archived.
  CQWObject** sources[] = {&xSource1, &ySource1, &zSource1, &xSource2, &ySource2, &zSource2};
  if (ar.IsStoring()) {
    ar.WriteWord(kVersion);
    for (CQWObject** s : sources) ar.WriteObject(*s);
    ar.WriteWord(std::uint16_t(drawInPlaneViews));
    return;
  }
  ar.ReadWord();  // carries nothing
  for (CQWObject** s : sources) *s = ar.Read<CQWObject>();
  drawInPlaneViews = ar.ReadWord();
}

void CQWObjLineDrawOnly::OnObjectDeleted(CQWObject* obj) {
  CQWObject::OnObjectDeleted(obj);
  // The end point keeps the place its sources gave it last; the dying object can no longer
  // say where it is.
  for (CQWObject** s : {&xSource1, &ySource1, &zSource1, &xSource2, &ySource2, &zSource2}) {
    if (*s == obj) *s = nullptr;
  }
}

Vec3 CQWObjLineDrawOnly::Point1() const { return PointFrom(xSource1, ySource1, zSource1, point1); }
Vec3 CQWObjLineDrawOnly::Point2() const { return PointFrom(xSource2, ySource2, zSource2, point2); }

void CQWObjLineDrawOnly::RefreshPoints() {
  point1 = Point1();
  point2 = Point2();
}
void CQWObjLineDrawOnly::UpdateRedrawExtents() {
  lastDrawBox = drawBox;
  GetBoundingBox(&drawBox, false);
  lastDrawBox.Union(drawBox);
}

float CQWObjLineDrawOnly::SurfaceCoordinate(int axis, bool positiveSide) const {
  float a = Component(Point1(), axis), b = Component(Point2(), axis);
  // Negating both ends lets one maximum serve both sides: ends at 2 and 5 give 5 on the positive
  // side and -2 on the negative one, the lower end with its sign turned.
  if (!positiveSide) a = -a, b = -b;
  return std::max(a, b);
}

float CQWObjLineDrawOnly::DistanceFromSurface(const Vec3& p, const ViewParameters&) const {
  // The farther end counts, so when the result is within a limit the whole segment is too.
  return std::max((Point1() - p).Length(), (Point2() - p).Length());
}

int CQWObjLineDrawOnly::SideOf(const Vec3& p) const {
  const CQWObject* reference = xSource1 == xSource2 ? xSource1 : ySource1 == ySource2 ? ySource1 : zSource1;
  const CQWSimpleObject* body = reference ? reference->AsBody() : nullptr;
  const CQWSimplePlane* plane = body ? body->AsPlane() : nullptr;
  if (!plane || plane->side == 0) return 0;
  const float d = Component(p, plane->axis) - Component(plane->Position(), plane->axis);
  // Multiplying by the side folds both orientations into one test. A wall at 2 with side 1 gives 1
  // for a point at 3; with side -1 it gives -1. A point exactly on the plane gives -1.
  return d * float(plane->side) > 0.0f ? 1 : -1;
}

void CQWObjLineDrawOnly::DrawPlaneView(DrawContext* dc, const PlaneCall& call, int) {
  RefreshPoints();
  if (drawInPlaneViews) DrawPlaneSegment(dc, call, point1, point2, {PenStyle::Solid, 1, 0});
}

void CQWObjLineDrawOnly::Draw3D(DrawContext* dc, const CameraCall& call) {
  RefreshPoints();
  DrawCameraSegment(dc, call, point1, point2, {PenStyle::Solid, 1, 0});
}

}  // namespace qw
