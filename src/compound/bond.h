#pragma once

#include <cstdint>

#include "core/qw_object.h"

namespace qw {

class CQWSimpleObject;

// A spring that ties a body to another body or to a fixed point. It pushes and pulls by
// Hooke's law with a hysteresis damping, may absorb the relative motion of its ends like
// an inelastic collision, may yield (rest length follows a large deformation and the
// spring hardens) or break (queued for removal, with a sound), and paints itself in a
// colour that shows its stress. It acts on its ends only through their force accumulators.
//
// The ends are plain references: a dying body removes every bond that refers to it.
// Ends are always bodies; a bond of the proxy store has none.
class CQWBond : public CQWObject {
  QW_DECLARE_SERIAL(CQWBond)

 public:
  static constexpr std::uint16_t kVersion = 5;
  static constexpr float kMaxHardening = 6.0f;

  // Dynamic creation; ends, lengths and spring come from the file.
  CQWBond() = default;
  // A bond between two bodies.
  CQWBond(CQWSimpleObject* a, CQWObject* b, bool pushes);
  // A bond from a body to a fixed point.
  CQWBond(const Vec3& point, CQWSimpleObject* a, bool pushes);

  void Serialize(Archive& ar) override;

  // One step of the force law; the argument is ignored.
  void Interact(CQWObject* other) override;
  void Step(float) override {}
  void UpdatePosition(float) override {}
  void UpdateVelocity(float) override {}
  Box3* GetBoundingBox(Box3* out, bool recompute) override;
  Vec3* GetPosition(Vec3* out) const override;
  void SetPosition(const Vec3& p) override;
  void ForgetOldLengths() override;
  void UpdateRedrawExtents() override;
  void InvalidateInPlaneView(DrawContext* dc, const Xform2* mapping, ViewParameters* view, bool erase) override;
  float SurfaceCoordinate(int axis, bool positiveSide) const override;
  float DistanceFromSurface(const Vec3& p, const ViewParameters& view) const override;
  float PotentialEnergy(int kind, CQWObject* other, float option) override;
  void Draw3D(DrawContext* dc, const CameraCall& call) override;
  // The bond's line dropped onto the floor along its axis.
  void DrawShadow(DrawContext* dc, const CameraCall& call, CQWSimplePlane* floor) override;
  void DrawPlaneView(DrawContext* dc, const PlaneCall& call, int flag) override;

  // Properties; all but the rest length and the impulse damping come from the proxy when
  // there is one. The stiffness is always this bond's hardening times the spring constant.
  float GetElasticity() const override;
  float GetDamping() const override;
  float GetStiffness() const override;
  float GetLength() const override;
  float GetTension() const override;
  float GetRestLength() const override;
  bool GetPushes() const override;
  bool GetImpulseDamped() const override;
  bool GetBreaksInCompression() const override;
  bool GetBreaksInTension() const override;
  float GetCompressionBreakRatio() const override;
  float GetTensionBreakRatio() const override;
  bool GetYieldsInCompression() const override;
  bool GetYieldsInTension() const override;
  float GetCompressionYieldRatio() const override;
  float GetTensionYieldRatio() const override;

  // The colour the bond is drawn in: black when relaxed, through blue to cyan when
  // stretched, through red to yellow when squeezed.
  virtual COLORREF StressColour(float len, bool lenGiven) const;

  // The old length follows too, unless force is clear and the document remembers lengths.
  void SetRestLength(float len, bool force);
  bool HasEnd(const CQWObject* obj) const;
  // Moves an end from old to survivor; false when old is no end or survivor is the other end.
  bool ReplaceEnd(const CQWObject* old, CQWObject* survivor);
  bool BothEndsSelected() const;
  // A rope shorter than its rest length; with lenGiven clear the current length is used.
  bool IsSlack(float len, bool lenGiven) const;
  // Settings only: not the ends, lengths, hardening or elasticity.
  void CopyPropertiesFrom(const CQWBond& other);
  // Both ends in one rigid group: the group moves them together and the bond does nothing.
  bool IsInert() const;

  Vec3 anchor;
  CQWSimpleObject* endA = nullptr;
  CQWObject* endB = nullptr;
  float elasticity = 0.0f;
  int impulseDamped = 0;
  int hasSecondEnd = 0;
  int pushes = 0;
  float damping = 0.3f;
  float springConstant = 10.0f;
  // hardening and lastDeformation have no place in the file: a loaded bond starts soft and
  // without its last deformation, so a bond working across a save continues differently.
  float hardening = 1.0f;
  float restLength = 60.0f;
  float lastDeformation = 0.0f;
  int tensionValid = 0;
  float tension = 0.0f;
  int breaksInCompression = 0;
  int breaksInTension = 0;
  float compressionBreakRatio = 0.7f;
  float tensionBreakRatio = 1.3f;
  int yieldsInTension = 0;
  int yieldsInCompression = 0;
  float compressionYieldRatio = 0.75f;
  float tensionYieldRatio = 1.2f;
  float oldLength = 60.0f;
  Vec3 lastImpulse;

 private:
  // endA's position, and the second end's (endB or the anchor).
  Vec3 PointA() const;
  Vec3 PointB() const;
  // The second end as a body that forces act on; null for an anchored bond.
  CQWSimpleObject* BodyB() const;
  void ApplyImpulseDamping(const WorldHost& host, const Vec3& d, float length, Vec3& force);
};

// A bond whose impulse damping is always on.
class CImpulseBond : public CQWBond {
  QW_DECLARE_SERIAL(CImpulseBond)

 public:
  CImpulseBond() = default;
  CImpulseBond(CQWSimpleObject* a, CQWObject* b, bool pushesToo) : CQWBond(a, b, pushesToo) {}
  CImpulseBond(const Vec3& point, CQWSimpleObject* a, bool pushesToo) : CQWBond(point, a, pushesToo) {}

  void Serialize(Archive& ar) override;
  bool GetImpulseDamped() const override { return true; }
};

}  // namespace qw
