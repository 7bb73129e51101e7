#pragma once

#include <memory>

#include "core/body_state.h"
#include "core/qw_object.h"
#include "core/track_ring.h"
#include "core/vector_averager.h"

namespace qw {

class CQWSimplePlane;
class CQWSimpleSphere;

using TrackRing = TrackRingOf<CQWObject>;

// Whether a body leads the pairs it is in (its `fieldKind` field).
enum FieldKind : int {
  kOrdinaryBody = 0,
  // Planes and fields: the ordinary body of a pair leads, and asks this one for the
  // separation and the relative velocity.
  kFieldLike = 1,
};

// The vectors a body shows: VectorOfKind and the views' vector overlays count them so.
enum VectorKind : int { kVelocityVector = 0, kForceVector = 1, kAccelerationVector = 2, kPressureVector = 3 };

// A body with a position, a velocity and a mass of its own: the base of spheres, planes,
// text labels, fields and planets. It accumulates the forces and impulses of a step, moves
// by semi-implicit Euler, leads the pairwise interaction, attracts other bodies, records
// its track and answers the per-body remote parameters.
class CQWSimpleObject : public CQWObject {
  QW_DECLARE_RUNTIME_CLASS(CQWSimpleObject)

 public:
  static constexpr std::uint16_t kVersion = 6;
  // Track rings read from files are bounded so that a file cannot ask for unbounded memory.
  static constexpr int kMaxTrackLength = 8192;
  static constexpr float kGravitationalConstant = 6.67e-11f;
  // The same constant where the sums run in double (tides, orbital speeds).
  static constexpr double kGravitationalConstantInDouble = 6.67e-11;

  CQWSimpleObject();
  ~CQWSimpleObject() override;

  void Serialize(Archive& ar) override;
  bool HandleRemote(std::uint32_t code, float value, float* out, bool anyId, float scale) override;

  // Overrides of the object interface.
  float ScaleSpeed(float factor) override;
  void OnObjectDeleted(CQWObject* obj) override;
  void SetOutlineIfSelected(bool on) override;
  bool HasOutline(bool want) const override;
  bool TakesPartInGravitation() const override;
  float GravitationalPE(CQWObject* other) override;
  bool IsTouching(CQWObject* other) override;
  void Interact(CQWObject* other) override;
  void Step(float dt) override;
  void UpdatePosition(float dt) override;
  void UpdateVelocity(float dt) override;
  float GetMass() const override;
  float GetElasticity() const override;
  float GetFriction() const override;
  bool HasSurfaceForces() const override;
  float GetDamping() const override;
  float GetStiffness() const override;
  float GetRadius() const override;
  float GetDisplayRadius(const ViewParameters& view) const override;
  float GetPressure() const override;
  Vec3* GetPosition(Vec3* out) const override;
  void SetPosition(const Vec3& p) override;
  void SetVelocity(const Vec3& v) override;
  bool ResetMotion() override;
  void ClearForceArrows() override;
  void AddDrawEntries(DrawList& list) override;
  void UpdateRedrawExtents() override;
  void InvalidateInPlaneView(DrawContext* dc, const Xform2* mapping, ViewParameters* view, bool erase) override;
  float SurfaceCoordinate(int axis, bool positiveSide) const override;
  float DistanceFromSurface(const Vec3& p, const ViewParameters& view) const override;
  CQWSimpleObject* AsBody() override { return this; }
  const CQWSimpleObject* AsBody() const override { return this; }
  // The body as a sphere or a plane, or null.
  virtual CQWSimpleSphere* AsSphere();
  virtual const CQWSimpleSphere* AsSphere() const;
  virtual CQWSimplePlane* AsPlane();
  virtual const CQWSimplePlane* AsPlane() const;

  void DrawVectorInPlane(DrawContext* dc, const PlaneCall& call, int kind, float scale, bool asText,
                         bool labels) override;
  void DrawForceArrows(DrawContext* dc, const PlaneCall& call, int flag, float scale, bool asText,
                       bool labels) override;
  // The displayed vector of a kind; false for pressure.
  bool VectorOfKind(int kind, Vec3* out) const;

