/*
 * Works out where a camera stands, which way it looks and the rotations that bring its view onto
 * the z axis, and moves, turns and stores it. Eye and direction each have a mode that picks their
 * source, such as an object, another camera, an orbit or a stored value. GetLookFrom and
 * GetDirection write what they compute back into lookFrom and direction, so a camera whose source
 * goes away carries on from its last view. ViewRotation joins both for drawing, and Orbit and Turn
 * use the same rotations to carry steps between camera and world axes.
 */
#include "doc/camera.h"

#include <algorithm>
#include <cmath>

#include "compound/selection_set.h"
#include "core/float_sqrt.h"
#include "core/plane_axis.h"
#include "core/qw_object.h"
#include "core/simple_sphere.h"
#include "doc/document_settings.h"
#include "doc/setting_table.h"
#include "platform/archive.h"
#include "platform/context.h"
#include "platform/notifier.h"
#include "platform/portable_math.h"

namespace qw {

QW_IMPLEMENT_SERIAL(CCamera, CObject, 1)

namespace {

void Beep() { GlobalContext().notifier->Tone(2000, 200); }

// Riding on or looking at the selection as a whole is no state of the world: the file names
// no object, and the camera keeps the point and direction it last computed.
const CQWObject* InTheWorld(const CQWObject* obj) { return dynamic_cast<const SelectionSet*>(obj) ? nullptr : obj; }

Vec3 VelocityOf(const CQWObject* obj) {
  Vec3 v;
  if (const CQWSimpleObject* body = obj->AsBody()) body->GetVelocity(&v);
  return v;
}

// The 2×2 inverse; the rotations built here have no translation.
Xform2 Inverted(const Xform2& m) {
  const float det = m.a * m.d - m.b * m.c;
  if (det == 0.0f) return Xform2::Identity();
  Xform2 r;
  r.a = m.d / det;
  r.b = -m.b / det;
  r.d = m.a / det;
  r.c = -m.c / det;
  return r;
}

// A turns w about the y axis into the y-z plane; B then turns it about the x axis onto +z.
// Looking straight up or down leaves no azimuth: A is then the identity.
void BuildRotations(const Vec3& w, Xform2& a, Xform2& b) {
  // The identities set here stand wherever a length below is zero. For w = (0, 3, 4), e is 4 and A
  // stays the identity; g is 5, so B gets a = d = 0.8, b = -0.6 and c = 0.6.
  a = Xform2::Identity();
  b = Xform2::Identity();
  const float e = SqrtF(w.x * w.x + w.z * w.z);
  if (e != 0.0f) {
    a.a = w.z / e;
    a.b = w.x / e;
    a.d = w.z / e;
    a.c = -w.x / e;
  }
  const float g = SqrtF(w.y * w.y + e * e);
  if (g != 0.0f) {
    b.a = e / g;
    b.b = -w.y / g;
    b.d = e / g;
    b.c = w.y / g;
  }
}

}  // namespace

CCamera::CCamera() { SetDefaults(); }

CCamera::CCamera(std::string cameraName) {
  SetDefaults();
  name = std::move(cameraName);
}

// The copy refers to the same objects and followed camera as the original, while SetDefaults gives
// it a target marker of its own, an empty draw list and a fresh resort schedule.
CCamera::CCamera(const CCamera& other) : CObject() {
  SetDefaults();
  name = other.name;
  zoom = other.zoom;
  lookFromMode = other.lookFromMode;
  lookFromObject = other.lookFromObject;
  objectOffset = other.objectOffset;
  lookFrom = other.lookFrom;
  lookAtPoint = other.lookAtPoint;
  direction = other.direction;
  orbitRadius = other.orbitRadius;
  orbitAzimuth = other.orbitAzimuth;
  orbitElevation = other.orbitElevation;
  lookAtMode = other.lookAtMode;
  lookAtObject = other.lookAtObject;
  forward = other.forward;
  lockFocusToTarget = other.lockFocusToTarget;
  focusDistance = other.focusDistance;
  planeView = other.planeView;
  planeAxis = other.planeAxis;
  lookFromCamera = other.lookFromCamera;
}

CCamera::~CCamera() = default;

void CCamera::SetDefaults() {
  lastDirection.Clear();
  lastLookFrom.Clear();
  name.clear();
  description.clear();
  zoom = DocumentSettings{}.planeViewZoom;
  lookFromMode = LookFromObject;
  lookFromCamera = nullptr;
  lookFromObject = nullptr;
  objectOffset = 0.0f;
  lookFrom = {250.0f, 350.0f, -1000.0f};
  lookAtMode = LookAlongDirection;
  lookAtObject = nullptr;
  lookAtPoint = {250.0f, 100.0f, 0.0f};
  direction = {0.0f, -0.25f, 1.0f};
  forward = 1;
  lockFocusToTarget = 0;
  focusDistance = 700.0f;
  drawList.clear();
  resort = ResortSchedule{};
  planeView = 0;
  planeAxis = 2;
  // Replacing the marker destroys the previous one, so a pointer got earlier from GetLookAtTarget
  // must not outlive this call.
  targetMarker = std::make_unique<CQWSimpleSphere>();
}

void CCamera::ForgetObject(const CObject* obj) {
  // A null obj would match the pointers that are already null and reset their modes.
  if (!obj) return;
  drawList.Remove(obj);
  // The tests are independent because one object can be both ridden on and looked at. The stored
  // lookFrom and direction then hold the view where it was last computed.
  if (obj == lookFromObject) {
    lookFromObject = nullptr;
    lookFromMode = LookFromPoint;
  }
  if (obj == lookAtObject) {
    lookAtObject = nullptr;
    lookAtMode = LookAlongDirection;
  }
  if (obj == lookFromCamera) {
    lookFromCamera = nullptr;
    lookFromMode = LookFromPoint;
  }
}

Vec3 CCamera::GetLookFrom(const Vec3* dir) {
  if (lookFromMode == LookFromObject && lookFromObject) {
    lookFromObject->GetPosition(&lookFrom);
    // The offset lies along the view direction, so it counts only when the caller passes one.
    // GetDirection passes null, since the direction is what it is still working out.
    if (dir && objectOffset != 0.0f) lookFrom += *dir * objectOffset;
  } else if (lookFromMode == LookFromCamera && lookFromCamera) {
    lookFrom = lookFromCamera->GetLookFrom(dir);
  } else if (lookFromMode == LookFromOrbit) {
    // The orbit is centred on the origin, with angles in radians and y upwards. Radius 1e13,
    // azimuth 0 and elevation 0.62 give about (8.1e12, 5.8e12, 0).
    const double r = orbitRadius, theta = orbitAzimuth, phi = orbitElevation;
    lookFrom = {float(r * math::Cos(phi) * math::Cos(theta)), float(r * math::Sin(phi)),
                float(r * math::Cos(phi) * math::Sin(theta))};
  }
  return lookFrom;
}

void CCamera::SetLookFromCamera(CCamera* camera) {
  lookFromMode = LookFromCamera;
  lookFromCamera = camera;
}

void CCamera::SetLookFromPoint(const Vec3& point) {
  lookFromMode = LookFromPoint;
  lookFrom = point;
}

void CCamera::SetOrbit(float radius, float azimuth, float elevation) {
  lookFromMode = LookFromOrbit;
  orbitRadius = radius;
  orbitAzimuth = azimuth;
  orbitElevation = elevation;
}

Vec3 CCamera::GetDirection() {
  Vec3 d = direction;
  switch (lookAtMode) {
    case LookAtObject:
      // A missing object (a file may name none) leaves the stored direction.
      if (lookAtObject) d = lookAtObject->Position() - GetLookFrom(nullptr);
      break;
    case LookAtPoint: d = lookAtPoint - GetLookFrom(nullptr); break;
    case LookAlongMotion:
      if (lookFromObject) d = VelocityOf(lookFromObject);
      break;
    default: break;
  }
  d.SetLength(1.0f);
  // No direction is left when, for instance, the eye sits exactly on its target; the last stored
  // direction then serves instead.
  if (d.x == 0.0f && d.y == 0.0f && d.z == 0.0f) {
    direction.SetLength(1.0f);
    d = direction;
  } else {
    direction = d;
  }
  // Only the returned vector is reversed. Reversing the stored one would flip a LookAlongDirection
  // camera at every call.
  return forward == 0 ? -d : d;
}

void CCamera::SetDirection(const Vec3& v) {
  lookAtMode = LookAlongDirection;
  direction = v;
  direction.SetLength(1.0f);
}

void CCamera::SetLookAtObject(CQWObject* obj) {
  if (obj) {
    lookAtMode = LookAtObject;
    lookAtObject = obj;
    return;
  }
  if (planeView != 0) {
    // A plane view stays on the spot where the released object was, so its position must be read
    // before the pointer is cleared below.
    if (lookAtObject) lookAtPoint = lookAtObject->Position();
    lookAtMode = LookAtPoint;
  } else {
    lookAtMode = LookAlongDirection;
  }
  lookAtObject = nullptr;
}

CQWObject* CCamera::GetLookAtTarget() {
  switch (lookAtMode) {
    case LookAtObject: return lookAtObject;
    // The marker lets callers treat a bare point as an object. It belongs to the camera and is
    // moved to lookAtPoint at each call.
    case LookAtPoint: targetMarker->SetPosition(lookAtPoint); return targetMarker.get();
    default: return nullptr;
  }
}

CameraCall CCamera::ViewRotation() {
  CameraCall call;
  // The direction comes first because GetLookFrom needs it to place an eye that rides at an offset
  // from its object.
  const Vec3 w = GetDirection();
  call.lookFrom = GetLookFrom(&w);
  BuildRotations(w, call.a, call.b);
  call.focal = focusDistance;
  // A locked focus is measured from the eye just computed and goes only into the result;
  // focusDistance keeps its value.
  if (lockFocusToTarget != 0 && lookAtObject) call.focal = (lookAtObject->Position() - call.lookFrom).Length();
  return call;
}

void CCamera::Dolly(float newFocus, bool lock, bool move) {
  // Taken before focusDistance changes. Going from 700 to 500 gives -200, which moves the eye 200
  // forward, so the point in focus stays where it was.
  const float diff = newFocus - focusDistance;
  if (lock) focusDistance = newFocus;
  if (!move) return;
  if (lookFromMode != LookFromObject || !lookFromObject) {
    lookFrom -= GetDirection() * diff;
  } else {
    // An eye riding on an object gets its place from that object each time, so the move has to go
    // into the offset.
    objectOffset -= diff;
  }
}

void CCamera::Orbit(float angle, bool horizontal) {
  if (lookFromMode == LookFromObject && lookFromObject) {
    Beep();
    return;
  }
  if (lookFromMode == LookFromOrbit) {
    (horizontal ? orbitAzimuth : orbitElevation) -= angle;
    return;
  }
  Xform2 a, b;
  BuildRotations(GetDirection(), a, b);
  Vec3 axis = horizontal ? Vec3{1.0f, 0.0f, 0.0f} : Vec3{0.0f, 1.0f, 0.0f};
  // The camera's own axis is brought into the world by undoing B and then A, the reverse of the
  // order in which they turn the view.
  TransformInPlane(axis, Inverted(b), 0);
  TransformInPlane(axis, Inverted(a), 1);
  axis.SetLength(1.0f);
  // The step is straight, with the length of the arc at the focus: 0.1 radian at 700 moves the eye
  // 70 units.
  lookFrom -= axis * (angle * focusDistance);
}

void CCamera::Turn(float angle, bool horizontal) {
  Vec3 d = GetDirection();
  Xform2 r;
  r.a = r.d = float(math::Cos(double(angle)));
  r.c = float(math::Sin(double(angle)));
  r.b = -r.c;
  if (horizontal) {
    TransformInPlane(d, r, 1);
  } else {
    Xform2 a, b;
    BuildRotations(d, a, b);
    // To tilt, the direction is brought into the y-z plane, turned about the x axis there and
    // given its azimuth back.
    TransformInPlane(d, a, 1);
    TransformInPlane(d, r, 0);
    TransformInPlane(d, Inverted(a), 1);
  }
  // In the other modes GetDirection takes the direction from a target or a motion, so a turn
  // stored here would be overwritten.
  if (lookAtMode != LookAlongDirection) {
    Beep();
    return;
  }
  // A camera looking backwards keeps its stored direction the other way round.
  direction = forward == 0 ? -d : d;
}

// Drops the pointers without touching the objects. The modes may stay as read, because GetLookFrom
// and GetDirection fall back to stored values when an object is null.
void CCamera::AbandonLoad() {
  lookFromCamera = nullptr;
  lookFromObject = nullptr;
  lookAtObject = nullptr;
  drawList.clear();
}

void CCamera::Serialize(Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteWord(kVersion);
    ar.WriteString(name);
    ar.WriteFloat(zoom);
    // The mode is written unchanged even if the object below is written as null; after reading,
    // GetLookFrom then returns the stored lookFrom.
    ar.WriteWord(std::uint16_t(lookFromMode));
    ar.WriteObject(InTheWorld(lookFromObject));
    ar.WriteFloat(objectOffset);
    lookFrom.Serialize(ar);
    lookAtPoint.Serialize(ar);
    direction.Serialize(ar);
    ar.WriteWord(std::uint16_t(lookAtMode));
    ar.WriteObject(InTheWorld(lookAtObject));
    ar.WriteWord(std::uint16_t(forward));
    ar.WriteWord(std::uint16_t(lockFocusToTarget));
    ar.WriteFloat(focusDistance);
    ar.WriteString(description);
    ar.WriteWord(std::uint16_t(planeView));
    ar.WriteWord(std::uint16_t(planeAxis));
    ar.WriteObject(lookFromCamera);
    ar.WriteFloat(orbitRadius);
    ar.WriteFloat(orbitAzimuth);
    ar.WriteFloat(orbitElevation);
    return;
  }

