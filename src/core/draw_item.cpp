#include "core/draw_item.h"

#include "core/qw_object.h"

namespace qw {

void DrawItem::SetCameraKey(const Vec3& eye) {
  depth = object_->DistanceFromSurface(eye);
  const int side = object_->SideOf(eye);
  drawFirst = side > 0;
  drawLast = side < 0;
}

void DrawItem::DrawInCamera(DrawContext* dc, const CameraCall& call) { object_->Draw3D(dc, call); }

void DrawItem::DrawInPlane(DrawContext* dc, const Xform2* mapping, int flag) {
  object_->DrawPlaneView(dc, mapping, flag);
}

}  // namespace qw
