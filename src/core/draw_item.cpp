#include "core/draw_item.h"

#include "core/qw_object.h"

namespace qw {

void DrawItem::DrawInCamera(DrawContext* dc, const CameraCall& call) { object_->Draw3D(dc, call); }

void DrawItem::DrawInPlane(DrawContext* dc, const Xform2* mapping, int flag) {
  object_->DrawPlaneView(dc, mapping, flag);
}

}  // namespace qw
