#pragma once

#include <utility>

#include "core/box3.h"
#include "core/simple_object.h"

namespace qw {

// An infinite plane perpendicular to one axis: a floor, a wall of the gas box, or a piston
// pushed by an applied pressure and by the gas below it. It is a body that moves only along
// its axis; its radius is its half-thickness. A one-sided plane keeps bodies on its side:
// a body that gets through is pushed back ever harder the deeper it goes.
class CQWSimplePlane : public CQWSimpleObject {
  QW_DECLARE_SERIAL(CQWSimplePlane)

 public:
  static constexpr std::uint16_t kVersion = 5;

  CQWSimplePlane();
  CQWSimplePlane(int axis, int side);

  void Serialize(Archive& ar) override;
  bool HandleRemote(std::uint32_t code, float value, float* out, bool anyId, float scale) override;

  void PlayCollisionSound(CQWObject* other, short defaultSound, float intensity) override;
  void OnObjectDeleted(CQWObject* obj) override;
  void UpdateVelocity(float dt) override;
  void DrawPlaneView(DrawContext* dc, const PlaneCall& call, int flag) override;
  // A floor first takes the shadows of every body; then the grid, when the plane has one.
  void Draw3D(DrawContext* dc, const CameraCall& call) override;
  // A bounded patch of grid under the world's bodies, its lines fading from the selected pen's
  // colour to the background towards its edge, so that an infinite plane does not fan out to
  // the horizon.
  void DrawGrid3D(DrawContext* dc, const CameraCall& call);
  float GetMass() const override;
  float GetElasticity() const override;
  float GetPressure() const override;
  Vec3* GetPosition(Vec3* out) const override;
  CQWObject* HitTestPlane(float u, float v, const ViewParameters& view) override;
  CQWSimplePlane* AsPlane() override { return this; }
  const CQWSimplePlane* AsPlane() const override { return this; }
  int SideOf(const Vec3& p) const override;
  void AddForce(const Vec3& f, CQWObject* source, float displayScale = 1.0f) override;
  void AddImpulse(const Vec3& j, CQWObject* source) override;
  Vec3* RelativeVelocity(Vec3* out, CQWObject* other) override;
  void AdjustOverlap(CQWObject* other, float* overlap) override;
  void AdjustDistance(const Vec3& p, float* distance) override;
  // The vector from the plane to the other body; from another plane on the same axis, the
  // vector from it to this plane, as between any two bodies.
  Vec3* Separation(Vec3* out, CQWObject* other) override;

  // The body leads the pair and asks this plane for the separation: only then can the plane
  // tell, with IsApartFrom, that a pair does nothing.
  bool LeavesPairsToBodies() const { return fieldKind() == kFieldLike && interacts() != kHandsPairsBack; }
  // For a plane that leaves pairs to bodies, true when its pair with obj does nothing at all: obj interacts only on
  // contact and the overlap the pair code finds between them, and its test for an impact, are nil. It asks the same
  // functions with the same arguments as the pair code, so it holds at the moment of asking, wherever either has moved
  // to.
  bool IsApartFrom(CQWObject& obj);
  // The same answer for contact-only bodies known only to lie wholly inside boxes: what the
  // plane is, taken once for many boxes.
  struct Reach {
    int axis;
    int side;
    double at;
    double radius;
    // True only when the box lies beyond the plane's reach on a side the plane lets bodies
    // be, by a margin that covers the pair code's rounding. Costs no call on the body. A box
    // that clears clears every box inside it.
    bool Clears(const Box3& box) const;
  };
  Reach ReachOfBoxes() const;
  // The elasticity of a wall that keeps a gas at a target energy per molecule: a colder
  // gas gains energy at every bounce, a hotter one loses it.
  static float HeatBathElasticity(float target, float meanKinetic);
  // The plane's area within the document's walls; a side without both walls counts 1.
  float WallArea() const;

  int axis = 0;
  int side = 0;
  int drawGrid = 1;
  int castsShadows = 1;
  int wallFriction = 0;
  float wallFrictionFactor = 1.0f;
  CQWObject* gasObject = nullptr;
  float depth = 1.0f;
  int useGasPressure = 0;
  float servoGain = 1.0f;
  float servoMaxSpeed = 0.1f;
  float reservedFloat = 0.01f;
  float servoTarget = 1.0f;
  int servoOn = 0;
  Vec3 appliedForce;
  Vec3 dragForce;
  float area = 1.0f;
  float appliedPressure = 0.0f;
  float dragCoefficient = 0.0f;
  float pistonDrawScale = 1.0f;
  std::uint16_t thermostatIndex = 0;
  // 0 plain plane; 1 piston inside the wall box; 2 wall of the box.
  int wallMode = 0;
  int thermostat = 0;
  // Low u, high u, high v, low v of the last painted piston, in world units.
  float pistonExtents[4] = {0, 0, 0, 0};

  // The plane whose settings this one uses: its proxy when that is a plane, else itself.
  const CQWSimplePlane& Lender() const;
  CQWSimplePlane& Lender() { return const_cast<CQWSimplePlane&>(std::as_const(*this).Lender()); }

 private:
  Vec3 ArrowOrigin(CQWObject* source) const;
  // The ends, in the view's device units, of the edge of a wall-mode plane between the walls
  // along it; false unless the document has the four walls round the plane.
  bool BoxEdge(const PlaneCall& call, Vec2* from, Vec2* to) const;
  // The piston's block on the edge from..to; pistonExtents becomes its extent in the world.
  void DrawPistonBlock(DrawContext* dc, const PlaneCall& call, Vec2 from, Vec2 to);
};

}  // namespace qw