  // Operations every single body adds, in their fixed order.
  virtual void AddForce(const Vec3& f, CQWObject* source, float displayScale = 1.0f);
  virtual void AddImpulse(const Vec3& j, CQWObject* source);
  virtual void UpdateDisplayedVector(float dt);
  virtual Vec3* GetVelocity(Vec3* out) const;
  virtual Vec3* RelativeVelocity(Vec3* out, CQWObject* other) = 0;
  virtual void AdjustOverlap(CQWObject* other, float* overlap);
  virtual void AdjustDistance(const Vec3& p, float* distance);
  // The vector from other to this body.
  virtual Vec3* Separation(Vec3* out, CQWObject* other) = 0;
  // One arrow of a plane view, from origin along scale·vector, with the selected pen.
  virtual void DrawVector(DrawContext* dc, const PlaneCall& call, float scale, const Vec3& vector, const Vec3& origin,
                          bool filledHead);
  virtual Vec3* ContactForce(Vec3* out, CQWObject* other, bool recordPE);
  // The part of the track whose point flags equal flagValue, as lines in the body's colour
  // (darker for the far part, 0); a line leaving the device range stops 2000 units out.
  void DrawTrackInPlane(DrawContext* dc, const PlaneCall& call, int flagValue, const int* flags);
  // The same through a camera: points inside the body or behind the eye are left out, and the
  // line ends on the body's outline instead of at its centre.
  void DrawTrackInCamera(DrawContext* dc, const CameraCall& call, int flagValue, const int* flags);
  virtual Vec3* GravityForce(Vec3* out, CQWObject* other, bool recordPE);
  virtual Vec3* FieldForceOn(Vec3* out, CQWObject* other);
  virtual Vec3* PairForce(Vec3* out, CQWSimpleObject* other);
  virtual Vec3* PairImpulse(Vec3* out, CQWObject* other);
  virtual bool IsOverlapping(CQWObject* other);
  virtual void Absorb(CQWSimpleObject* other);
  virtual Vec3* SurfaceForce(Vec3* out, CQWSimpleObject* other, float overlap);
  virtual Vec3* GetFieldVector(Vec3* out) const;

  // The stiffness of two springs in series; 0 when either is 0. Inline: touching pairs ask it.
  static float CombinedStiffness(float k1, float k2) {
    if (k1 == 0.0f || k2 == 0.0f) return 0.0f;
    if (k1 == k2) return k1 / 2.0f;
    const float sum = k1 + k2;
    // Opposite stiffnesses would make an infinite spring; treat them as none.
    return sum != 0.0f ? k1 * k2 / sum : 0.0f;
  }
  // The size of the soft contact's force at stiffness k and this overlap. Only the partner
  // of the last contact is remembered, so hysteresis needs the same partner: then the mean
  // damping (asked only then) makes the force grow while the overlap grows and shrink while
  // it shrinks, so a bounce loses energy.
  template <class MeanDamping>
  float ContactSpring(CQWObject* partner, float k, float overlap, MeanDamping meanDamping) {
    float f = k * overlap;
    if (lastContactPartner == partner) {
      const float m = meanDamping();
      f = overlap > lastContactOverlap ? f * (1.0f + m) : f * (1.0f - m);
    }
    lastContactOverlap = overlap;
    lastContactPartner = partner;
    return f;
  }
  // The overlap of the two surfaces after both bodies adjusted it (planes add the depth of a
  // body behind them); s is the separation from other to this and d its length.
  float OverlapWith(CQWObject* other, Vec3* s, float* d);
  // Adds the present position to the track when its interval has passed, making the ring
  // on first use.
  void RecordTrack();
  // Merging moves momentum through the impulse accumulator, which changes the velocity.
  void AddMergeImpulse(const Vec3& j);
  // Takes over the settings of a proxy (or of the body a proxy is made from).
  void CopyPropertiesFrom(const CQWSimpleObject& other);
  Vec3 Velocity() const {
    Vec3 v;
    GetVelocity(&v);
    return v;
  }

  // ---- The state a step reads and writes. A body in a compound keeps it in the compound's
  // rows (BodyPool), a body in none in storage of its own; these reach it either way.
  Vec3& position() { return slot_->state->position; }
  const Vec3& position() const { return slot_->state->position; }
  Vec3& velocity() { return slot_->state->velocity; }
  const Vec3& velocity() const { return slot_->state->velocity; }
  // The force accumulator of the current step, and the force of the previous step.
  Vec3& force() { return slot_->state->force; }
  const Vec3& force() const { return slot_->state->force; }
  Vec3& lastForce() { return slot_->state->lastForce; }
  const Vec3& lastForce() const { return slot_->state->lastForce; }
  // The impulse accumulator that changes the velocity (merging), and the impulses pair
  // interactions report for the display.
  Vec3& impulse() { return slot_->state->impulse; }
  const Vec3& impulse() const { return slot_->state->impulse; }
  Vec3& recordedImpulse() { return slot_->state->recordedImpulse; }
  const Vec3& recordedImpulse() const { return slot_->state->recordedImpulse; }
  float& mass() { return slot_->state->mass; }
  float mass() const { return slot_->state->mass; }
  float& radius() { return slot_->state->radius; }
  float radius() const { return slot_->state->radius; }
  // Rotation about spinAxis, kept in [0, 2π), and its rate in radians per unit of time.
  float& angle() { return slot_->state->angle; }
  float angle() const { return slot_->state->angle; }
  float& angularVelocity() { return slot_->state->angularVelocity; }
  float angularVelocity() const { return slot_->state->angularVelocity; }
  int& hardCollisions() { return slot_->state->hardCollisions; }
  int hardCollisions() const { return slot_->state->hardCollisions; }
  // Set when the body merged or hit something hard during this step; cleared by UpdateVelocity.
  int& handledThisStep() { return slot_->state->handledThisStep; }
  int handledThisStep() const { return slot_->state->handledThisStep; }

