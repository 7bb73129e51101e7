// Rigid and loose groups: the rigid step against exact rotations and conservation laws,
// pivots and torque, the pair rules inside and outside groups, and selection by rectangle.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "compound/compound_fixture.h"
#include "compound/loose_group.h"
#include "compound/rigid_group.h"
#include "core/impulse_sphere.h"

namespace qw {
namespace {

using test::CompoundTest;
using test::CTestBody;

class GroupTest : public CompoundTest {
 protected:
  template <class Group = CBrick2DMonolith>
  Group* GroupIn(CQWCompoundObject* c) {
    return c->Add(std::make_unique<Group>());
  }
  // A body of radius r and mass m moving at v.
  static CTestBody* Member(CQWCompoundObject* g, const Vec3& p, const Vec3& v, float m = 1.0f, float r = 0.1f) {
    CTestBody* b = BodyIn(g, p, m);
    b->velocity() = v;
    b->radius() = r;
    return b;
  }
};

struct Motion {
  double lz = 0.0;      // angular momentum about the centre of mass, z component
  double energy = 0.0;  // kinetic energy
};

// The direction of member i seen from the group's centre of mass.
double AngleOf(const CQWCompoundObject& g, std::size_t i) {
  const Vec3 d = g.children[i]->Position() - g.Position();
  return std::atan2(double(d.y), double(d.x));
}

Motion MotionOf(const CQWCompoundObject& g) {
  double m = 0.0, cx = 0.0, cy = 0.0, vx = 0.0, vy = 0.0;
  for (const auto& c : g.children) {
    const auto& b = static_cast<const CQWSimpleObject&>(*c);
    m += b.mass();
    cx += b.mass() * double(b.position().x);
    cy += b.mass() * double(b.position().y);
    vx += b.mass() * double(b.velocity().x);
    vy += b.mass() * double(b.velocity().y);
  }
  cx /= m, cy /= m, vx /= m, vy /= m;
  Motion out;
  for (const auto& c : g.children) {
    const auto& b = static_cast<const CQWSimpleObject&>(*c);
    const double rx = b.position().x - cx, ry = b.position().y - cy;
    const double ux = b.velocity().x - vx, uy = b.velocity().y - vy;
    out.lz += b.mass() * (rx * uy - ry * ux);
    out.energy += 0.5 * b.mass() *
                  (double(b.velocity().x) * b.velocity().x + double(b.velocity().y) * b.velocity().y +
                   double(b.velocity().z) * b.velocity().z);
  }
  return out;
}

TEST_F(GroupTest, TwoSpheresTurnBySpinTimesStepWithSpeedsUnchanged) {
  auto* g = GroupIn(world);
  CTestBody* a = Member(g, {-1, 0, 0}, {0, -1, 0});
  CTestBody* b = Member(g, {1, 0, 0}, {0, 1, 0});
  // A.z = 2 and I = 2: spin 1, so the pair turns counter-clockwise by dt.
  const double dt = doc->timeStep;
  RunStep();
  const float c = float(std::cos(dt)), s = float(std::sin(dt));
  EXPECT_NEAR(b->position().x, c, 1e-6);
  EXPECT_NEAR(b->position().y, s, 1e-6);
  EXPECT_NEAR(a->position().x, -c, 1e-6);
  EXPECT_NEAR(a->position().y, -s, 1e-6);
  EXPECT_NEAR(b->velocity().x, -s, 1e-6);
  EXPECT_NEAR(b->velocity().y, c, 1e-6);
  for (CTestBody* m : {a, b}) {
    EXPECT_NEAR(m->position().Length(), 1.0f, 1e-6);
    EXPECT_NEAR(m->velocity().Length(), 1.0f, 1e-6);
    EXPECT_EQ(m->position().z, 0.0f);
  }
}

TEST_F(GroupTest, AFixedMemberIsThePivot) {
  auto* g = GroupIn(world);
  CTestBody* axle = Member(g, {-1, 0, 0}, {});
  axle->SetFree(0);
  CTestBody* b = Member(g, {1, 0, 0}, {0, 1, 0});
  // About the axle: A.z = 2, I = 4, so spin 0.5 and the free sphere keeps its speed.
  const int steps = 100;
  for (int i = 0; i < steps; ++i) RunStep();
  const double phi = 0.5 * doc->timeStep * steps;
  EXPECT_EQ(axle->position(), (Vec3{-1, 0, 0}));
  EXPECT_NEAR(b->position().x, -1.0 + 2.0 * std::cos(phi), 1e-5);
  EXPECT_NEAR(b->position().y, 2.0 * std::sin(phi), 1e-5);
  EXPECT_NEAR(b->velocity().Length(), 1.0f, 1e-5);
}

TEST_F(GroupTest, TorqueAboutZTurnsAGroupAtRestClockwise) {
  struct Case {
    Vec3 torque;
    int turn;  // sign of the angle turned
  };
  for (const Case& k : {Case{{0, 0, 1}, -1}, Case{{0, 0, -1}, 1}, Case{{1, 1, 0}, 0}}) {
    SCOPED_TRACE(k.turn);
    auto* g = GroupIn(world);
    g->torque = k.torque;
    CTestBody* a = Member(g, {-1, 0, 0}, {});
    CTestBody* b = Member(g, {1, 0, 0}, {});
    RunStep();
    RunStep();
    if (k.turn == 0) {
      EXPECT_EQ(a->position(), (Vec3{-1, 0, 0}));
      EXPECT_EQ(b->position(), (Vec3{1, 0, 0}));
      EXPECT_EQ(b->velocity(), Vec3{});
    } else {
      EXPECT_GT(b->position().y * float(k.turn), 0.0f);
      EXPECT_GT(a->position().y * float(-k.turn), 0.0f);
      EXPECT_NEAR(b->position().Length(), 1.0f, 1e-6);
    }
    world->DeleteAllChildren();
  }
}

TEST_F(GroupTest, AFreeGroupKeepsItsAngularMomentumAndEnergy) {
  auto* g = GroupIn(world);
  // Four unequal members spinning at 0.3 rad/s about their centre, drifting slowly.
  const Vec3 places[] = {{-20, -5, 0}, {25, 10, 0}, {5, -30, 2}, {-10, 28, -1}};
  const float masses[] = {1.0f, 2.5f, 0.7f, 1.3f};
  const Vec3 drift{0.2f, -0.1f, 0.05f};
  for (int i = 0; i < 4; ++i) {
    const Vec3& p = places[i];
    Member(g, p, drift + Vec3{-0.3f * p.y, 0.3f * p.x, 0}, masses[i]);
  }
  const Motion before = MotionOf(*g);
  const double angleBefore = AngleOf(*g, 1);
  ASSERT_GT(before.lz, 0.0);
  const int steps = 10000;
  for (int i = 0; i < steps; ++i) RunStep();
  const Motion after = MotionOf(*g);
  EXPECT_NEAR(after.lz / before.lz, 1.0, 1e-5);
  EXPECT_NEAR(after.energy / before.energy, 1.0, 1e-5);
  // It has turned 30 rad about its centre of mass.
  EXPECT_NEAR(std::remainder(AngleOf(*g, 1) - angleBefore - 0.3 * steps * doc->timeStep, 2.0 * M_PI), 0.0, 1e-4);
}

TEST_F(GroupTest, MembersOfGroupsNeverMeetButTheirBondsAct) {
  for (bool loose : {false, true}) {
    SCOPED_TRACE(loose);
    CQWCompoundObject* g = loose ? static_cast<CQWCompoundObject*>(GroupIn<CLooseGroup>(world)) : GroupIn(world);
    // Overlapping members, joined by a bond that is squeezed to half its rest length.
    CTestBody* a = Member(g, {0, 0, 0}, {}, 1.0f, 20.0f);
    CTestBody* b = Member(g, {20, 0, 0}, {}, 1.0f, 20.0f);
    CQWBond* bond = BondIn(g, a, b);
    bond->restLength = 40.0f;
    RunStep();
    EXPECT_EQ(a->pairsLed + b->pairsLed, 0);
    if (loose) {
      // Only the bond pushes them apart.
      EXPECT_LT(a->velocity().x, 0.0f);
      EXPECT_EQ(a->velocity().x, -b->velocity().x);
    } else {
      EXPECT_EQ(a->velocity(), Vec3{});  // the bond inside a rigid group is inert
      g->SetSelected(true);
      world->GroupSelected(false, 0);  // "Break-up group"
      ASSERT_EQ(a->parent, world);
      RunStep();
      EXPECT_LT(a->velocity().x, 0.0f);
    }
    world->DeleteAllChildren();
  }
}

TEST_F(GroupTest, OutsidePartnersMeetEveryMemberAndMoveTheWholeGroup) {
  auto* g = GroupIn(world);
  CTestBody* a = Member(g, {0, 0, 0}, {}, 1.0f, 10.0f);
  CTestBody* b = Member(g, {0, 100, 0}, {}, 1.0f, 10.0f);
  // A ball pressing on b from the side.
  CTestBody* ball = Member(world, {15, 100, 0}, {}, 1.0f, 10.0f);
  RunStep();
  EXPECT_EQ(ball->pairsLed + b->pairsLed, 1);
  // A dumbbell pushed at one end starts turning about its other end.
  EXPECT_LT(b->velocity().x, 0.0f);
  EXPECT_NEAR(a->velocity().x / b->velocity().x, 0.0f, 1e-5);
  EXPECT_NEAR((b->position() - a->position()).Length(), 100.0f, 1e-4);
  // The push the ball took is the momentum the whole group gained.
  EXPECT_NEAR(a->velocity().x + b->velocity().x, -ball->velocity().x, 1e-6);
}

TEST_F(GroupTest, AnImpactDoesNotBendARigidGroup) {
  auto* g = GroupIn(world);
  const auto sphere = [](CQWCompoundObject* c, const Vec3& p, const Vec3& v) {
    auto s = std::make_unique<CQWImpulseSphere>();
    s->position() = p;
    s->velocity() = v;
    s->radius() = 10;
    return c->Add(std::move(s));
  };
  CQWImpulseSphere* a = sphere(g, {0, 0, 0}, {-100, 0, 0});
  CQWImpulseSphere* b = sphere(g, {0, 40, 0}, {-100, 0, 0});
  CQWImpulseSphere* ball = sphere(world, {-24, 5, 0}, {100, 0, 0});
  for (int i = 0; i < 5; ++i) RunStep();
  EXPECT_GT(ball->velocity().x, -100.0f);  // they met
  EXPECT_LT(ball->velocity().x, 100.0f);
  EXPECT_NEAR((b->position() - a->position()).Length(), 40.0f, 1e-4);
  EXPECT_NEAR(a->velocity().x + b->velocity().x + ball->velocity().x, -100.0f, 1e-3);
}

TEST_F(GroupTest, ARectangleTouchingOneMemberSelectsTheWholeRigidGroup) {
  for (bool loose : {false, true}) {
    SCOPED_TRACE(loose);
    CQWCompoundObject* g = loose ? static_cast<CQWCompoundObject*>(GroupIn<CLooseGroup>(world)) : GroupIn(world);
    CTestBody* a = Member(g, {0, 0, 0}, {}, 1.0f, 5.0f);
    CTestBody* b = Member(g, {100, 0, 0}, {}, 1.0f, 5.0f);
    world->SelectIfInRect(-10, 10, -10, 10, test::ViewAlong(2));
    EXPECT_TRUE(a->IsSelected());
    EXPECT_EQ(b->IsSelected(), !loose);
    EXPECT_EQ(g->IsSelected(), !loose);
    world->SetSelected(false);
    world->DeleteAllChildren();
  }
}

TEST_F(GroupTest, HoldingAGroupStopsItAndMovesItsCentreOfMass) {
  auto* g = GroupIn(world);
  CTestBody* a = Member(g, {0, 0, 0}, {0, 1, 0}, 1.0f);
  CTestBody* b = Member(g, {10, 0, 0}, {0, 1, 0}, 3.0f);
  doc->heldObject = g;
  RunStep();
  EXPECT_EQ(a->position(), Vec3{});  // a held group does not move
  g->SetPosition({100, 50, 0});
  EXPECT_EQ(g->Position(), (Vec3{100, 50, 0}));
  EXPECT_EQ(b->position() - a->position(), (Vec3{10, 0, 0}));
  // Let go: ResetMotion of a rigid group resets every member; a loose group keeps them.
  doc->heldObject = nullptr;
  EXPECT_TRUE(g->ResetMotion());
  EXPECT_EQ(a->velocity(), Vec3{});
  auto* loose = GroupIn<CLooseGroup>(world);
  CTestBody* c = Member(loose, {0, 0, 0}, {1, 0, 0});
  EXPECT_FALSE(loose->ResetMotion());
  EXPECT_EQ(c->velocity(), (Vec3{1, 0, 0}));
}

}  // namespace
}  // namespace qw
