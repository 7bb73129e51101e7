#pragma once

#include <cstdint>
#include <string>

#include "core/draw_item.h"
#include "core/vec3.h"
#include "platform/serializable.h"

namespace qw {

class CQWObject;

// Where a camera's eye is.
enum LookFromMode : int {
  LookFromObject = 0,
  LookFromPoint = 1,
  LookFromCamera = 3,
  LookFromOrbit = 4,
};

// Where a camera looks.
enum LookAtMode : int {
  LookAtObject = 0,
  LookAtPoint = 1,
  LookAlongDirection = 2,
  LookAlongMotion = 3,
};

// A named point of view on the world, kept in the document's camera list. It holds
// references to the objects and the camera it follows; the document clears them when
// they die.
class CCamera : public CObject {
  QW_DECLARE_SERIAL(CCamera)

 public:
  static constexpr std::uint16_t kVersion = 4;

  // The defaults; the zoom is the current document's plane-view zoom.
  CCamera();
  explicit CCamera(std::string cameraName);
  CCamera(const CCamera&) = delete;
  CCamera& operator=(const CCamera&) = delete;

  void Serialize(Archive& ar) override;
  void AbandonLoad() override;
  void SetDefaults();
  // The object (or camera) is going away: the eye stays where it was last, the view keeps
  // its last direction.
  void ForgetObject(const CObject* obj);

  Vec3 lastDirection;
  Vec3 lastLookFrom;
  std::string name;
  std::string description;
  float zoom = 0.0002f;
  int lookFromMode = LookFromObject;
  CCamera* lookFromCamera = nullptr;
  CQWObject* lookFromObject = nullptr;
  float objectOffset = 0.0f;
  Vec3 lookFrom{250.0f, 350.0f, -1000.0f};
  // Set whenever the orbit mode is chosen; no meaningful default.
  float orbitRadius = 0.0f;
  float orbitAzimuth = 0.0f;
  float orbitElevation = 0.0f;
  int lookAtMode = LookAlongDirection;
  CQWObject* lookAtObject = nullptr;
  Vec3 lookAtPoint{250.0f, 100.0f, 0.0f};
  Vec3 direction{0.0f, -0.25f, 1.0f};
  int forward = 1;
  int lockFocusToTarget = 0;
  float focusDistance = 700.0f;
  DrawList drawList;
  int resortCountdown = 0;
  int lastDrawCount = 0;
  int planeView = 0;
  int planeAxis = 2;
};

}  // namespace qw
