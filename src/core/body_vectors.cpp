// The velocity, force and acceleration arrows of a body in plane views.
#include "core/arrow_figure.h"
#include "core/plane_axis.h"
#include "core/simple_object.h"
#include "core/world_host.h"
#include "platform/draw_context.h"

namespace qw {

namespace {

Vec2 Mapped(const Xform2& m, Vec2 p) {
  m.Apply(p.u, p.v);
  return p;
}

}  // namespace

bool CQWSimpleObject::VectorOfKind(int kind, Vec3* out) const {
  if (kind == kVelocityVector) {
    *out = velocity();
    return true;
  }
  if (kind != kForceVector && kind != kAccelerationVector) return false;
  const WorldHost* host = GetHost();
  const Vec3 a = DisplayedAverage();
  const float m = GetMass();
  // Without a host, derived below is false, so this fallback of 1 divides nothing.
  const float dt = host ? host->Settings().timeStep : 1.0f;
  const bool derived = host && host->Settings().deriveAccnFromPosition &&
                       (host->Settings().showForces || host->Settings().showAcceleration);
  // With derived set, a is treated as a velocity change over one step, otherwise as a force. A
  // change of 0.5 with dt 0.1 and mass 2 gives acceleration 5 and force 10; a force of 10 with
  // derived clear gives the same pair.
  if (kind == kForceVector) {
    *out = derived ? a * (m / dt) : a;
  } else {
    *out = derived ? a / dt : a / m;
  }
  return true;
}

void CQWSimpleObject::DrawVectorInPlane(DrawContext* dc, const PlaneCall& call, int kind, float scale, bool asText,
                                        bool labels) {
  const WorldHost* host = GetHost();
  // Component arrows come first, so the body's total, painted after them with a filled head, lies
  // on top.
  if (kind == kForceVector && host && host->Settings().showComponentForces) {
    DrawForceArrows(dc, call, 1, scale, asText, labels);
  }
  Vec3 v;
  if (VectorOfKind(kind, &v)) DrawVector(dc, call, scale, v, position(), true);
}

void CQWSimpleObject::DrawForceArrows(DrawContext* dc, const PlaneCall& call, int, float scale, bool, bool) {
  // UpdateRedrawExtents reads this same list, so the reading place must be reset here.
  forceArrows().RewindRead();
  Vec3 v;
  // Next may move origin, so it returns to the body's position before each read and no arrow
  // inherits the start of the one before it.
  for (Vec3 origin = position(); forceArrows().Next(v, &origin); origin = position()) {
    DrawVector(dc, call, scale, v, origin, false);
  }
}

void CQWSimpleObject::DrawVector(DrawContext* dc, const PlaneCall& call, float scale, const Vec3& vector,
                                 const Vec3& origin, bool filledHead) {
  const int axis = call.Axis();
  const Vec2 s = Mapped(call.mapping, ProjectToPlane(origin, axis, true));
  const Vec2 e = Mapped(call.mapping, ProjectToPlane(origin + vector * scale, axis, true));
  DrawArrowFigure(dc, call.View(), call.View().ArrowLimit(call.mapping), s, e, filledHead);
}

}  // namespace qw
