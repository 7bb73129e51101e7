/*
 * Draws a document's world through a camera, either whole or by naming what has to be repainted.
 * DrawWorld builds the transform to pixels and passes it to DrawSorted, which works from a draw
 * list kept in the camera. DrawIncremental compares the camera's present direction and eye with
 * those stored at its last call to decide whether a partial repaint is enough.
 */
#include "view/camera_view_painter.h"

#include "compound/compound_object.h"
#include "doc/camera.h"
#include "doc/qwell_doc.h"
#include "platform/draw_context.h"
#include "view/qwell_view.h"

namespace qw {

Xform2 CameraViewPainter::CameraMapping(const CQwellView& view, int width, int height) {
  float k = 1.0f;
  // The picture grows with the client area: a reference extent of 400 in a view 800 wide gives k =
  // 2. An extent of 0 leaves the scale at 1.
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
  DrawSorted(*camera, doc, view, &dc, m);
}

void CameraViewPainter::DrawSorted(CCamera& camera, CQwellDoc& doc, const ViewParameters& view, DrawContext* dc,
                                   const Xform2& mapping) {
  CameraCall call = camera.ViewRotation();
  call.mapping = mapping;
  call.view = &view;
  DrawList& list = camera.drawList;
  // Filled before Due is asked, because the list's length is part of that decision.
  if (list.empty() && doc.world) doc.world->AddDrawEntries(list);
  if (camera.resort.Due(list.size(), doc.resortInterval)) {
    for (auto& item : list) item->ComputeCameraKey(call.lookFrom, view);
    SortDrawList(list);
  }
  // The list is walked from its back, where sorting leaves the farthest entries, so nearer ones
  // cover them.
  for (auto it = list.rbegin(); it != list.rend(); ++it) (*it)->DrawInCamera(dc, call);
}

bool CameraViewPainter::DrawIncremental(CCamera& camera, CQwellDoc& doc, ViewParameters& view, DrawContext* dc,
                                        const Xform2& mapping, bool redraw, CQWObject* single) {
  const Vec3 w = camera.GetDirection();
  const Vec3 eye = camera.GetLookFrom(&w);
  // The comparison is exact, so the slightest movement asks for a full repaint; the position is
  // stored first, so the next call from the same place can be partial.
  if (!(w == camera.lastDirection && eye == camera.lastLookFrom)) {
    camera.lastDirection = w;
    camera.lastLookFrom = eye;
    return false;
  }
  CameraCall call = camera.ViewRotation();
  call.mapping = mapping;
  call.view = &view;
  CQWObject* target = single ? single : doc.world.get();
  if (target) target->InvalidateInCameraView(dc, call, &view, redraw, nullptr);
  return true;
}

}  // namespace qw
