#include "core/text_only_object.h"

#include "core/camera_call.h"
#include "core/device_point.h"
#include "core/plane_axis.h"
#include "core/world_host.h"
#include "platform/archive.h"

namespace qw {

QW_IMPLEMENT_SERIAL(CQWTextOnlyObject, CQWSimpleObject, 1)

void CQWTextOnlyObject::Serialize(Archive& ar) {
  CQWSimpleObject::Serialize(ar);
  if (ar.IsStoring()) {
    ar.WriteWord(kVersion);
  } else {
    ar.ReadWord();  // nothing of its own
  }
}

// A label meets nothing: it has no motion or distance of its own towards another body.
Vec3* CQWTextOnlyObject::RelativeVelocity(Vec3* out, CQWObject*) {
  out->Clear();
  return out;
}

Vec3* CQWTextOnlyObject::Separation(Vec3* out, CQWObject*) {
  out->Clear();
  return out;
}

void CQWTextOnlyObject::DrawPlaneView(DrawContext* dc, const PlaneCall& call, int) {
  if (drawStyle && parent) return;  // the parent paints it
  Vec3 p;
  GetDrawPosition(&p);
  const Vec2 c = ProjectToPlane(p, call.Axis(), true);
  PaintNameAt(dc, call.View(), call.mapping, c.u, c.v, 1.0f);
}

void CQWTextOnlyObject::Draw3D(DrawContext* dc, const CameraCall& call) {
  if (drawStyle && parent) return;
  Vec3 p;
  GetDrawPosition(&p);
  const Vec3 q = ToCameraSpace(p, call);
  if (q.z <= 0.0f) return;
  const float k = call.focal / q.z;
  PaintNameAt(dc, call.View(), call.mapping, k * q.x, k * q.y, k);
}

void CQWTextOnlyObject::PaintNameAt(DrawContext* dc, const ViewParameters& view, const Xform2& m, float u, float v,
                                    float scale) {
  ClearCoordinateOverflow();
  const Rect at = ToDeviceRect(MapRect(m, Rect2{u, u, v, v}));
  const WorldHost* host = GetHost();
  if (host && host->Display().redrawOnlyWhatMoves && !dc->RectVisible(at)) return;
  if (CoordinateOverflowed()) return;
  // Shown with labels switched off: the name is all it is.
  DrawLabel(dc, view, &at, m.Scale() * scale, true);
}

}  // namespace qw
