#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/constant_accn.h"
#include "core/simple_plane.h"
#include "core/simple_sphere.h"
#include "core/view_parameters.h"
#include "support/core_world.h"
#include "support/sphere_builder.h"

namespace qw {
namespace {

using test::CTestBody;

class ContactTest : public test::CoreWorldTest {};

TEST_F(ContactTest, SoftContactWithHysteresis) {
  // Two spheres of radius 20: the overlap is 40 minus the distance of the centres.
  struct Case {
    const char* what;
    float stiffnessA, stiffnessB, damping, distance;
    bool samePartner;
    float lastOverlap;
    float force;  // on a, along +x
  };
  const Case cases[] = {
      {"first touch: k = k1/2 for equal springs", 200, 200, 0.2f, 30, false, 0, 1000},
      {"same partner, compressing", 200, 200, 0.2f, 30, true, 5, 1200},
      {"same partner, separating", 200, 200, 0.2f, 30, true, 15, 800},
      {"same partner, standing still counts as separating", 200, 200, 0.2f, 30, true, 10, 800},
      {"springs in series", 100, 300, 0, 30, false, 0, 750},
      {"one partner without stiffness", 200, 0, 0, 30, false, 0, 0},
      {"just touching", 200, 200, 0, 40, false, 0, 0},
      {"apart", 200, 200, 0, 50, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CQWSimpleSphere* a = test::AddSphere(*world, {.at = {c.distance, 0, 0}});
    CQWSimpleSphere* b = test::AddSphere(*world, {.at = {0, 0, 0}});
    a->stiffness = c.stiffnessA;
    b->stiffness = c.stiffnessB;
    a->damping = b->damping = c.damping;
    CTestBody stranger;
    a->lastContactPartner = c.samePartner ? static_cast<CQWObject*>(b) : &stranger;
    a->lastContactOverlap = c.lastOverlap;
    Vec3 f;
    a->ContactForce(&f, b, false);
    EXPECT_FLOAT_EQ(f.x, c.force);
    EXPECT_EQ(f.y, 0);
    if (c.force != 0) {
      EXPECT_EQ(a->lastContactPartner, b);
      EXPECT_EQ(a->lastContactOverlap, 40 - c.distance);
    } else if (c.stiffnessB == 0 || c.distance >= 40) {
      EXPECT_EQ(a->lastContactPartner, &stranger);  // no contact leaves the memory alone
    }
    // The pair applies it to both, opposite.
    a->Interact(b);
    EXPECT_EQ(b->force(), -a->force());
    world->RemoveChild(a);
    world->RemoveChild(b);
  }
}

TEST_F(ContactTest, SpringEnergyIsRecordedOnlyWhenAskedAndTouching) {
  CQWSimpleSphere* a = test::AddSphere(*world, {.at = {30, 0, 0}});
  CQWSimpleSphere* b = test::AddSphere(*world, {.at = {0, 0, 0}});
  CQWSimpleSphere* far = test::AddSphere(*world, {.at = {0, 500, 0}});
  a->Interact(b);
  EXPECT_EQ(host.settings.recordedSpringPE, 0.0);
  EXPECT_FLOAT_EQ(a->force().x, 1000);  // the force acts all the same

  host.settings.recordSpringPE = 1;
  a->Interact(far);
  EXPECT_EQ(host.settings.recordedSpringPE, 0.0);
  a->Interact(b);
  EXPECT_EQ(host.settings.recordedSpringPE, 0.5 * 100 * 10 * 10);
  EXPECT_FLOAT_EQ(a->PotentialEnergy(3, b, 0), 5000);
  EXPECT_EQ(a->PotentialEnergy(3, far, 0), 0);

  // Coincident centres: the energy counts but there is no direction to push along.
  b->position() = a->position();
  Vec3 f;
  a->ContactForce(&f, b, true);
  EXPECT_EQ(f, Vec3{});
  EXPECT_EQ(host.settings.recordedSpringPE, 5000.0 + 0.5 * 100 * 40 * 40);
}

// A sphere that reports a fixed sideways surface force.
class CStickySphere : public CQWSimpleSphere {
 public:
  Vec3* SurfaceForce(Vec3* out, CQWSimpleObject*, float overlap) override {
    *out = {0, overlap, 0};
    return out;
  }
};

TEST_F(ContactTest, SurfaceForcesAreAppliedToBothAndTheNormalForceReturned) {
  auto* a = world->Add(std::make_unique<CStickySphere>());
  a->position() = {30, 0, 0};
  a->SetSurfaceForces(1);
  CQWSimpleSphere* b = test::AddSphere(*world, {.at = {0, 0, 0}});
  Vec3 f;
  a->ContactForce(&f, b, false);
  EXPECT_FLOAT_EQ(f.x, 1000);
  EXPECT_EQ(a->force(), (Vec3{0, 10, 0}));
  EXPECT_EQ(b->force(), (Vec3{0, -10, 0}));
  // Asked from the other side, the sticky partner answers for the pair.
  b->force() = a->force() = {};
  b->ContactForce(&f, a, false);
  EXPECT_EQ(b->force(), (Vec3{0, -10, 0}));
  EXPECT_EQ(a->force(), (Vec3{0, 10, 0}));
}

TEST_F(ContactTest, BallInsideAHollowSphere) {
  struct Case {
    const char* what;
    float ballX;      // the shell of radius 50 sits at the origin, the ball has radius 5
    float ballSpeed;  // along x
    float forceOnBall;
  };
  const Case cases[] = {
      {"well inside", 40, 0, 0},
      {"reaching through the shell is pushed back to the centre", 47, 0, -100 * 2},
      {"on the far side pushed the other way", -47, 0, 100 * 2},
      {"about to leave fast is an outside contact", 49.5f, 100, 100 * 5.5f},
      {"outside, touching the outer surface", 53, 0, 100 * 2},
      {"concentric contents never touch", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CQWSimpleSphere* shell = test::AddSphere(*world, {.at = {0, 0, 0}, .radius = 50});
    shell->SetHollow(1);
    CQWSimpleSphere* ball = test::AddSphere(*world, {.at = {c.ballX, 0, 0}, .radius = 5});
    ball->velocity() = {c.ballSpeed, 0, 0};
    Vec3 onBall, onShell;
    ball->ContactForce(&onBall, shell, false);
    shell->ContactForce(&onShell, ball, false);
    EXPECT_NEAR(onBall.x, c.forceOnBall, 1e-3f);
    EXPECT_NEAR(onShell.x, -c.forceOnBall, 1e-3f);  // the same contact whoever leads
    EXPECT_TRUE(std::isfinite(onBall.x));
    world->RemoveChild(shell);
    world->RemoveChild(ball);
  }
}

TEST_F(ContactTest, WhichHollowSphereIsTheShell) {
  CQWSimpleSphere* a = test::AddSphere(*world, {.at = {0, 0, 0}, .radius = 30});
  CQWSimpleSphere* b = test::AddSphere(*world, {.at = {25, 0, 0}, .radius = 30});
  a->SetHollow(1);
  b->SetHollow(1);
  Vec3 s, inner;
  // Equal radii: the partner passed as other is the shell.
  a->Separation(&s, b);
  b->InnerSeparation(&inner, a);
  EXPECT_EQ(s, -inner);
  b->Separation(&s, a);
  a->InnerSeparation(&inner, b);
  EXPECT_EQ(s, -inner);
  // Otherwise the larger one.
  a->radius() = 60;
  b->Separation(&s, a);
  a->InnerSeparation(&inner, b);
  EXPECT_EQ(s, -inner);
  a->Separation(&s, b);
  a->InnerSeparation(&inner, b);
  EXPECT_EQ(s, inner);
}

// Only planes answer for a pair of field-like bodies: spheres compute for themselves whatever
// their field kind, where two field-like spheres once asked each other for ever.
TEST_F(ContactTest, FieldLikeSpheresAnswerForThemselves) {
  CQWSimpleSphere* a = test::AddSphere(*world, {.at = {30, 0, 0}, .velocity = {1, 0, 0}});
  CQWSimpleSphere* b = test::AddSphere(*world, {.at = {0, 0, 0}, .velocity = {0, 2, 0}});
  for (const auto& [kindA, kindB] : {std::pair{1, 1}, {0, 1}, {1, 0}}) {
    SCOPED_TRACE(testing::Message() << kindA << kindB);
    a->SetFieldKind(kindA);
    b->SetFieldKind(kindB);
    Vec3 s, w;
    a->Separation(&s, b);
    a->RelativeVelocity(&w, b);
    EXPECT_EQ(s, (Vec3{30, 0, 0}));
    EXPECT_EQ(w, (Vec3{1, -2, 0}));
    a->Interact(b);
    EXPECT_EQ(a->force(), -b->force());
    EXPECT_GT(a->force().x, 0.0f);  // 10 of overlap
    a->force() = b->force() = {};
  }
  // A plane still answers for a field-like sphere: the floor's vector to it, along y.
  a->SetFieldKind(1);
  auto* floor = world->Add(std::make_unique<CQWSimplePlane>(1, 0));
  floor->position() = {0, -100, 0};
  Vec3 s;
  a->Separation(&s, floor);
  EXPECT_EQ(s, (Vec3{0, 100, 0}));
}

TEST_F(ContactTest, MergeableSpheresAskToMergeWhenTheyOverlap) {
  CQWSimpleSphere* small = test::AddSphere(*world, {.at = {0, 0, 0}, .radius = 5});
  CQWSimpleSphere* large = test::AddSphere(*world, {.at = {15, 0, 0}, .radius = 10});
  small->SetMergeable(1);
  large->SetMergeable(1);
  EXPECT_FALSE(small->IsOverlapping(large)) << "touching only";
  small->Interact(large);
  EXPECT_TRUE(host.merges.empty());
  large->position().x = 14.9f;
  EXPECT_TRUE(small->IsOverlapping(large));
  small->Interact(large);
  ASSERT_EQ(host.merges.size(), 1u);
  EXPECT_EQ(host.merges[0].first, large);
  EXPECT_EQ(host.merges[0].second, small);

  // A uniform field is everywhere but touches nothing.
  auto* field = world->Add(std::make_unique<CConstantAccn>(0.0f, -10.0f, 0.0f));
  field->radius() = 1000;
  EXPECT_FALSE(small->IsOverlapping(field));
  EXPECT_FALSE(field->IsOverlapping(small));
}

TEST_F(ContactTest, AbsorbKeepsMomentumAndMassAndVolume) {
  CQWSimpleSphere* survivor = test::AddSphere(*world, {.at = {0, 0, 0}, .mass = 3, .radius = 2});
  CQWSimpleSphere* absorbed = test::AddSphere(*world, {.at = {4, 0, 0}, .mass = 1, .radius = 1});
  absorbed->velocity() = {2, 0, 0};
  absorbed->AddForce({0, 8, 0}, nullptr);
  survivor->Absorb(absorbed);
  EXPECT_EQ(survivor->mass(), 4);
  EXPECT_EQ(survivor->position(), (Vec3{1, 0, 0}));
  EXPECT_NEAR(survivor->radius(), 2.0801f, 1e-4f);
  EXPECT_EQ(survivor->velocity(), Vec3{});  // the momentum waits in the impulse
  survivor->Step(0.5f);
  EXPECT_EQ(survivor->velocity(), (Vec3{0.5f, 1, 0}));  // (3·0 + 1·2) / 4, and the absorbed force 8 · 0.5 / 4

  // Two massless bodies have no centre of mass: the survivor stays put.
  CQWSimpleSphere* ghost = test::AddSphere(*world, {.at = {10, 0, 0}, .mass = 0, .radius = 1});
  CQWSimpleSphere* shade = test::AddSphere(*world, {.at = {20, 0, 0}, .mass = 0, .radius = 1});
  ghost->Absorb(shade);
  EXPECT_EQ(ghost->position(), (Vec3{10, 0, 0}));
}

TEST_F(ContactTest, SavedStatesTakeTheStepBack) {
  CQWSimpleSphere* s = test::AddSphere(*world, {.at = {1, 0, 0}});
  s->velocity() = {1, 0, 0};
  EXPECT_FALSE(s->RestoreState());  // nothing saved: nothing changes
  EXPECT_EQ(s->position(), (Vec3{1, 0, 0}));

  // The document saves before every step and flips the slot right after.
  auto save = [&] {
    s->SaveState();
    host.settings.saveSlot = 1 - host.settings.saveSlot;
  };
  save();         // before step 1
  s->Step(1.0f);  // at 2
  save();         // before step 2
  s->velocity() = {5, 0, 0};
  s->Step(1.0f);  // at 7, and the step asks for sub-steps
  EXPECT_TRUE(s->RestoreState());
  EXPECT_EQ(s->position(), (Vec3{2, 0, 0}));  // the state just before the step being redone
  EXPECT_EQ(s->velocity(), (Vec3{1, 0, 0}));
  EXPECT_EQ(s->marked, 0);
  s->position() = {9, 9, 9};
  EXPECT_FALSE(s->RestoreState());  // one restore per save
  EXPECT_EQ(s->position(), (Vec3{9, 9, 9}));

  s->RequestSubsteps();
  EXPECT_EQ(host.settings.substepRequested, 1);
}

TEST_F(ContactTest, EnergiesOfOneSphere) {
  CQWSimpleSphere* s = test::AddSphere(*world, {.at = {0, 5, 0}, .mass = 2, .radius = 20});
  s->velocity() = {3, 4, 0};
  EXPECT_EQ(s->PotentialEnergy(0, nullptr, 0), 25);
  // The world's centre of mass moves at (3, 0, 0), as with a partner of the same mass at (3, -4, 0).
  host.centreOfMassVelocity = {3, 0, 0};
  EXPECT_EQ(s->PotentialEnergy(0, nullptr, 0), 25);
  EXPECT_EQ(s->PotentialEnergy(0, nullptr, 1), 16);  // relative to the centre of mass

  // In a uniform field, from the half-step position.
  CConstantAccn field(0, -10, 0);
  host.settings.currentStepLength = 0.01f;
  EXPECT_FLOAT_EQ(s->PotentialEnergy(2, &field, 0), 2 * 10 * (5 - 0.02f));
  s->SetFree(0);  // at rest: the half-step position is the position
  EXPECT_FLOAT_EQ(s->PotentialEnergy(2, &field, 0), 100);
  EXPECT_EQ(s->PotentialEnergy(2, nullptr, 0), 0);
  EXPECT_EQ(s->PotentialEnergy(1, &field, 0), 0);

  // Gravitation with another body.
  CQWSimpleSphere* other = test::AddSphere(*world, {.at = {0, 105, 0}, .mass = 3e10f, .radius = 20});
  s->SetGravitates(1);
  other->SetGravitates(1);
  EXPECT_FLOAT_EQ(s->PotentialEnergy(2, other, 0), -CQWSimpleObject::kGravitationalConstant * 2 * 3e10f / 100);
  // Contact energy only with spheres and planes.
  CTestBody body;
  body.position() = s->position();
  EXPECT_EQ(s->PotentialEnergy(3, &body, 0), 0);
}

TEST_F(ContactTest, HollowFlagAndPaintedSize) {
  CQWSimpleSphere* s = test::AddSphere(*world, {.at = {1, 2, 3}, .radius = 4});
  s->SetHollowIfSelected(true);
  EXPECT_EQ(s->hollow(), 0);
  s->selected = 1;
  s->SetHollowIfSelected(true);
  EXPECT_TRUE(s->IsHollow(true));
  EXPECT_FALSE(s->IsHollow(false));

  // Physics keeps the physical size; what the view paints, picks and redraws is its own size.
  ViewParameters view;
  view.sizeScale = 2;
  s->displaySizeMode = 1;
  Box3 box;
  s->GetBoundingBox(&box, true);
  EXPECT_EQ(box, Box3::CubeAround({1, 2, 3}, 4));
  s->GetDisplayBox(&box, view);
  EXPECT_EQ(box, Box3::CubeAround({1, 2, 3}, 8));
  s->GetBoxAt(&box, 0, 0, 0, view);
  EXPECT_EQ(box, Box3::CubeAround({0, 0, 0}, 8));
}

// Two unit masses on undamped springs of 200 make one spring of 100 with reduced mass 1/2:
// half an oscillation, π·√(μ/k). With damping m the spring is k(1 + m) going in and k(1 − m)
// coming out: a quarter period of each, and the speed falls by √((1 − m)/(1 + m)).
TEST_F(ContactTest, ContactLastsHalfAnOscillation) {
  constexpr double kPi = 3.14159265358979;
  struct Case {
    float damping;
    double duration;
    double speedRatio;
  };
  const double mu = 0.5, k = 100;
  const Case cases[] = {
      {0.0f, kPi * std::sqrt(mu / k), 1.0},
      {0.2f, kPi / 2 * (std::sqrt(mu / (k * 1.2)) + std::sqrt(mu / (k * 0.8))), std::sqrt(0.8 / 1.2)},
  };
  host.settings.timeStep = 1e-4f;
  host.settings.currentStepLength = host.settings.timeStep;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damping);
    CQWSimpleSphere* a = test::AddSphere(*world, {.at = {0, 0, 0}});
    CQWSimpleSphere* b = test::AddSphere(*world, {.at = {40.001f, 0, 0}});
    a->velocity() = {0.5f, 0, 0};
    b->velocity() = {-0.5f, 0, 0};
    a->damping = b->damping = c.damping;
    int touching = 0;
    for (int step = 0; step < 5000; ++step) {
      RunStep();
      if (a->lastForce() != Vec3{}) ++touching;
    }
    EXPECT_NEAR(touching * double(host.settings.timeStep), c.duration, 0.02 * c.duration);
    EXPECT_NEAR(b->velocity().x - a->velocity().x, c.speedRatio, 0.02 * c.speedRatio);
    EXPECT_NEAR(a->velocity().x + b->velocity().x, 0.0, 1e-6);  // momentum
    world->RemoveChild(a);
    world->RemoveChild(b);
  }
}

}  // namespace
}  // namespace qw