  // ---- What the body keeps for the pictures.
  // The averager of the displayed vector, made with the first use (for a body in a compound,
  // with its compound's averagers).
  AveragerRef displayAverager();
  // Its average, and its long-term one; zero while none is made.
  const Vec3& DisplayedAverage() const;
  const Vec3& LongTermAverage() const;
  // The velocity derived from the last two positions, its change over the last step, and
  // the position at the previous display update.
  Vec3& estimatedVelocity() { return slot_->display.estimatedVelocity; }
  Vec3& velocityChange() { return slot_->display.velocityChange; }
  Vec3& previousPosition() { return slot_->display.previousPosition; }
  const Vec3& previousPosition() const { return slot_->display.previousPosition; }
  // The component forces recorded in this step, for reading; AppendArrow adds one.
  const ArrowList& forceArrows() const;
  void AppendArrow(const Vec3& vector, const Vec3& origin);

  // ---- Settings the pair pass keeps what it decided from, from one step to the next: each
  // is changed through its setter, which tells the world.
  int mergeable() const { return mergeable_; }
  void SetMergeable(int on);
  int surfaceForces() const { return surfaceForces_; }
  void SetSurfaceForces(int on);
  int gravitates() const { return gravitates_; }
  void SetGravitates(int on);
  int fieldKind() const { return fieldKind_; }
  void SetFieldKind(int kind);
  int trackOn() const { return trackOn_; }
  void SetTrackOn(int on);

  int outline = 1;
  int displaySizeMode = 0;
  std::unique_ptr<TrackRing> track;
  int trackLength = 64;
  double lastTrackTime = 0.0;
  double trackInterval = 0.2;
  CQWObject* trackReference = nullptr;
  float unscaledRadius = 0.0f;
  float unscaledStiffness = 0.0f;
  float unscaledDamping = 0.0f;
  float unscaledElasticity = 0.0f;
  int radiusRecorded = 0;
  int stiffnessRecorded = 0;
  int dampingRecorded = 0;
  int elasticityRecorded = 0;
  float friction = 0.3f;
  float elasticity = 1.0f;
  // The soft contact's memory of its last partner and overlap. The file has no place for
  // it and it cannot be derived (it is the overlap before the last step), so a loaded body
  // starts without it and a damped contact that lasts across a save continues differently.
  CQWObject* lastContactPartner = nullptr;
  float lastContactOverlap = 0.0f;
  float damping = 0.0f;
  float stiffness = 200.0f;
  int reservedWord = 0;
  Vec3 spinAxis{0.0f, 1.0f, 0.0f};

 private:
  friend class BodyPool;
  // Where a body in no compound keeps its state and display.
  struct OwnState {
    BodySlot slot;
    BodyState state;
    std::unique_ptr<VectorAverager> averager;
  };
  // The body leaves its compound's rows: it keeps what its slot holds.
  void TakeOwnState(BodySlot& slot);
  bool HasAverager() const;

  // Lets the partner lead the pair, unless the partner just handed the same pair to this
  // body: then neither would lead and the pair ends without forces.
  void HandPairTo(CQWObject* other);
  void RecordArrow(const Vec3& arrow);
  void SerializeTrack(Archive& ar, std::uint16_t version);

  CQWObject* pairHandedTo_ = nullptr;
  bool askingSurfaceForce_ = false;
  std::unique_ptr<OwnState> own_;
  BodySlot* slot_;
  int trackOn_ = 0;
  int surfaceForces_ = 0;
  int mergeable_ = 0;
  int gravitates_ = 0;
  int fieldKind_ = kOrdinaryBody;
};

}  // namespace qw
