/*
 * Fills a compound with configured bodies. Each builder makes an object, hands ownership to the
 * compound through Add and answers or uses the raw pointer that comes back, so the compound
 * decides how long the body lives. Impact spheres pass through AddSphere for place, size and mass,
 * and the caller sets the rest once the sphere has joined. The larger arrangements rest on the
 * smaller: a wheel is two calls of AddSphereRing, and a block bonds its spheres with MakeBond as
 * it lays them.
 */
#include "compound/compound_builders.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "compound/bond.h"
#include "compound/compound_object.h"
#include "core/constant_accn.h"
#include "core/float_sqrt.h"
#include "core/gravity_sphere.h"
#include "core/impulse_sphere.h"
#include "core/simple_plane.h"
#include "platform/portable_math.h"

namespace qw {

namespace {

// Sounds below this intensity are never heard.
constexpr float kSilent = 1e20f;

// Sets only place, size and mass; every other field keeps its constructor's value until the caller
// changes it through the returned pointer.
CQWImpulseSphere* AddSphere(CQWCompoundObject& c, const Vec3& position, float radius, float mass) {
  auto sphere = std::make_unique<CQWImpulseSphere>();
  sphere->position() = position;
  sphere->radius() = radius;
  sphere->mass() = mass;
  return c.Add(std::move(sphere));
}

}  // namespace

CQWImpulseSphere* AddBall(CQWCompoundObject& c, const Ball& ball) {
  CQWImpulseSphere* sphere = AddSphere(c, ball.position, ball.radius, ball.mass);
  sphere->hardCollisions() = 1;
  sphere->elasticity = ball.elasticity;
  if (ball.fixed) sphere->SetFree(0);
  return sphere;
}

CQWSimplePlane* AddWall(CQWCompoundObject& c, int axis, int side, const Vec3& position) {
  auto plane = std::make_unique<CQWSimplePlane>(axis, side);
  plane->position() = position;
  plane->SetFree(0);
  plane->hardCollisions() = 1;
  return c.Add(std::move(plane));
}

CConstantAccn* AddConstantAcceleration(CQWCompoundObject& c, const Vec3& acceleration) {
  return c.Add(std::make_unique<CConstantAccn>(acceleration.x, acceleration.y, acceleration.z));
}

CQWGravitySphere* AddGravitySphere(CQWCompoundObject& c, const GravityBody& body) {
  auto sphere = std::make_unique<CQWGravitySphere>();
  sphere->position() = body.position;
  sphere->radius() = body.radius;
  sphere->mass() = body.mass;
  sphere->velocity() = body.velocity;
  sphere->SetGravitates(1);
  sphere->SetActsEverywhere(1);
  sphere->SetMergeable(1);
  return c.Add(std::move(sphere));
}

void AddSphereRow(CQWCompoundObject& c, const SphereRow& row) {
  for (int i = 0; i < row.count; ++i) {
    // Each place is computed from the index instead of being summed up, so rounding does not pile
    // up along a long row. A start of 10 with spacing 2 gives 10, 12, 14.
    CQWImpulseSphere* s =
        AddSphere(c, {row.start.x + float(i) * row.spacing, row.start.y, row.start.z}, row.radius, row.mass);
    s->displaySizeMode = row.displaySizeMode;
    s->velocity() = {1.0f, 0.0f, 0.0f};
  }
}

void AddSphereRing(CQWCompoundObject& c, const SphereRing& ring) {
  const int count = ring.count;
  const float a = ring.radius;
  const float x = ring.centre.x, y = ring.centre.y, z = ring.centre.z;
  // A ring without rim spheres still shares the mass with its hub alone.
  const float m = ring.totalMass / float(count > 0 ? count + 1 : 1);
  const float threshold = ring.sounds ? 0.0f : kSilent;
  if (ring.withHub) {
    CQWImpulseSphere* hub = AddSphere(c, {x, y, z}, a / 2.0f, m);
    hub->SetFree(0);
    // Stiffness grows with the square of the mass: m = 6 gives 200 here and 50000 for a rim
    // sphere.
    hub->stiffness = 200.0f * m * m / 36.0f;
    hub->elasticity = 0.8f;
    hub->colour = ring.colour;
    hub->soundThreshold = threshold;
  }
  // The hub is already in place, so a ring with a hub and no count still leaves that one sphere.
  if (count < 1) return;
  // The circumference comes to 4·a·count, two diameters of arc per sphere, so neighbours start
  // with gaps between them. Six spheres of radius 1 lie about 3.82 from the centre.
  const float ringRadius = float(2.0 * double(a) * count / std::numbers::pi);
  for (int i = 0; i < count; ++i) {
    // The first sphere straight above the centre, the others following clockwise.
    const double angle = 2.0 * std::numbers::pi * i / count;
    const float sx = float(math::Sin(angle)), cy = float(math::Cos(angle));
    CQWImpulseSphere* rim = AddSphere(c, {x + ringRadius * sx, y + ringRadius * cy, z}, a, m);
    rim->stiffness = 50000.0f * m * m / 36.0f;
    rim->elasticity = 0.2f;
    rim->damping = 0.5f;
    rim->colour = ring.colour;
    rim->soundThreshold = threshold;
  }
}

void AddWheel(CQWCompoundObject& c, const Wheel& wheel) {
  // The ring's fields are filled by position, so a change of their order in SphereRing must be
  // followed here.
  AddSphereRing(c, {wheel.count, wheel.radius, wheel.totalMass, wheel.centre, true, wheel.colour, false});
  const Vec3 second{wheel.centre.x, wheel.centre.y, wheel.centre.z + wheel.dz};
  // With a secondCount of 0 this adds nothing, since there is no hub either.
  AddSphereRing(c, {wheel.secondCount, wheel.radius, wheel.totalMass, second, false, wheel.colour, false});
}

CQWSimpleObject* AddBondedBlock(CQWCompoundObject& c, const BondedBlock& block) {
  const int rows = block.rows, columns = block.columns;
  // Also keeps the division by rows * columns below away from zero.
  if (rows < 1 || columns < 1) return nullptr;
  const float a = block.spacing;
  const float m = block.totalMass / float(rows * columns);
  // MakeBond sets rest length and stiffness; this adds damping and the yield rules to each bond
  // after it has joined the compound.
  const auto tune = [&](CQWBond* bond) {
    bond->damping = block.bondDamping;
    bond->yieldsInTension = block.yieldsInTension ? 1 : 0;
    bond->yieldsInCompression = block.yieldsInCompression ? 1 : 0;
    bond->compressionYieldRatio = block.compressionYieldRatio;
    bond->tensionYieldRatio = block.tensionYieldRatio;
  };
  std::vector<CQWImpulseSphere*> previousRow, row;
  CQWSimpleObject* reference = nullptr;
  for (int w = 0; w < rows; ++w) {
    row.clear();
    // Middle rows carry the most load, so their bonds across rows are the stiffest.
    const int depth = w < rows - w ? w : rows - w;
    // With 5 rows, rows 1 to 4 have depth 1, 2, 2, 1. Row 0 has depth 0, but it makes no bonds
    // across.
    const float across = block.bondStiffness * SqrtF(depth);
    for (int k = 0; k < columns; ++k) {
      CQWImpulseSphere* s = AddSphere(
          c, {block.origin.x + a * block.rowSpacing * float(w), block.origin.y, block.origin.z + a * float(k)},
          a * block.radiusFactor, m);
      s->velocity() = block.velocity;
      s->elasticity = block.elasticity;
      s->stiffness = block.stiffness;
      s->damping = block.damping;
      s->colour = block.colour;
      // The new sphere is pushed only at the end of the turn, so row.back() is still its left
      // neighbour.
      if (k > 0) tune(c.MakeBond(s, row.back(), block.bondStiffness, true));
      if (w > 0) {
        // Bonds reach only backwards, to spheres that exist already, so each pair is joined once.
        // The edge columns lack one diagonal: 3 columns make 2 + 3 + 2 bonds per row.
        tune(c.MakeBond(s, previousRow[std::size_t(k)], across, true));
        if (k > 0) tune(c.MakeBond(s, previousRow[std::size_t(k - 1)], across, true));
        if (k < columns - 1) tune(c.MakeBond(s, previousRow[std::size_t(k + 1)], across, true));
      }
      // Halves round down: 4 rows by 3 columns choose w = 2, k = 1. With at least one row and
      // column this is met exactly once.
      if (w == rows / 2 && k == columns / 2) reference = s;
      row.push_back(s);
    }
    // The finished row becomes the previous one; the older pointers are cleared at the top of the
    // next turn.
    previousRow.swap(row);
  }
  return reference;
}

}  // namespace qw
