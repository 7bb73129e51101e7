#include "view/framing.h"

#include <algorithm>
#include <cmath>

#include "compound/compound_object.h"
#include "compound/line_draw_only.h"
#include "core/camera_call.h"
#include "core/plane_axis.h"
#include "core/simple_sphere.h"
#include "doc/qwell_doc.h"
#include "view/camera_view_painter.h"
#include "view/plane_view_painter.h"
#include "view/qwell_view.h"

namespace qw {

namespace {

void Collect(CQWObject& obj, const ViewParameters& view, std::vector<FramedBody>& out) {
  if (CQWCompoundObject* compound = CQWCompoundObject::FromObject(&obj)) {
    for (const auto& child : compound->children) Collect(*child, view, out);
    for (const auto& decoration : compound->decorations) {
      if (const auto* edge = dynamic_cast<const CQWObjLineDrawOnly*>(decoration.get())) {
        out.push_back({edge->Point1(), 0.0f});
        out.push_back({edge->Point2(), 0.0f});
      }
    }
    return;
  }
  if (const auto* sphere = dynamic_cast<const CQWSimpleSphere*>(&obj)) {
    Vec3 p;
    sphere->GetDrawPosition(&p);
    out.push_back({p, sphere->GetDisplayRadius(view)});
  }
}

// The extent of a picture's contents in pixels.
struct PixelBox {
  float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
  bool empty = true;

