/*
 * Holds where a camera's eye is, where it looks and how it zooms, and carries these settings to
 * and from an archive. Both constructors start from SetDefaults, and a loaded record overwrites
 * the values its version carries. The pointers to followed objects are not owned: ForgetObject
 * lets go of a single one and falls back to a mode that needs no pointer, while AbandonLoad drops
 * them and leaves the modes alone.
 */
#include "view/camera.h"

#include "core/qw_object.h"
#include "doc/qwell_doc.h"
#include "platform/archive.h"
#include "platform/context.h"

namespace qw {

QW_IMPLEMENT_SERIAL(CCamera, CObject, 1)

CCamera::CCamera() { SetDefaults(); }

CCamera::CCamera(std::string cameraName) {
  SetDefaults();
  // SetDefaults clears the name, so the given one is assigned after it.
  name = std::move(cameraName);
}

// The three orbit values are not reset here and keep what they held.
void CCamera::SetDefaults() {
  lastDirection.Clear();
  lastLookFrom.Clear();
  name.clear();
  description.clear();
  const CQwellDoc* doc = GlobalContext().currentDocument;
  zoom = doc ? doc->planeViewZoom : DocumentSettings{}.planeViewZoom;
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
  resortCountdown = 0;
  lastDrawCount = 0;
  planeView = 0;
  planeAxis = 2;
}

void CCamera::ForgetObject(const CObject* obj) {
  if (!obj) return;
  // These are separate tests, not else-if, because one object can carry the eye and be looked at
  // as well.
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

void CCamera::AbandonLoad() {
  lookFromCamera = nullptr;
  lookFromObject = nullptr;
  lookAtObject = nullptr;
  drawList.clear();
}

void CCamera::Serialize(Archive& ar) {
  if (ar.IsStoring()) {
    // Loading reads the fields in exactly this order, so a new field goes at the end, with
    // kVersion raised and a test on v in the reading half.
    ar.WriteWord(kVersion);
    ar.WriteString(name);
    ar.WriteFloat(zoom);
    ar.WriteWord(std::uint16_t(lookFromMode));
    ar.WriteObject(lookFromObject);
    ar.WriteFloat(objectOffset);
    lookFrom.Serialize(ar);
    lookAtPoint.Serialize(ar);
    direction.Serialize(ar);
    ar.WriteWord(std::uint16_t(lookAtMode));
    ar.WriteObject(lookAtObject);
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
  // A field the record is too old to hold keeps its present value: a version 2 record brings a
  // description but leaves planeView, planeAxis and the orbit as they were.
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
