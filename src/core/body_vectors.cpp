// The velocity, force and acceleration arrows of a body in plane views.
#include "core/arrow_figure.h"
#include "core/plane_axis.h"
#include "core/simple_object.h"
#include "doc/qwell_doc.h"
#include "platform/context.h"
#include "platform/draw_context.h"
#include "view/qwell_view.h"

namespace qw {

namespace {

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
  const Vec2 s = Mapped(*mapping, ProjectToPlane(origin, axis, true));
  const Vec2 e = Mapped(*mapping, ProjectToPlane(origin + vector * scale, axis, true));
  DrawArrowFigure(dc, s, e, filledHead);
}

}  // namespace qw