  void Include(float x, float y, float r) {
    if (!(std::isfinite(x) && std::isfinite(y) && std::isfinite(r))) return;
    if (empty) {
      left = right = x;
      top = bottom = y;
      empty = false;
    }
    left = std::min(left, x - r);
    right = std::max(right, x + r);
    top = std::min(top, y - r);
    bottom = std::max(bottom, y + r);
  }
};

// How much larger the contents may grow: to the picture less its margins, or, when a point of
// the picture must stay where it is (the body or the centre line a view is fixed on), as far as
// the margin on each side of that point allows. 0 when the contents have no size or no pixels
// hold them.
float GrowthToFill(const PixelBox& box, int width, int height, const Vec2* fixed) {
  if (box.empty) return 0.0f;
  const float mx = float(width) * kFramingMargin, my = float(height) * kFramingMargin;
  float growth = 0.0f;
  const auto limit = [&growth](float room, float span) {
    if (!(span > 0.0f) || !(room > 0.0f)) return;
    const float g = room / span;
    growth = growth > 0.0f ? std::min(growth, g) : g;
  };
  if (fixed) {
    limit(fixed->u - mx, fixed->u - box.left);
    limit(float(width) - mx - fixed->u, box.right - fixed->u);
    limit(fixed->v - my, fixed->v - box.top);
    limit(float(height) - my - fixed->v, box.bottom - fixed->v);
  } else {
    limit(float(width) - 2.0f * mx, box.right - box.left);
    limit(float(height) - 2.0f * my, box.bottom - box.top);
  }
  return std::isfinite(growth) ? growth : 0.0f;
}

PixelBox PlaneBox(const std::vector<FramedBody>& bodies, const Xform2& m, int axis) {
  PixelBox box;
  const float scale = m.Scale();
  for (const FramedBody& body : bodies) {
    Vec2 q = ProjectToPlane(body.centre, axis, true);
    m.Apply(q.u, q.v);
    box.Include(q.u, q.v, body.radius * scale);
  }
  return box;
}

// Framing measures the bodies at a zoom that depends on their extent alone (and a base transform
// of scale 1 in its place), so that the same world at the same size is framed to the same bits
// whatever the view showed before. A power of two near the inverse of their reach keeps their
// pixels far inside the precision of float.
float StartingZoom(const std::vector<FramedBody>& bodies) {
  float reach = 0.0f;
  for (const FramedBody& b : bodies) {
    reach = std::max(
        {reach, std::fabs(b.centre.x) + b.radius, std::fabs(b.centre.y) + b.radius, std::fabs(b.centre.z) + b.radius});
  }
  int exponent = 0;
  std::frexp(reach > 0.0f && std::isfinite(reach) ? reach * 1e4f : 1.0f, &exponent);
  return std::ldexp(1.0f, -exponent);
}

bool FramePlane(CQwellDoc& doc, CQwellView& view, int width, int height, const std::vector<FramedBody>& bodies) {
  CCamera* camera = view.Camera();
  Xform2& base = doc.planeTransforms[std::size_t(std::clamp(view.axis, 0, 2))];
  const Xform2 before = base;
  const float zoomBefore = camera ? camera->zoom : 0.0f;
  const float start = StartingZoom(bodies);
  if (camera) {
    camera->zoom = start;
  } else {
    const float scale = base.Scale();
    if (!(scale > 0.0f) || !std::isfinite(scale)) return false;
    base = {base.a / scale, base.b / scale, base.d / scale, base.c / scale, 0.0f, 0.0f};
  }
  const Xform2 m = PlaneViewPainter::PixelMapping(doc, view, width, height);
  CQWObject* target = camera ? view.CentreTarget() : doc.referenceObject;
  // A view centred on a body keeps it where it is: only the scale can change.
  Vec2 fixed;
  if (target) {
    Vec3 p;
    target->GetPosition(&p);
    fixed = ProjectToPlane(p, view.axis, true);
    m.Apply(fixed.u, fixed.v);
  }
  const PixelBox box = PlaneBox(bodies, m, view.axis);
  const float growth = GrowthToFill(box, width, height, target ? &fixed : nullptr);
  if (growth == 0.0f) {
    if (camera) camera->zoom = zoomBefore;
    base = before;
    return false;
  }
  if (camera) {
    camera->zoom = start * growth;
    return true;
  }
  base.a *= growth, base.b *= growth, base.c *= growth, base.d *= growth;
  if (target) {
    base.tx = before.tx, base.ty = before.ty;
    return true;
  }
  // The plane's unit of the base transform's translation in pixels, along each axis.
  const Xform2 conversion = PlaneViewPainter::LogicalToPixels(width, height);
  const float s = PlaneViewPainter::PlaneScale(doc, view, width, height);
  const PixelBox grown = PlaneBox(bodies, PlaneViewPainter::PixelMapping(doc, view, width, height), view.axis);
  const float unitX = conversion.a * s, unitY = conversion.d * s;
  if (unitX == 0.0f || unitY == 0.0f) return true;
  base.tx += (float(width) / 2.0f - (grown.left + grown.right) / 2.0f) / unitX;
  base.ty += (float(height) / 2.0f - (grown.top + grown.bottom) / 2.0f) / unitY;
  return true;
}

Vec3 Middle(const std::vector<FramedBody>& bodies, float* reach) {
  Vec3 low = bodies.front().centre, high = low;
  for (const FramedBody& b : bodies) {
    const Vec3 r{b.radius, b.radius, b.radius};
    low = {std::min(low.x, b.centre.x - r.x), std::min(low.y, b.centre.y - r.y), std::min(low.z, b.centre.z - r.z)};
    high = {std::max(high.x, b.centre.x + r.x), std::max(high.y, b.centre.y + r.y), std::max(high.z, b.centre.z + r.z)};
  }
  *reach = (high - low).Length() / 2.0f;
  return (low + high) / 2.0f;
}

// A camera with an eye of its own that looks along a direction turns to the middle of the
// bodies; when it stands so far off that they are a speck, or among them, it moves to three
// times their reach, along the way it looked, and focuses there.
void AimCamera(CCamera& camera, const std::vector<FramedBody>& bodies) {
  if (!camera.HasEyeOfItsOwn() || camera.lookAtMode != LookAlongDirection) return;
  float reach = 0.0f;
  const Vec3 middle = Middle(bodies, &reach);
  Vec3 eye = camera.GetLookFrom(nullptr);
  const float distance = (middle - eye).Length();
  if (reach > 0.0f && (distance > 50.0f * reach || distance < 1.5f * reach)) {
    Vec3 along = camera.GetDirection();
    if (along.Length() == 0.0f) along = {0.0f, -0.25f, 1.0f};
    along.SetLength(3.0f * reach);
    eye = middle - along;
    camera.lookFrom = eye;
    camera.focusDistance = 3.0f * reach;
  }
  if ((middle - eye).Length() > 0.0f) camera.SetDirection(middle - eye);
}

bool FrameCamera(CQwellView& view, CCamera& camera, int width, int height, const std::vector<FramedBody>& bodies) {
  const float zoomBefore = camera.zoom;
  const float start = StartingZoom(bodies);
  camera.zoom = start;
  CameraCall call = camera.ViewRotation();
  Xform2 m;
  CameraViewPainter::CameraMapping(view, width, height).Then(PlaneViewPainter::LogicalToPixels(width, height), m);
  const float scale = m.Scale();
  PixelBox box;
  for (const FramedBody& body : bodies) {
    const Vec3 q = ToCameraSpace(body.centre, call);
    // What lies behind the eye, or around it, cannot be brought into the picture.
    if (!(q.z > body.radius)) continue;
    const float k = call.focal / q.z;
    float u = k * q.x, v = k * q.y;
    m.Apply(u, v);
    box.Include(u, v, k * body.radius * scale);
  }
  // The centre line of the camera stays where the mapping puts it.
  Vec2 fixed;
  m.Apply(fixed.u, fixed.v);
  const float growth = GrowthToFill(box, width, height, &fixed);
  camera.zoom = growth == 0.0f ? zoomBefore : start * growth;
  return growth != 0.0f;
}

}  // namespace

std::vector<FramedBody> BodiesOf(CQWObject& root, const ViewParameters& view) {
  std::vector<FramedBody> bodies;
  Collect(root, view, bodies);
  return bodies;
}

std::vector<FramedBody> BodiesToFrame(CQwellDoc& doc, const CQwellView& view, FramingSubject subject) {
  if (!doc.world || subject == FramingSubject::kNone) return {};
  const CCamera* camera = view.Camera();
  CQWObject* target = camera && camera->lookAtMode == LookAtObject ? camera->lookAtObject : nullptr;
  if (subject == FramingSubject::kWorld || !target) return BodiesOf(*doc.world, view);
  CQWObject* group = target->parent;
  if (subject == FramingSubject::kCompanions && group && group != doc.world.get()) return BodiesOf(*group, view);
  return BodiesOf(*target, view);
}

bool FrameView(CQwellDoc& doc, CQwellView& view, int width, int height, FramingSubject subject) {
  if (width <= 0 || height <= 0) return false;
  const std::vector<FramedBody> bodies = BodiesToFrame(doc, view, subject);
  if (bodies.empty()) return false;
  CCamera* camera = view.Camera();
  if (view.IsPlaneView() || !camera) return FramePlane(doc, view, width, height, bodies);
  if (subject == FramingSubject::kWorld) AimCamera(*camera, bodies);
  return FrameCamera(view, *camera, width, height, bodies);
}

}  // namespace qw
