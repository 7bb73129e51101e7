#pragma once

#include <cstdint>

#include "compound/compound_object.h"

namespace qw {

// A group whose members move as one rigid body: it translates in three dimensions and
// turns only about the z axis. Members never pair with each other; what outside partners
// do to single members becomes motion of the whole group in its step. A member that is
// not free (a fixed axle sphere) is the pivot the group turns about.
//
// Bricks are rigid groups of spheres built in one call.
class CBrick2DMonolith : public CQWCompoundObject {
  QW_DECLARE_SERIAL(CBrick2DMonolith)

 public:
  static constexpr std::uint16_t kVersion = 1;

  enum class Shape {
    // Three large spheres in a row along x with four small corner spheres.
    Bar,
    // Two rows of three spheres, from (x, y) towards +x and +y.
    Block,
  };

  CBrick2DMonolith() = default;
  // A brick of sphere size a and mass m at (x, y, z).
  CBrick2DMonolith(Shape shape, float a, float m, float x, float y, float z);

  void Serialize(Archive& ar) override;
  // Only a selected group reacts: breaking up dissolves it, grouping leaves it to the
  // compound that forms the new group.
  void GroupSelected(bool group, int kind) override;
  // A rectangle that touches one member selects the whole group.
  bool SelectIfInRect(float lo1, float hi1, float lo2, float hi2, const ViewParameters& view) override;
  // Alone: only the group's bonds act. With a partner: each member meets it.
  void Interact(CQWObject* other) override;
  void Step(float dt) override;
  // Moves the members so that the centre of mass of the free ones lands on p.
  void SetPosition(const Vec3& p) override;
  bool ResetMotion() override;
  // The group's own flag, then every member.
  bool SetSelected(bool select) override;
  bool IsRigid() const override;
  bool RemoveChild(CQWObject* obj) override;

 private:
  void AddBrickSphere(float radius, float mass, float stiffness, const Vec3& position);
};

}  // namespace qw
