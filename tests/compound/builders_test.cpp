// The shapes the world builders make: bricks, ropes, rows, rings, wheels and bonded blocks.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <tuple>
#include <vector>

#include "compound/compound_builders.h"
#include "compound/compound_fixture.h"
#include "compound/rigid_group.h"
#include "compound/rope.h"
#include "core/constant_accn.h"
#include "core/impulse_sphere.h"

namespace qw {
namespace {

using test::CompoundTest;

// Checks that the builders place, weigh and join spheres as laid out by hand. The tests fill a
// compound, or construct a brick or rope directly, then read members back by index, so they pin
// the order in which members are appended as well as their values. The helper below uses a checked
// index and a reference cast, so a missing member or one of another class throws and fails the
// test. The returned reference is valid only while the compound keeps that member.
const CQWImpulseSphere& SphereAt(const CQWCompoundObject& c, std::size_t i) {
  return dynamic_cast<const CQWImpulseSphere&>(*c.children.at(i));
}

TEST_F(CompoundTest, BricksAreRigidGroupsOfSevenOrSixSpheres) {
  struct Expected {
    Vec3 offset;
    float radius, mass, stiffness;
  };
  // These values keep the arithmetic exact, which lets the loop compare floats with EXPECT_EQ:
  // 1.75a is 35, a / 4 is 5, m / 64 is 0.09375. A bar's small spheres keep the stiffness of the
  // large ones, 200 · 36 = 7200, although they are far lighter.
  const float a = 20.0f;
  const float m = 6.0f;
  const std::vector<Expected> bar = {
      {{-a, 0, 0}, a, m, 200 * m * m},
      {{0, 0, 0}, a, m, 200 * m * m},
      {{a, 0, 0}, a, m, 200 * m * m},
      {{-1.75f * a, 0.75f * a, 0}, a / 4, m / 64, 200 * m * m},
      {{-1.75f * a, -0.75f * a, 0}, a / 4, m / 64, 200 * m * m},
      {{1.75f * a, 0.75f * a, 0}, a / 4, m / 64, 200 * m * m},
      {{1.75f * a, -0.75f * a, 0}, a / 4, m / 64, 200 * m * m},
  };
  std::vector<Expected> block;
  // A block is measured from its corner, not its centre as a bar is, and is filled column by
  // column: (20, 20), (20, 60), (60, 20) and so on. Six spheres share the mass, so each has mass 1
  // and stiffness 200.
  for (float dx : {a, 3 * a, 5 * a}) {
    for (float dy : {a, 3 * a}) block.push_back({{dx, dy, 0}, a, m / 6, 200 * m * m / 36});
  }
  const Vec3 at{100, 200, 5};
  for (auto shape : {CBrick2DMonolith::Shape::Bar, CBrick2DMonolith::Shape::Block}) {
    const auto& expected = shape == CBrick2DMonolith::Shape::Bar ? bar : block;
    SCOPED_TRACE(expected.size());
    CBrick2DMonolith brick(shape, a, m, at.x, at.y, at.z);
    EXPECT_TRUE(brick.IsRigid());
    ASSERT_EQ(brick.children.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const CQWImpulseSphere& s = SphereAt(brick, i);
      EXPECT_EQ(s.position(), at + expected[i].offset);
      EXPECT_EQ(s.radius(), expected[i].radius);
      EXPECT_EQ(s.mass(), expected[i].mass);
      EXPECT_EQ(s.stiffness, expected[i].stiffness);
      EXPECT_EQ(s.elasticity, 0.999f);
      EXPECT_EQ(s.hardCollisions(), 1);
      EXPECT_EQ(s.parent, &brick);
    }
  }
}

TEST_F(CompoundTest, ARopeHangsBetweenItsFixedEnds) {
  world->Add(std::make_unique<CConstantAccn>(0.0f, -10.0f, 0.0f));
  const float a = 5.0f, m = 2.0f;
  // The ends lie 2a · 4 = 40 apart, exactly the sum of the four rest lengths, so the rope starts
  // straight with no bond stretched.
  auto* rope = world->Add(std::make_unique<CQWRope>(5, a, m, 0.0f, 100.0f, 0.0f));
  ASSERT_EQ(rope->children.size(), 5u);
  ASSERT_EQ(rope->bonds.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    const CQWBond& bond = *rope->bonds[i];
    EXPECT_EQ(bond.endA, rope->children[i].get());
    EXPECT_EQ(bond.endB, rope->children[i + 1].get());
    EXPECT_EQ(bond.restLength, 2 * a);
    EXPECT_EQ(bond.springConstant, 20 * m * m);
    EXPECT_TRUE(bond.GetPushes());
  }
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(SphereAt(*rope, i).position(), (Vec3{2 * a * float(i), 100, 0}));
    EXPECT_EQ(SphereAt(*rope, i).elasticity, 0.1f);
  }
  // The ends are compared exactly after the steps because fixed spheres must not drift at all; the
  // middle one need only have dropped.
  for (int i = 0; i < 200; ++i) RunStep();
  EXPECT_EQ(SphereAt(*rope, 0).position(), (Vec3{0, 100, 0}));
  EXPECT_EQ(SphereAt(*rope, 4).position(), (Vec3{8 * a, 100, 0}));
  EXPECT_LT(SphereAt(*rope, 2).position().y, 100.0f);  // the middle sags
  EXPECT_TRUE(CQWRope().children.empty());
}

TEST_F(CompoundTest, RowsAndRings) {
  auto* c = CompoundIn(world);
  // Counts of zero and below must add nothing, which also leaves the compound empty for the row
  // that follows.
  for (int count : {0, -2}) AddSphereRow(*c, {{10, 20, 30}, count, 2, 3, 5, 1});
  EXPECT_TRUE(c->children.empty());
  AddSphereRow(*c, {{10, 20, 30}, 3, 2, 3, 5, 1});
  ASSERT_EQ(c->children.size(), 3u);
  // The third sphere is two spacings along x: 10 + 2 · 5 = 20.
  EXPECT_EQ(SphereAt(*c, 2).position(), (Vec3{20, 20, 30}));
  EXPECT_EQ(SphereAt(*c, 2).velocity(), (Vec3{1, 0, 0}));
  EXPECT_EQ(SphereAt(*c, 2).displaySizeMode, 1);

  auto* ring = CompoundIn(world);
  const int count = 8;
  const float a = 10.0f;
  // The hub is appended first, so rim sphere i is child i + 1. The mass 18 is split over 8 + 1
  // spheres, 2 each.
  AddSphereRing(*ring, {count, a, 18.0f, {100, 200, 7}, true, 0x123456, true});
  ASSERT_EQ(ring->children.size(), 9u);
  const CQWImpulseSphere& hub = SphereAt(*ring, 0);
  EXPECT_EQ(hub.free(), 0);
  EXPECT_EQ(hub.radius(), a / 2);
  EXPECT_EQ(hub.mass(), 2.0f);  // the total shared by the rim and the hub
  EXPECT_EQ(hub.soundThreshold, 0.0f);
  // The rim's circumference allows 4a of arc per sphere: 8 · 40 = 320, a radius of about 50.93.
  // Sphere 2, a quarter turn on, is therefore at x ≈ 150.93, y ≈ 200.
  const double radius = 2.0 * a * count / std::numbers::pi;
  for (int i = 0; i < count; ++i) {
    const CQWImpulseSphere& s = SphereAt(*ring, std::size_t(i) + 1);
    // Clockwise from straight above the hub.
    const double angle = 2.0 * std::numbers::pi * i / count;
    EXPECT_NEAR(s.position().x, 100 + radius * std::sin(angle), 1e-4);
    EXPECT_NEAR(s.position().y, 200 + radius * std::cos(angle), 1e-4);
    EXPECT_EQ(s.position().z, 7.0f);
    EXPECT_EQ(s.stiffness, 50000.0f * 4 / 36);
    EXPECT_EQ(s.elasticity, 0.2f);
    EXPECT_EQ(s.damping, 0.5f);
    EXPECT_EQ(s.colour, 0x123456u);
  }
  // A ring without rim spheres still has its hub.
  auto* bare = CompoundIn(world);
  // With no rim the divisor is still 0 + 1, so the hub takes the whole mass of 3.
  AddSphereRing(*bare, {0, a, 3.0f, {0, 0, 0}, true, 0, false});
  ASSERT_EQ(bare->children.size(), 1u);
  EXPECT_EQ(SphereAt(*bare, 0).mass(), 3.0f);
  EXPECT_EQ(SphereAt(*bare, 0).soundThreshold, 1e20f);

  auto* wheel = CompoundIn(world);
  // Both rims share one hub: child 0 is the hub, 1 to 6 the first rim at z = 10, and 7 to 9 the
  // second at 10 + 25 = 35. The second rim's mass is still divided by 3 + 1, giving 1.75 each,
  // though it adds no hub of its own.
  AddWheel(*wheel, {6, 3, a, 7.0f, {0, 0, 10}, 25, 0});
  ASSERT_EQ(wheel->children.size(), 1u + 6 + 3);
  EXPECT_EQ(SphereAt(*wheel, 0).free(), 0);
  EXPECT_EQ(SphereAt(*wheel, 6).position().z, 10.0f);
  EXPECT_EQ(SphereAt(*wheel, 7).position().z, 35.0f);
  EXPECT_EQ(SphereAt(*wheel, 7).mass(), 7.0f / 4);
}

TEST_F(CompoundTest, BondedBlocksAreStiffestAcrossTheirMiddleRows) {
  auto* car = CompoundIn(world);
  const int rows = 5, columns = 3;
  const float a = 2.0f, k = 100.0f;
  const BondedBlock block{.rows = rows,
                          .columns = columns,
                          .spacing = a,
                          .radiusFactor = 0.35f,
                          .rowSpacing = 1.5f,
                          .totalMass = 30.0f,
                          .origin = {1, 2, 3},
                          .velocity = {-7, 0, 0},
                          .elasticity = 0.9f,
                          .stiffness = 500,
                          .damping = 0.1f,
                          .colour = 159,
                          .bondStiffness = k,
                          .bondDamping = 0.4f,
                          .yieldsInTension = true,
                          .yieldsInCompression = false,
                          .compressionYieldRatio = 0.95f,
                          .tensionYieldRatio = 1.05f};
  // The returned pointer refers to a sphere the compound owns. Here it is child 2 · 3 + 1 = 7, at
  // (7, 2, 5), with mass 30 / 15 = 2.
  CQWSimpleObject* reference = AddBondedBlock(*car, block);
  ASSERT_EQ(car->children.size(), std::size_t(rows * columns));
  // Row w, column k at (x0 + a·rowSpacing·w, y, z0 + a·k); the middle sphere is the reference.
  EXPECT_EQ(reference, car->children[std::size_t(2 * columns + 1)].get());
  EXPECT_EQ(reference->position(), (Vec3{1 + a * 1.5f * 2, 2, 3 + a}));
  EXPECT_EQ(reference->mass(), 2.0f);
  EXPECT_EQ(reference->radius(), a * 0.35f);
  EXPECT_EQ(reference->velocity(), (Vec3{-7, 0, 0}));
  const auto& sphere = static_cast<const CQWImpulseSphere&>(*reference);
  EXPECT_EQ(std::tuple(sphere.elasticity, sphere.stiffness, sphere.damping, sphere.colour),
            std::tuple(0.9f, 500.0f, 0.1f, 159u));

  // Per row: the bonds along it, then to the row before at columns k, k − 1 and k + 1.
  ASSERT_EQ(car->bonds.size(), std::size_t(rows * (columns - 1) + (rows - 1) * (columns + 2 * (columns - 1))));
  // Children are stored row by row, so integer division by the column count recovers the row:
  // child 7 is in row 2.
  const auto rowOf = [&](const CQWObject* s) {
    for (std::size_t i = 0; i < car->children.size(); ++i) {
      if (car->children[i].get() == s) return int(i) / columns;
    }
    return -1;
  };
  for (const auto& bond : car->bonds) {
    const int r1 = rowOf(bond->endA), r2 = rowOf(bond->endB);
    float expected = k;
    if (r1 != r2) {
      const int w = std::max(r1, r2);
      // w is the later of the two rows. The outermost gaps, 0-1 and 3-4, keep k, while 1-2 and 2-3
      // get about 141.42. The 4 is rows − 1 written out, so it must change along with rows.
      expected = (w == 1 || w == 4) ? k : float(k * std::sqrt(2.0));
    }
    EXPECT_FLOAT_EQ(bond->springConstant, expected) << r1 << "-" << r2;
    EXPECT_EQ(bond->damping, 0.4f);
    EXPECT_EQ(bond->yieldsInTension, 1);
    EXPECT_EQ(bond->yieldsInCompression, 0);
    EXPECT_EQ(bond->compressionYieldRatio, 0.95f);
    EXPECT_EQ(bond->tensionYieldRatio, 1.05f);
    // Bonds start unstretched, diagonals included: with rows 3 apart and columns 2 apart, a
    // diagonal rests at √13 ≈ 3.61.
    EXPECT_FLOAT_EQ(bond->restLength, (bond->endA->Position() - bond->endB->Position()).Length());
  }
  // A block without rows has no middle sphere to return, so the result is null.
  EXPECT_EQ(AddBondedBlock(*car, {.rows = 0, .columns = 3}), nullptr);
}

}  // namespace
}  // namespace qw