  const std::uint16_t v = ar.ReadWord();
  if (v > kVersion) Archive::Fail("a camera record of a newer version");
  name = ar.ReadString();
  zoom = ar.ReadFloat();
  if (!InRange(FieldRange::kPositive, zoom)) Archive::Fail("a camera zoom out of range");
  lookFromMode = ar.ReadWord();
  lookFromObject = ar.Read<CQWObject>();
  objectOffset = ar.ReadFloat();
  lookFrom.Serialize(ar);
  lookAtPoint.Serialize(ar);
  direction.Serialize(ar);
  lookAtMode = ar.ReadWord();
  lookAtObject = ar.Read<CQWObject>();
  forward = ar.ReadWord();
  lockFocusToTarget = ar.ReadWord();
  focusDistance = ar.ReadFloat();
  // Fields are read in the order they are written, and later ones only from records new enough to
  // hold them. A version 3 record ends after planeAxis, and the camera keeps the followed camera
  // and orbit values it had.
  if (v > 1) description = ar.ReadString();
  if (v > 2) {
    planeView = ar.ReadWord();
    planeAxis = ar.ReadWord();
  }
  if (v >= 4) {
    lookFromCamera = ar.Read<CCamera>();
    orbitRadius = ar.ReadFloat();
    orbitAzimuth = ar.ReadFloat();
    orbitElevation = ar.ReadFloat();
  }
}

}  // namespace qw
