#include "view/camera_view_painter.h"

#include "doc/qwell_doc.h"
#include "platform/draw_context.h"
#include "view/camera.h"
#include "view/qwell_view.h"

namespace qw {

Xform2 CameraViewPainter::CameraMapping(const CQwellView& view, int width, int height) {
  float k = 1.0f;
  if (view.referenceExtent != 0) k = float(view.fitHeight ? height : width) / float(view.referenceExtent);
  const float h = view.ZoomFactor() * k * 10000.0f;
  Xform2 m;
  m.a = m.d = h;
  m.tx = float(width);
  m.ty = float(height);
  return m;
}

void CameraViewPainter::DrawWorld(CQwellDoc& doc, CQwellView& view, DrawContext& dc, const Xform2& conversion,
                                  int width, int height) {
  CCamera* camera = view.Camera();
  if (!camera) return;
  Xform2 m;
  CameraMapping(view, width, height).Then(conversion, m);
  camera->DrawSorted(doc, &dc, m);
}

}  // namespace qw
