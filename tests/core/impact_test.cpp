#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

#include "core/attract_sphere.h"
#include "core/constant_accn.h"
#include "core/gravity_sphere.h"
#include "core/impulse_sphere.h"
#include "core/plane_axis.h"
#include "core/simple_plane.h"
#include "support/core_world.h"
#include "support/sphere_builder.h"

namespace qw {
namespace {

class ImpactTest : public test::CoreWorldTest {
 protected:
  // Every ball of these tests is an impact sphere.
  CQWImpulseSphere* Ball(const test::SphereSettings& settings) {
    return test::AddSphere<CQWImpulseSphere>(*world, settings);
  }
  CQWSimplePlane* AddFloor() {
    auto p = std::make_unique<CQWSimplePlane>(1, 1);
    p->hardCollisions() = 1;
    p->SetFree(0);
    return world->Add(std::move(p));
  }
};

TEST_F(ImpactTest, HeadOnImpactsOfEqualSpheres) {
  struct Case {
    float elasticity;
    float after[2];  // speeds of the moving and the resting sphere
  };
  const Case cases[] = {
      {1.0f, {0, 2}},                // they exchange velocities
      {0.5f, {0.29289f, 1.70711f}},  // ε = 0.5: velocities restored by √0.5
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elasticity);
    CQWImpulseSphere* moving = Ball({.at = {0, 0, 0}, .velocity = {2, 0, 0}});
    CQWImpulseSphere* resting = Ball({.at = {40, 0, 0}});
    moving->elasticity = resting->elasticity = c.elasticity;
    RunStep();  // just touching: nothing yet
    EXPECT_EQ(moving->velocity().x, 2);
    RunStep();  // 0.02 deep: the impact
    EXPECT_NEAR(moving->velocity().x, c.after[0], 1e-5f);
    EXPECT_NEAR(resting->velocity().x, c.after[1], 1e-5f);
    EXPECT_FLOAT_EQ(moving->velocity().x + resting->velocity().x, 2);
    EXPECT_EQ(moving->velocity().y, 0);
    EXPECT_EQ(host.settings.substepRequested, 1);
    // Both were moved back to the moment of contact before the step moved them on.
    EXPECT_NEAR(resting->position().x - moving->position().x, 40 + 0.01f * (c.after[1] - c.after[0]), 1e-4f);
    for (int i = 0; i < 10; ++i) RunStep();  // apart, and staying apart
    EXPECT_NEAR(resting->velocity().x, c.after[1], 1e-5f);
    world->RemoveChild(moving);
    world->RemoveChild(resting);
    host.settings.substepRequested = 0;
  }
}

TEST_F(ImpactTest, BouncingOffAHardFloor) {
  struct Case {
    const char* what;
    float height;  // of the ball of radius 20 above the floor of half-thickness 0.1
    Vec3 velocity;
    float elasticity;  // of both
    int wallFriction;
    float factor;
    Vec3 after;
  };
  const float r = std::sqrt(0.5f);
  const Case cases[] = {
      {"straight down, elastic", 20.09f, {0, -10, 0}, 1, 0, 1, {0, 10, 0}},
      {"oblique, no friction", 20.09f, {3, -4, 0}, 1, 0, 1, {3, 4, 0}},
      {"friction factor 1: the angle of bounce is the angle of incidence", 20.09f, {3, -4, 0}, 1, 1, 1, {3, 4, 0}},
      {"the same with an inelastic bounce", 20.09f, {3, -4, 0}, 0.5f, 1, 1, {3 * r, 4 * r, 0}},
      {"friction factor 0.5 halves the tangential speed", 20.09f, {0, -4, 3}, 1, 1, 0.5f, {0, 4, 1.5f}},
      {"leaving the floor gets no impulse", 20.09f, {3, 4, 0}, 1, 0, 1, {3, 4, 0}},
      // The floor reports the relative velocity along its axis only: a shallow slide is a
      // slow normal approach, which the resting-contact spring holds.
      {"sliding in slowly gets no impulse", 19.99f, {10, -1, 0}, 1, 0, 1, {10, -1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CQWSimplePlane* floor = AddFloor();
    floor->wallFriction = c.wallFriction;
    floor->wallFrictionFactor = c.factor;
    floor->elasticity = c.elasticity;
    CQWImpulseSphere* ball = Ball({.at = {0, c.height, 0}, .velocity = c.velocity, .mass = 2});
    ball->elasticity = c.elasticity;
    ball->Interact(floor);
    EXPECT_NEAR(ball->velocity().x, c.after.x, 1e-5f);
    EXPECT_NEAR(ball->velocity().y, c.after.y, 1e-5f);
    EXPECT_NEAR(ball->velocity().z, c.after.z, 1e-5f);
    EXPECT_EQ(floor->velocity(), Vec3{});
    world->RemoveChild(floor);
    world->RemoveChild(ball);
  }
}

// A ball of elasticity 0.8 dropped under gravity onto floors of other elasticities: a bounce
// keeps the share ε = 2·0.8·e / (0.8 + e) of the energy, so the floor alone sets how high the
// ball comes back. It leaves the floor at √ε of the speed it hit it with, to rounding, and
// climbs back to ε of the height it fell, to the integrator's error in the flights.
TEST_F(ImpactTest, TheFloorsElasticityScalesTheBounceOnIt) {
  constexpr float kBall = 0.8f, kGravity = -10.0f, kRadius = 20.0f, kFall = 300.0f;
  for (const float floorElasticity : {1.0f, 0.5f, 0.2f}) {
    SCOPED_TRACE(floorElasticity);
    const double kept = 2.0 * kBall * floorElasticity / (kBall + floorElasticity);
    CQWObject* gravity = world->Add(std::make_unique<CConstantAccn>(0.0f, kGravity, 0.0f));
    CQWSimplePlane* floor = AddFloor();
    floor->elasticity = floorElasticity;
    // The ball touches the floor when its centre is a radius above the floor's surface.
    const float touching = floor->position().y + floor->radius() + kRadius;
    CQWImpulseSphere* ball = Ball({.at = {0, touching + kFall, 0}, .radius = kRadius});
    ball->elasticity = kBall;

    float arrival = 0.0f;
    for (int step = 0; step < 2000 && ball->velocity().y <= 0.0f; ++step) {
      arrival = -ball->velocity().y;
      RunStep();
    }
    ASSERT_GT(ball->velocity().y, 0.0f) << "no bounce";
    // The step of the bounce also gave it the step's gravity after the impulse.
    const float departure = ball->velocity().y - kGravity * host.settings.timeStep;
    EXPECT_NEAR(departure / arrival, std::sqrt(kept), 1e-5);
    float highest = ball->position().y;
    while (ball->velocity().y > 0.0f) {
      RunStep();
      highest = std::max(highest, ball->position().y);
    }
    EXPECT_NEAR((highest - touching) / kFall, kept, 0.005 * kept);
    for (CQWObject* o : {gravity, static_cast<CQWObject*>(floor), static_cast<CQWObject*>(ball)}) {
      world->RemoveChild(o);
    }
  }
}

TEST_F(ImpactTest, MovingWallMeetsABallWithoutNormalSpeed) {
  auto ceiling = std::make_unique<CQWSimplePlane>(1, -1);
  ceiling->hardCollisions() = 1;
  ceiling->wallFriction = 1;
  ceiling->position().y = 20.05f;
  ceiling->velocity() = {0, -10, 0};
  ceiling->mass() = 1e6f;
  CQWSimplePlane* wall = world->Add(std::move(ceiling));
  CQWImpulseSphere* ball = Ball({.at = {0, 0, 0}, .velocity = {1, 0, 0}});
  ball->Interact(wall);
  // No incoming ratio to keep: the tangential speed is left alone.
  EXPECT_EQ(ball->velocity().x, 1);
  EXPECT_LT(ball->velocity().y, -19);
  EXPECT_TRUE(std::isfinite(ball->velocity().y));
}

TEST_F(ImpactTest, AFixedSphereReflectsTheOther) {
  CQWImpulseSphere* post = Ball({.at = {0, 0, 0}});
  post->SetFree(0);
  CQWImpulseSphere* ball = Ball({.at = {-39.99f, 0, 0}, .velocity = {3, 0, 0}, .mass = 2});
  Vec3 j;
  ball->PairImpulse(&j, post);
  EXPECT_FLOAT_EQ(ball->velocity().x, -3);
  EXPECT_FLOAT_EQ(j.x, -2 * 3 * 2);  // 2·g·m
  EXPECT_EQ(post->velocity(), Vec3{});
  EXPECT_EQ(post->position(), Vec3{});
}

TEST_F(ImpactTest, SlowOrRestingContactsUseTheSpring) {
  struct Case {
    const char* what;
    float speed;  // of the upper sphere, downwards
    int correction;
    float force;  // on the upper sphere
    float height;
  };
  const Case cases[] = {
      {"resting on each other", 0, 1, 100, 39},
      {"slowly closing, not moved back", 0.1f, 0, 100, 39},
      // The moment of contact lies ten seconds back, a thousand steps: it is not returned to.
      {"slowly closing, contact long past", 0.1f, 1, 100, 39},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CQWImpulseSphere* lower = Ball({.at = {0, 0, 0}});
    CQWImpulseSphere* upper = Ball({.at = {0, 39, 0}, .velocity = {0, -c.speed, 0}});
    upper->SetCollisionCorrection(c.correction);
    Vec3 j;
    upper->PairImpulse(&j, lower);
    EXPECT_EQ(j, Vec3{});
    EXPECT_EQ(upper->velocity(), (Vec3{0, -c.speed, 0}));
    EXPECT_FLOAT_EQ(upper->position().y, c.height);
    EXPECT_FLOAT_EQ(upper->force().y, c.force);  // the soft contact, k = 200/2, overlap 1
    EXPECT_FLOAT_EQ(lower->force().y, -c.force);
    EXPECT_EQ(host.settings.substepRequested, 0);
    // Their own soft contact stays off: the spring above is all they feel.
    Vec3 f;
    upper->ContactForce(&f, lower, false);
    EXPECT_EQ(f, Vec3{});
    world->RemoveChild(lower);
    world->RemoveChild(upper);
  }

  // With no resting ratio every contact is an impact.
  host.settings.impulseTimeFactor = 0;
  CQWImpulseSphere* lower = Ball({.at = {0, 0, 0}});
  CQWImpulseSphere* upper = Ball({.at = {0, 39, 0}, .velocity = {0, -0.1f, 0}});
  upper->SetCollisionCorrection(0);
  Vec3 j;
  upper->PairImpulse(&j, lower);
  EXPECT_FLOAT_EQ(j.y, 0.1f);
  EXPECT_FLOAT_EQ(lower->velocity().y, -0.1f);
  EXPECT_EQ(upper->force(), Vec3{});
  EXPECT_EQ(host.settings.substepRequested, 1);
  EXPECT_EQ(upper->handledThisStep(), 1);
  EXPECT_EQ(lower->handledThisStep(), 1);
}

TEST_F(ImpactTest, AnImpactSphereMeetingAPlainSphereUsesTheSpring) {
  for (bool impactLeads : {true, false}) {
    SCOPED_TRACE(impactLeads);
    CQWImpulseSphere* hard = Ball({.at = {0, 0, 0}, .velocity = {5, 0, 0}});
    auto* plain = test::AddSphere<CQWSimpleSphere>(*world, {.at = {39, 0, 0}});
    if (impactLeads) {
      hard->Interact(plain);
    } else {
      plain->Interact(hard);
    }
    EXPECT_EQ(hard->velocity(), (Vec3{5, 0, 0}));
    EXPECT_FLOAT_EQ(hard->force().x, -100);
    EXPECT_FLOAT_EQ(plain->force().x, 100);
    EXPECT_EQ(host.settings.substepRequested, 0);
    world->RemoveChild(hard);
    world->RemoveChild(plain);
  }
}

// Bodies go back to the moment of contact only when it lies within the current step, the
// pair is closing and both allow it. Equal elastic spheres swap velocities in every case.
TEST_F(ImpactTest, BackTrackingToTheMomentOfContact) {
  struct Case {
    const char* what;
    float gap;    // between the centres, radii 20 each
    float speed;  // of each, towards the other when positive
    int allow;
    float gapAfter;
  };
  const Case cases[] = {
      {"closing, touched a quarter step ago", 39.99f, 2, 1, 40},
      {"the same, one of them does not allow it", 39.99f, 2, 0, 39.99f},
      {"closing, touched ten steps ago", 39.6f, 2, 1, 39.6f},
      // The earlier root is twenty seconds back, on the far side of a passage through each other.
      {"separating", 39.99f, -2, 1, 39.99f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CQWImpulseSphere* a = Ball({.at = {0, 0, 0}, .velocity = {c.speed, 0, 0}});
    CQWImpulseSphere* b = Ball({.at = {c.gap, 0, 0}, .velocity = {-c.speed, 0, 0}});
    b->SetCollisionCorrection(c.allow);
    host.settings.impulseTimeFactor = 0;
    a->Interact(b);
    EXPECT_NEAR(b->position().x - a->position().x, c.gapAfter, 1e-4f);
    EXPECT_NEAR(a->position().x + b->position().x, c.gap, 1e-4f);  // symmetric: the middle stays
    EXPECT_FLOAT_EQ(a->velocity().x, c.speed > 0 ? -c.speed : c.speed);
    EXPECT_FLOAT_EQ(a->velocity().x + b->velocity().x, 0);
    world->RemoveChild(a);
    world->RemoveChild(b);
  }
}

TEST_F(ImpactTest, ImpactSounds) {
  host.settings.impulseTimeFactor = 0;
  CQWImpulseSphere* a = Ball({.at = {0, 0, 0}, .velocity = {2, 0, 0}});
  CQWImpulseSphere* b = Ball({.at = {39.9f, 0, 0}});
  a->Interact(b);
  CQWSimplePlane* floor = AddFloor();
  CQWImpulseSphere* ball = Ball({.at = {100, 19.9f, 0}, .velocity = {0, -5, 0}});
  ball->Interact(floor);
  EXPECT_EQ(host.sounds, (std::vector<short>{0, 16}));

  // Too soft to hear: the impulse 2 is not above the threshold.
  CQWImpulseSphere* c = Ball({.at = {200, 0, 0}, .velocity = {2, 0, 0}});
  CQWImpulseSphere* d = Ball({.at = {239.9f, 0, 0}});
  c->soundThreshold = d->soundThreshold = 2;
  c->Interact(d);
  EXPECT_EQ(host.sounds.size(), 2u);
  EXPECT_FLOAT_EQ(d->velocity().x, 2);
}

TEST_F(ImpactTest, MasslessOrPassiveBodiesGetNoImpact) {
  host.settings.impulseTimeFactor = 0;
  CQWImpulseSphere* ghost = Ball({.at = {0, 0, 0}, .velocity = {2, 0, 0}, .mass = 0});
  CQWImpulseSphere* b = Ball({.at = {39.9f, 0, 0}});
  Vec3 j;
  ghost->PairImpulse(&j, b);
  EXPECT_EQ(j, Vec3{});
  EXPECT_EQ(ghost->velocity(), (Vec3{2, 0, 0}));
  EXPECT_EQ(b->velocity(), Vec3{});

  ghost->mass() = 1;
  ghost->SetFree(0);  // neither can move
  b->SetFree(0);
  ghost->PairImpulse(&j, b);
  EXPECT_EQ(j, Vec3{});
  EXPECT_EQ(host.settings.substepRequested, 0);
}

TEST_F(ImpactTest, AttractingAndGravitySpheres) {
  auto* magnet = test::AddSphere<CQWAttractSphere>(*world, {.at = {0, 0, 0}});
  auto* other = test::AddSphere<CQWSimpleSphere>(*world, {.at = {38, 0, 0}});
  other->stiffness = 0;  // the pull uses the magnet's stiffness alone
  Vec3 f;
  magnet->ContactForce(&f, other, true);
  EXPECT_FLOAT_EQ(f.x, 400);  // towards the partner
  EXPECT_EQ(host.settings.recordedSpringPE, 0.0);
  other->position().x = 41;
  magnet->ContactForce(&f, other, false);
  EXPECT_EQ(f, Vec3{});

  CQWGravitySphere star;
  EXPECT_EQ(star.gravitates(), 1);
  EXPECT_EQ(star.actsEverywhere(), 1);
  auto* a = test::AddSphere<CQWGravitySphere>(*world, {.at = {0, 1000, 0}, .velocity = {}, .mass = 1e10f});
  auto* b = test::AddSphere<CQWGravitySphere>(*world, {.at = {0, 1100, 0}, .velocity = {}, .mass = 1e10f});
  a->Interact(b);
  EXPECT_FLOAT_EQ(a->force().y, CQWSimpleObject::kGravitationalConstant * 1e20f / 1e4f);
  host.settings.mutualGravitation = 0;
  a->force() = {};
  a->Interact(b);
  EXPECT_EQ(a->force(), Vec3{});
}

// Every impact changes the two velocities by equal and opposite impulses.
TEST_F(ImpactTest, MomentumIsKeptOverManyRandomImpacts) {
  std::mt19937 random(12345);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  auto direction = [&] {
    Vec3 v{uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)};
    v.SetLength(1);
    return v;
  };
  CQWImpulseSphere* a = Ball({.at = {0, 0, 0}});
  CQWImpulseSphere* b = Ball({.at = {0, 0, 0}});
  int impacts = 0;
  double worst = 0;
  for (int pair = 0; pair < 10000; ++pair) {
    for (CQWImpulseSphere* s : {a, b}) {
      s->mass() = uniform(0.1f, 10);
      s->radius() = uniform(1, 20);
      s->elasticity = pair % 4 == 0 ? 1.0f : uniform(0.1f, 1);
      s->velocity() = direction() * uniform(0, 10);
    }
    b->position() = {uniform(-100, 100), uniform(-100, 100), uniform(-100, 100)};
    a->position() = b->position() + direction() * ((a->radius() + b->radius()) * uniform(0.97f, 1.0f));
    host.settings.impulseTimeFactor = pair % 2 ? 0.0f : 0.5f;
    auto momentum = [&](int i) {
      const Vec3 pa = a->velocity() * a->mass(), pb = b->velocity() * b->mass();
      return double(ComponentAt(pa, i)) + double(ComponentAt(pb, i));
    };
    const double before[3] = {momentum(0), momentum(1), momentum(2)};
    const double scale = double(a->mass() * a->velocity().Length() + b->mass() * b->velocity().Length());
    Vec3 j;
    a->PairImpulse(&j, b);
    if (j != Vec3{}) ++impacts;
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(std::isfinite(momentum(i)));
      worst = std::max(worst, std::fabs(momentum(i) - before[i]) / (scale + 1e-30));
    }
    a->force() = b->force() = {};  // resting contacts leave forces, which are equal and opposite too
  }
  EXPECT_GT(impacts, 3000);  // the approaching pairs that are not resting really collide
  EXPECT_LT(worst, 1e-5);
}

}  // namespace
}  // namespace qw
