#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/air_friction.h"
#include "core/constant_accn.h"
#include "core/simple_sphere.h"
#include "support/core_world.h"
#include "support/sphere_builder.h"

namespace qw {
namespace {

class FieldTest : public test::CoreWorldTest {};

TEST_F(FieldTest, ConstantAccelerationWhoeverLeads) {
  for (bool ballLeads : {true, false}) {
    SCOPED_TRACE(ballLeads);
    auto field = std::make_unique<CConstantAccn>(0.0f, -9.8f, 0.0f);
    CQWSimpleSphere ball;
    ball.mass() = 2;
    ball.position() = field->position();  // overlapping, yet never touching
    if (ballLeads) {
      ball.Interact(field.get());
    } else {
      field->Interact(&ball);
    }
    EXPECT_FLOAT_EQ(ball.force().y, -19.6f);
    EXPECT_EQ(ball.force().x, 0);
    EXPECT_EQ(field->force(), -ball.force());
    ball.Step(0.01f);
    field->Step(0.01f);
    EXPECT_EQ(field->position(), Vec3{});  // fixed: the field never moves
    EXPECT_FALSE(ball.IsOverlapping(field.get()));
    EXPECT_EQ(field->stiffness, 0);
    EXPECT_EQ(field->actsEverywhere(), 1);
  }
}

TEST_F(FieldTest, AirFrictionGrowsWithTheSquareOfTheSpeed) {
  struct Case {
    Vec3 velocity;
    float radius;
    Vec3 force;
  };
  const Case cases[] = {
      {{10, 0, 0}, 20, {-0.04f, 0, 0}},
      {{20, 0, 0}, 20, {-0.16f, 0, 0}},
      {{0, 0, -10}, 40, {0, 0, 0.16f}},
      {{0, 0, 0}, 20, {0, 0, 0}},
  };
  CAirFriction air;
  for (const Case& c : cases) {
    CQWSimpleSphere ball;
    ball.radius() = c.radius;
    ball.velocity() = c.velocity;
    ball.Interact(&air);
    EXPECT_NEAR(ball.force().x, c.force.x, 1e-7f);
    EXPECT_NEAR(ball.force().z, c.force.z, 1e-7f);
    EXPECT_EQ(ball.force().y, 0);
  }
  EXPECT_EQ(CAirFriction(-2e-6f).actsEverywhere(), 0);  // world builders set it for that one
  EXPECT_EQ(CAirFriction(-2e-6f).free(), 0);
}

TEST_F(FieldTest, RemoteChangesScaleTheFirstField) {
  // In the world, so that a delete code can queue it with the world's host.
  CConstantAccn& field = *world->Add(std::make_unique<CConstantAccn>(0.0f, -10.0f, 0.0f));
  field.remoteEnabled = 1;
  field.remoteId = 4;
  const std::uint32_t code = MakeRemoteCode(7, 4);  // any kind scales the field
  EXPECT_FALSE(field.HandleRemote(MakeRemoteCode(7, 5), 0.5f, nullptr, false, 0));
  EXPECT_TRUE(field.HandleRemote(code, 0.5f, nullptr, false, 0));
  EXPECT_EQ(field.acceleration, (Vec3{0, -5, 0}));
  EXPECT_TRUE(field.HandleRemote(code, 2.0f, nullptr, false, 0));
  EXPECT_EQ(field.acceleration, (Vec3{0, -20, 0}));  // twice the first, not the last
  float answer = 0;
  EXPECT_TRUE(field.HandleRemote(code, 0, &answer, false, 0));
  EXPECT_EQ(answer, 2);
  EXPECT_TRUE(field.HandleRemote(code, 0, &answer, false, 0.5f));
  EXPECT_EQ(answer, 10);
  EXPECT_FALSE(field.HandleRemote(MakeRemoteCode(kRemoteDelete, 4), 0, nullptr, false, 0));
  EXPECT_EQ(host.removals, std::vector<CQWObject*>{&field});

  CAirFriction air(-1e-6f);
  air.remoteEnabled = 1;
  air.remoteId = 4;
  EXPECT_TRUE(air.HandleRemote(code, 3, nullptr, false, 0));
  EXPECT_FLOAT_EQ(air.coefficient, -3e-6f);
  EXPECT_TRUE(air.HandleRemote(code, 0, &answer, false, 0));
  EXPECT_FLOAT_EQ(answer, 3);
  EXPECT_TRUE(air.HandleRemote(code, 0, &answer, false, 1e6f));
  EXPECT_FLOAT_EQ(answer, 3);  // a drag reads positive
  EXPECT_FLOAT_EQ(air.unscaledMass, -1e-6f);

  CConstantAccn none;  // no field to scale: the ratio is 0, not a division by zero
  EXPECT_TRUE(none.HandleRemote(code, 0, &answer, true, 0));
  EXPECT_EQ(answer, 0);
}

// Semi-implicit Euler from rest: v_n = n·a·dt and y_n = y_0 + a·dt²·n(n + 1)/2. With a step
// of 1/64 and an acceleration of −8 every value is exact in single precision.
TEST_F(FieldTest, FreeFallFollowsTheIntegratorExactly) {
  const float dt = 1.0f / 64.0f;
  host.settings.timeStep = dt;
  world->Add(std::make_unique<CConstantAccn>(0.0f, -8.0f, 0.0f));
  CQWSimpleSphere* ball = test::AddSphere(*world, {.at = {0, 100, 0}, .mass = 2});
  for (int n = 1; n <= 200; ++n) {
    RunStep();
    ASSERT_EQ(ball->velocity().y, -8.0f * float(n) * dt) << n;
    ASSERT_EQ(ball->position().y, 100.0f - 8.0f * dt * dt * float(n * (n + 1) / 2)) << n;
  }
  // Measured from the half-step position, the field energy and the kinetic energy add up
  // to exactly what the integrator keeps.
  host.settings.currentStepLength = dt;
  auto* field = static_cast<CConstantAccn*>(world->children[0].get());
  auto total = [&] { return ball->PotentialEnergy(0, nullptr, 0) + ball->PotentialEnergy(2, field, 0); };
  const float start = total();
  for (int n = 0; n < 50; ++n) {
    RunStep();
    ASSERT_EQ(total(), start) << n;
  }
}

// Falling through still air the drag m·g = 1e-6·r²·v² balances gravity at v = √(m·g / (1e-6·r²)).
TEST_F(FieldTest, FallingThroughAirReachesTheTerminalSpeed) {
  host.settings.timeStep = 0.01f;
  world->Add(std::make_unique<CConstantAccn>(0.0f, -9.8f, 0.0f));
  auto* air = world->Add(std::make_unique<CAirFriction>());
  air->SetActsEverywhere(1);
  CQWSimpleSphere* ball = test::AddSphere(*world, {.at = {0, 0, 0}, .mass = 0.5f, .radius = 20});
  const double terminal = std::sqrt(0.5 * 9.8 / (1e-6 * 400));  // 110.68
  for (int step = 0; step < 20000; ++step) RunStep();
  EXPECT_NEAR(-ball->velocity().y, terminal, 1e-3 * terminal);
  EXPECT_EQ(ball->velocity().x, 0);
}

}  // namespace
}  // namespace qw
