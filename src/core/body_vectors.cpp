// The velocity, force and acceleration arrows of a body in plane views.
#include <cmath>

#include "core/device_point.h"
#include "core/plane_axis.h"
#include "core/simple_object.h"
#include "doc/qwell_doc.h"
#include "platform/context.h"
#include "platform/draw_context.h"
#include "view/qwell_view.h"

namespace qw {

namespace {

constexpr float kBarbAngle = 0.5235988f;   // 30 degrees
constexpr float kQuarterTurn = 1.5707964f;

Vec2 Rotated(Vec2 v, float angle) {
  const float c = float(std::cos(double(angle))), s = float(std::sin(double(angle)));
  return {c * v.u - s * v.v, s * v.u + c * v.v};
}

Vec2 Mapped(const Xform2& m, Vec2 p) {
  m.Apply(p.u, p.v);
  return p;
}

}  // namespace

bool CQWSimpleObject::VectorOfKind(int kind, Vec3* out) const {
  const CQwellDoc* doc = GlobalContext().currentDocument;
  if (kind == 0) {
    *out = velocity;
    return true;
  }
  if (kind != 1 && kind != 2) return false;
  const Vec3 a = displayAverager.Average();
  const float m = GetMass();
  const float dt = doc ? doc->timeStep : 1.0f;
  const bool derived = doc && doc->deriveAccnFromPosition && (doc->showForces || doc->showAcceleration);
  if (kind == 1) {
    *out = derived ? a * (m / dt) : a;
  } else {
    *out = derived ? a / dt : a / m;
  }
  return true;
}

void CQWSimpleObject::DrawVectorInPlane(DrawContext* dc, const Xform2* mapping, int kind, float scale, bool asText,
                                        bool labels) {
  const CQwellDoc* doc = GlobalContext().currentDocument;
  if (kind == 1 && doc && doc->showComponentForces) DrawForceArrows(dc, mapping, 1, scale, asText, labels);
  Vec3 v;
  if (VectorOfKind(kind, &v)) DrawVector(dc, mapping, scale, v, position, true);
}

void CQWSimpleObject::DrawForceArrows(DrawContext* dc, const Xform2* mapping, int, float scale, bool, bool) {
  forceArrows.RewindRead();
  Vec3 v;
  for (Vec3 origin = position; forceArrows.Next(v, &origin); origin = position) {
    DrawVector(dc, mapping, scale, v, origin, false);
  }
}

void CQWSimpleObject::DrawVector(DrawContext* dc, const Xform2* mapping, float scale, const Vec3& vector,
                                 const Vec3& origin, bool filledHead) {
  const CQwellView* view = GlobalContext().currentView;
  const int axis = view ? view->axis : 2;
  const float limit = view ? view->arrowLimit : 1000.0f;
  const float compression = view ? view->arrowCompression : 0.25f;
  const float head = dc->IsTextMapping() ? 8.0f : 16.0f;

  ClearCoordinateOverflow();
  const Vec2 s = Mapped(*mapping, ProjectToPlane(origin, axis, true));
  const Point p0 = ToDevicePoint(s);
  if (CoordinateOverflowed()) return;
  Vec2 e = Mapped(*mapping, ProjectToPlane(origin + vector * scale, axis, true));
  const Vec2 d{e.u - s.u, e.v - s.v};
  const float length = d.Length();
  bool compressed = false;
  Vec2 bar;
  if (length > limit) {
    // Long arrows grow only logarithmically past the limit; a bar marks where it starts.
    const Vec2 unit{d.u / length, d.v / length};
    const float drawn = limit * (1.0f + compression * float(std::log(double(length / limit))));
    e = {s.u + unit.u * drawn, s.v + unit.v * drawn};
    bar = {s.u + unit.u * limit, s.v + unit.v * limit};
    compressed = true;
  }
  const Point p1 = ToDevicePoint(e);
  if (CoordinateOverflowed()) return;
  const Point shaft[2] = {p0, p1};
  dc->Polyline(shaft);

  Vec2 back{s.u - e.u, s.v - e.v};
  const float backLength = back.Length();
  if (backLength < head) return;
  back = {head * back.u / backLength, head * back.v / backLength};
  const Vec2 r1 = Rotated(back, kBarbAngle), r2 = Rotated(back, -kBarbAngle);
  const Point barbs[3] = {ToDevicePoint({e.u + r1.u, e.v + r1.v}), p1, ToDevicePoint({e.u + r2.u, e.v + r2.v})};
  if (filledHead) {
    dc->Polygon(barbs);
  } else {
    dc->Polyline(barbs);
  }
  if (compressed) {
    const Vec2 half{back.u / 2.0f, back.v / 2.0f};
    const Vec2 q1 = Rotated(half, kQuarterTurn), q2 = Rotated(half, -kQuarterTurn);
    const Point across[2] = {ToDevicePoint({bar.u + q1.u, bar.v + q1.v}), ToDevicePoint({bar.u + q2.u, bar.v + q2.v})};
    dc->Polyline(across);
  }
}

}  // namespace qw
