/*
 * Finds the world point, axis and pixel size for an insertion, by inverting the pixel mapping of a
 * plane view or by asking the camera for its target.
 */
#include "view/insert_placement.h"

#include <cmath>
#include <optional>

#include "core/plane_axis.h"
#include "core/qw_object.h"
#include "doc/camera.h"
#include "doc/qwell_doc.h"
#include "view/camera_gestures.h"
#include "view/plane_view_painter.h"
#include "view/qwell_view.h"

namespace qw::InsertPlacement {

Vec3 PointAt(const CQwellDoc& doc, const CQwellView& view, int width, int height, float x, float y) {
  Xform2 toPlane = PlaneViewPainter::PixelMapping(doc, view, width, height);
  toPlane.Inverse();
  toPlane.Apply(x, y);
  const CQWObject* target = view.Camera() ? view.CentreTarget() : doc.referenceObject;
  Vec3 p = target ? target->Position() : doc.viewOrigin;
  // Only the two coordinates in the plane come from the pixel; the depth stays that of the target
  // or the view origin.
  SetInPlane(p, x, y, view.axis);
  return p;
}

InsertPlace CentreOf(const CQwellDoc& doc, const CQwellView& view, int width, int height) {
  if (CCamera* camera = view.IsPlaneView() ? nullptr : view.Camera()) {
    const std::optional<Vec3> target = CameraGestures::Target(*camera, doc);
    if (target) return {*target, 2, CameraGestures::PixelAtTarget(*camera, doc, view, width, height)};
    return {camera->GetLookFrom(nullptr), 2, 0.0f};
  }
  // Pixels per world length are inverted: a scale of 4 gives 0.25 per pixel, and a scale of zero
  // gives 0 instead of a division.
  const float scale = std::fabs(PlaneViewPainter::PixelMapping(doc, view, width, height).Scale());
  return {PointAt(doc, view, width, height, float(width) / 2.0f, float(height) / 2.0f), view.axis,
          scale > 0.0f ? 1.0f / scale : 0.0f};
}

}  // namespace qw::InsertPlacement
