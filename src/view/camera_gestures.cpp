#include "view/camera_gestures.h"

#include <algorithm>
#include <cmath>

#include "compound/compound_object.h"
#include "core/camera_call.h"
#include "core/plane_axis.h"
#include "core/qw_object.h"
#include "doc/camera.h"
#include "doc/qwell_doc.h"
#include "platform/portable_math.h"
#include "view/camera_view_painter.h"
#include "view/plane_view_painter.h"
#include "view/qwell_view.h"

namespace qw::CameraGestures {

namespace {

// How near straight above or below the target an orbit may take the eye: about 86 degrees up.
constexpr double kMostElevation = 1.5;

bool RidesOnSomething(const CCamera& c) {
  return (c.lookFromMode == LookFromObject && c.lookFromObject) ||
         (c.lookFromMode == LookFromCamera && c.lookFromCamera);
}

Vec3 Eye(CCamera& camera) {
  const Vec3 w = camera.GetDirection();
  return camera.GetLookFrom(&w);
}

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Puts the eye at p through the field its mode reads it from.
bool PlaceEye(CCamera& camera, const Vec3& p) {
  if (RidesOnSomething(camera) || !Finite(p)) return false;
  if (camera.lookFromMode != LookFromOrbit) {
    camera.lookFrom = p;
    return true;
  }
  // An orbit about the origin: the same point in its radius, azimuth and elevation.
  const double r = std::sqrt(double(p.LengthSquared())), h = std::sqrt(double(p.x) * p.x + double(p.z) * p.z);
  if (r == 0.0) return false;
  camera.orbitRadius = float(r);
  camera.orbitElevation = float(math::Asin(std::clamp(double(p.y) / r, -1.0, 1.0)));
  const double azimuth = h == 0.0 ? 0.0 : math::Acos(std::clamp(double(p.x) / h, -1.0, 1.0));
  camera.orbitAzimuth = float(p.z < 0.0f ? -azimuth : azimuth);
  return true;
}

// A camera that looks along its stored direction turns to keep looking at the target.
void AimAt(CCamera& camera, const Vec3& target) {
  if (camera.lookAtMode != LookAlongDirection) return;
  Vec3 d = target - Eye(camera);
  if (d.LengthSquared() == 0.0f) return;
  d.SetLength(1.0f);
  // A camera looking backwards keeps its stored direction the other way round.
  camera.direction = camera.forward == 0 ? -d : d;
}

// An eye-space direction (x right, y up, z ahead) in the world.
Vec3 FromCameraSpace(const Vec3& q, const CameraCall& call) {
  Vec3 v = q;
  Xform2 b = call.b, a = call.a;
  b.Inverse();
  a.Inverse();
  TransformInPlane(v, b, 0);
  TransformInPlane(v, a, 1);
  return v;
}

}  // namespace

std::optional<Vec3> Target(CCamera& camera, const CQwellDoc& doc) {
  switch (camera.lookAtMode) {
    case LookAtObject:
      if (camera.lookAtObject) return camera.lookAtObject->Position();
      break;
    case LookAtPoint: return camera.lookAtPoint;
    case LookAlongMotion: return std::nullopt;
    default: break;
  }
  const Vec3 eye = Eye(camera), ahead = camera.GetDirection();
  // What the camera sees is most likely about the middle of the world.
  const float depth = doc.world ? Dot(doc.world->Position() - eye, ahead) : 0.0f;
  return eye + ahead * (depth > 0.0f ? depth : camera.focusDistance);
}

bool Orbit(CCamera& camera, const Vec3& about, float yaw, float pitch) {
  if (RidesOnSomething(camera) || camera.lookAtMode == LookAlongMotion) return false;
  const Vec3 out = Eye(camera) - about;
  const double distance = std::sqrt(double(out.LengthSquared()));
  if (distance == 0.0) return false;
  // The eye's bearing and elevation seen from the target, turned and raised.
  const double level = std::sqrt(double(out.x) * out.x + double(out.z) * out.z);
  double hx = level == 0.0 ? 0.0 : out.x / level, hz = level == 0.0 ? -1.0 : out.z / level;
  const double s = math::Sin(double(yaw)), c = math::Cos(double(yaw));
  const double tx = hx * c - hz * s;
  hz = hx * s + hz * c;
  hx = tx;
  const double elevation = std::clamp(math::Asin(std::clamp(double(out.y) / distance, -1.0, 1.0)) + double(pitch),
                                      -kMostElevation, kMostElevation);
  const double across = distance * math::Cos(elevation);
  const Vec3 eye = about + Vec3{float(across * hx), float(distance * math::Sin(elevation)), float(across * hz)};
  if (!PlaceEye(camera, eye)) return false;
  AimAt(camera, about);
  return true;
}

bool Dolly(CCamera& camera, const Vec3& towards, float factor) {
  if (!(factor > 0.0f) || !std::isfinite(factor)) return false;
  const Vec3 eye = Eye(camera);
  // An eye on an object moves along the viewing direction, by its offset.
  if (camera.lookFromMode == LookFromObject && camera.lookFromObject) {
    camera.objectOffset += (1.0f - factor) * (towards - eye).Length();
    return std::isfinite(camera.objectOffset);
  }
  return PlaceEye(camera, towards + (eye - towards) * factor);
}

bool Pan(CCamera& camera, float right, float up) {
  if (RidesOnSomething(camera) || (camera.lookAtMode == LookAtObject && camera.lookAtObject)) return false;
  const CameraCall call = camera.ViewRotation();
  const Vec3 by = FromCameraSpace({right, up, 0.0f}, call);
  if (!PlaceEye(camera, call.lookFrom + by)) return false;
  if (camera.lookAtMode == LookAtPoint) camera.lookAtPoint += by;
  return true;
}

float PixelAtTarget(CCamera& camera, const CQwellDoc& doc, const CQwellView& view, int width, int height) {
  const std::optional<Vec3> target = Target(camera, doc);
  if (!target) return 0.0f;
  const CameraCall call = camera.ViewRotation();
  const float depth = ToCameraSpace(*target, call).z;
  // Pixels per unit of the projected plane; a length L at depth z spans focal / z · L of it.
  const float pixels =
      CameraViewPainter::CameraMapping(view, width, height).a * PlaneViewPainter::LogicalToPixels(width, height).a;
  if (!(depth > 0.0f) || !(pixels > 0.0f) || !(call.focal > 0.0f)) return 0.0f;
  return depth / (call.focal * pixels);
}

}  // namespace qw::CameraGestures
