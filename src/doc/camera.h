#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/camera_call.h"
#include "core/draw_item.h"
#include "core/vec3.h"
#include "platform/serializable.h"

namespace qw {

class CQWObject;
class CQWSimpleSphere;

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

// What a view of a new document frames a camera on.
enum class FramingSubject {
  kWorld,
  // The body the camera looks at.
  kTarget,
  // The body it looks at and the other members of that body's group.
  kCompanions,
  // The camera keeps the zoom its world gave it.
  kNone,
};

// A named point of view on the world, kept in the document's camera list. It holds
// references to the objects and the camera it follows; the document clears them when
// they die. The views draw the world through it (CameraViewPainter).
class CCamera : public CObject {
  QW_DECLARE_SERIAL(CCamera)

 public:
  static constexpr std::uint16_t kVersion = 4;

  // The defaults; a document gives its new cameras its plane-view zoom.
  CCamera();
  explicit CCamera(std::string cameraName);
  // A new camera with the settings of another ("Create New Camera" from a camera view): not its
  // description, nor its draw list.
  CCamera(const CCamera& other);
  CCamera& operator=(const CCamera&) = delete;
  ~CCamera() override;

  void Serialize(Archive& ar) override;
  void AbandonLoad() override;
  void SetDefaults();
  // The object (or camera) is going away: the eye stays where it was last, the view keeps
  // its last direction, and the draw list forgets the object's items.
  void ForgetObject(const CObject* obj);

  // The eye; a camera on an object is moved by objectOffset along dir when dir is given.
  // Stores the point in lookFrom.
  virtual Vec3 GetLookFrom(const Vec3* dir);
  virtual void SetLookFromCamera(CCamera* camera);
  virtual void SetLookFromPoint(const Vec3& point);
  virtual void SetOrbit(float radius, float azimuth, float elevation);
  // The unit viewing direction, reversed when looking backwards (the reversal is not stored).
  // A zero viewing vector keeps the last stored direction.
  virtual Vec3 GetDirection();
  virtual void SetDirection(const Vec3& v);

  // The eye stands where the stored look-from point puts it: at a point, or on no object.
  bool HasEyeOfItsOwn() const {
    return lookFromMode == LookFromPoint || lookFromMode == 2 || (lookFromMode == LookFromObject && !lookFromObject);
  }
  // Null releases the object; a plane-view camera then keeps looking at where it was.
  void SetLookAtObject(CQWObject* obj);
  // What a plane view shown by this camera centres on: the looked-at object or point, or none.
  CQWObject* GetLookAtTarget();
  // The rotations, eye and focus distance of a draw now (the mapping and the view are the caller's).
  CameraCall ViewRotation();
  // Changes the focus distance and (with move) moves the eye back by as much as the focus grew.
  void Dolly(float newFocus, bool lock, bool move);
  // Swings the eye round the point looked at; beeps on a camera that sits on an object.
  void Orbit(float angle, bool horizontal);
  // Turns the viewing direction; beeps unless the camera looks along a fixed direction.
  void Turn(float angle, bool horizontal);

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
  // The world's draw items in painter's order from this camera; filled at the first draw.
  DrawList drawList;
  ResortSchedule resort;
  int planeView = 0;
  int planeAxis = 2;
  // Never part of the world; stands at lookAtPoint when the camera looks at a point.
  std::unique_ptr<CQWSimpleSphere> targetMarker;
  // What the views of a new document frame it on; not stored.
  FramingSubject framing = FramingSubject::kWorld;
};

}  // namespace qw
