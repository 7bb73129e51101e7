#include "view/plane_navigation.h"

#include <algorithm>
#include <cmath>

#include "core/plane_axis.h"
#include "doc/camera.h"
#include "doc/qwell_doc.h"
#include "doc/setting_table.h"
#include "view/plane_view_painter.h"
#include "view/qwell_view.h"

namespace qw::PlaneNavigation {

namespace {

// Pixels per world length a view may come to: beyond, the picture's numbers lose their meaning.
constexpr float kLeastScale = 1e-30f, kMostScale = 1e30f;

Vec2 Linear(const Xform2& m, Vec2 p) {
  Xform2 l = m;
  l.tx = l.ty = 0.0f;
  l.Apply(p.u, p.v);
  return p;
}

Vec2 InverseLinear(const Xform2& m, Vec2 p) {
  Xform2 l = m;
  l.tx = l.ty = 0.0f;
  l.Inverse();
  l.Apply(p.u, p.v);
  return p;
}

// What the view is centred on, as its mapping takes it.
const CQWObject* CentredOn(const CQwellDoc& doc, const CQwellView& view) {
  return view.Camera() ? view.CentreTarget() : doc.referenceObject;
}

// A camera that looks at a point is centred on the point; the point may move.
CCamera* CameraOnAPoint(const CQwellView& view) {
  CCamera* camera = view.Camera();
  return camera && camera->lookAtMode == LookAtPoint ? camera : nullptr;
}

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Moves the picture by (dx, dy) pixels through the view origin or the camera's point.
bool Shift(CQwellDoc& doc, const CQwellView& view, int width, int height, Vec2 by) {
  const Xform2 m = PlaneViewPainter::PixelMapping(doc, view, width, height);
  // The pixels move against the point the view is centred on: by its own mapping when the view
  // centres on it, else by the mapping without the plane's base transform.
  const Vec2 back = InverseLinear(m, {-by.u, -by.v});
  if (CCamera* camera = CameraOnAPoint(view)) {
    const Vec3 moved = camera->lookAtPoint + FromPlane(back.u, back.v, view.axis);
    if (!Finite(moved)) return false;
    camera->lookAtPoint = moved;
    return true;
  }
  if (CentredOn(doc, view)) return false;
  const Vec2 plane = Linear(doc.planeTransforms[std::size_t(std::clamp(view.axis, 0, 2))], back);
  const Vec3 moved = doc.viewOrigin + FromPlane(plane.u, plane.v, view.axis);
  if (!Finite(moved)) return false;
  doc.viewOrigin = moved;
  return true;
}

// The zoom the view's mapping is scaled by, as the document keeps it.
float& ZoomOf(CQwellDoc& doc, const CQwellView& view) {
  CCamera* camera = view.Camera();
  return camera ? camera->zoom : doc.planeViewZoom;
}

bool SetZoom(CQwellDoc& doc, const CQwellView& view, double zoom) {
  if (view.Camera()) {
    if (!InRange(FieldRange::kPositive, zoom)) return false;
    ZoomOf(doc, view) = float(zoom);
    return true;
  }
  return ChangeSetting(doc, Setting::kPlaneViewZoom, zoom);
}

}  // namespace

bool Zoom(CQwellDoc& doc, const CQwellView& view, int width, int height, float x, float y, float factor) {
  if (!(factor > 0.0f) || !std::isfinite(factor) || width <= 0 || height <= 0) return false;
  Xform2 toPlane = PlaneViewPainter::PixelMapping(doc, view, width, height);
  toPlane.Inverse();
  Vec2 under{x, y};
  toPlane.Apply(under.u, under.v);
  const float before = ZoomOf(doc, view);
  if (!SetZoom(doc, view, double(before) * factor)) return false;
  const Xform2 after = PlaneViewPainter::PixelMapping(doc, view, width, height);
  const float scale = after.Scale();
  if (!(scale >= kLeastScale && scale <= kMostScale)) {
    ZoomOf(doc, view) = before;
    return false;
  }
  if (CentredOn(doc, view) && !CameraOnAPoint(view)) return true;
  // The point went elsewhere with the new scale; the picture moves it back under the pointer.
  Vec2 now = under;
  after.Apply(now.u, now.v);
  Shift(doc, view, width, height, {x - now.u, y - now.v});
  return true;
}

bool CanPan(const CQwellView& view) {
  return CameraOnAPoint(view) || !(view.document && CentredOn(*view.document, view));
}

bool Pan(CQwellDoc& doc, const CQwellView& view, int width, int height, float dx, float dy) {
  if (width <= 0 || height <= 0 || (dx == 0.0f && dy == 0.0f)) return false;
  return Shift(doc, view, width, height, {dx, dy});
}

}  // namespace qw::PlaneNavigation
