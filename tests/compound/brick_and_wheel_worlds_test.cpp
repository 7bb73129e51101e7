// The built-in brick and cog-wheel worlds: their contents, and that they behave as stacks
// of bricks and meshing gears do.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "compound/rigid_group.h"
#include "core/simple_plane.h"
#include "doc/qwell_doc.h"
#include "support/built_in_world.h"

namespace qw {
namespace {

// World dialog indices.
constexpr int kBricks1 = 3, kBricks2 = 4, kCogWheels = 8;

using test::BuiltInWorld;

TEST_F(BuiltInWorld, BrickWorldsStackFourBricksAmongBallsAndWalls) {
  struct Case {
    int index;
    std::size_t members;
    float y0;
  };
  for (const Case& k : {Case{kBricks1, 6, 50}, Case{kBricks2, 7, 100}}) {
    SCOPED_TRACE(k.index);
    CQWCompoundObject& world = Build(k.index);
    // Gravity, the floor, six fixed balls, two walls, four bricks.
    ASSERT_EQ(world.children.size(), 14u);
    const auto& floor = dynamic_cast<const CQWSimplePlane&>(Body(world, 1));
    EXPECT_EQ(floor.elasticity, 0.999f);
    EXPECT_EQ(floor.position(), (Vec3{30, 30, 30}));
    for (std::size_t i = 2; i < 8; ++i) {
      EXPECT_EQ(Body(world, i).position(), (Vec3{100.0f * float(i - 1), 0, 0}));
      EXPECT_EQ(Body(world, i).free(), 0);
      EXPECT_EQ(Body(world, i).elasticity, 0.8f);
    }
    for (std::size_t i = 10; i < 14; ++i) {
      const auto& brick = dynamic_cast<const CBrick2DMonolith&>(*world.children[i]);
      ASSERT_EQ(brick.children.size(), k.members);
      const float step = float(i - 10);
      const Vec3 first = Body(brick, 0).position();
      // Bar bricks start with their left large sphere at x − a, block bricks at x + a.
      EXPECT_EQ(first, (Vec3{150 + 5 * step + (k.members == 7 ? -20.0f : 20.0f),
                             k.y0 + 80 * step + (k.members == 7 ? 0.0f : 20.0f), 0}));
    }
  }
}

TEST_F(BuiltInWorld, BricksFallOntoTheBallsAndStayAboveTheFloor) {
  for (int index : {kBricks1, kBricks2}) {
    SCOPED_TRACE(index);
    CQWCompoundObject& world = Build(index);
    auto& top = dynamic_cast<CQWCompoundObject&>(*world.children[13]);
    const Vec3 topStart = top.Position();
    for (int i = 0; i < 500; ++i) ASSERT_TRUE(doc->MainStep());
    for (std::size_t i = 10; i < 14; ++i) {
      const auto& brick = dynamic_cast<const CQWCompoundObject&>(*world.children[i]);
      for (const auto& m : brick.children) {
        const auto& s = dynamic_cast<const CQWSimpleObject&>(*m);
        EXPECT_GT(s.position().y + s.radius(), 30.0f);
        EXPECT_GT(s.position().x - s.radius(), 30.0f - 1.0f);
        EXPECT_LT(s.position().x + s.radius(), 750.0f + 1.0f);
      }
    }
    EXPECT_LT(top.Position().y, topStart.y - 10.0f);
  }
}

TEST_F(BuiltInWorld, CogWheelRimsInOnePlaneAddUpToTheHubDistance) {
  CQWCompoundObject& world = Build(kCogWheels);
  ASSERT_EQ(world.children.size(), 2u);
  const auto& first = dynamic_cast<const CBrick2DMonolith&>(*world.children[0]);
  const auto& second = dynamic_cast<const CBrick2DMonolith&>(*world.children[1]);
  ASSERT_EQ(first.children.size(), 1u + 60 + 6);
  ASSERT_EQ(second.children.size(), 1u + 30 + 15);
  // Wheel 1's big rim and wheel 2's small rim lie in z = 60.
  const CQWSimpleObject& hub1 = Body(first, 0);
  const CQWSimpleObject& hub2 = Body(second, 0);
  EXPECT_EQ(hub1.free(), 0);
  EXPECT_EQ(hub2.free(), 0);
  const CQWSimpleObject& rim1 = Body(first, 1);
  const CQWSimpleObject& rim2 = Body(second, 31);
  EXPECT_EQ(rim1.position().z, 60.0f);
  EXPECT_EQ(rim2.position().z, 60.0f);
  const float r1 = (rim1.position() - hub1.position()).Length();
  Vec3 d2 = rim2.position() - hub2.position();
  d2.z = 0;
  EXPECT_NEAR(r1, 381.97f, 0.01f);
  EXPECT_NEAR(d2.Length(), 95.49f, 0.01f);
  EXPECT_NEAR(r1 + d2.Length(), hub2.position().x - hub1.position().x, 0.05f);
}

// The angle a member has turned about its hub since the last call, unwrapped.
class TurnCounter {
 public:
  TurnCounter(const CQWSimpleObject& hub, const CQWSimpleObject& rim) : hub_(hub), rim_(rim), last_(Angle()) {}
  double Update() {
    const double now = Angle();
    total_ += std::remainder(now - last_, 2.0 * std::numbers::pi);
    last_ = now;
    return total_;
  }

 private:
  double Angle() const {
    return std::atan2(double(rim_.position().y - hub_.position().y), double(rim_.position().x - hub_.position().x));
  }
  const CQWSimpleObject& hub_;
  const CQWSimpleObject& rim_;
  double last_;
  double total_ = 0.0;
};

TEST_F(BuiltInWorld, MeshedCogWheelsTurnOppositeWaysFourTimesAsFast) {
  CQWCompoundObject& world = Build(kCogWheels);
  auto& first = dynamic_cast<CBrick2DMonolith&>(*world.children[0]);
  auto& second = dynamic_cast<CBrick2DMonolith&>(*world.children[1]);
  // Wheel 1 set turning counter-clockwise at 2 rad/s about its hub.
  const CQWSimpleObject& hub1 = Body(first, 0);
  for (auto& m : first.children) {
    auto& s = dynamic_cast<CQWSimpleObject&>(*m);
    const Vec3 r = s.position() - hub1.position();
    if (s.free()) s.velocity() = {-2.0f * r.y, 2.0f * r.x, 0};
  }
  TurnCounter wheel1(hub1, Body(first, 1));
  TurnCounter wheel2(Body(second, 0), Body(second, 31));
  // The rims start overlapping; let them push apart and mesh during one turn of wheel 2.
  int steps = 0;
  while (std::fabs(wheel2.Update()) < 2.0 * std::numbers::pi) {
    ASSERT_TRUE(doc->MainStep());
    wheel1.Update();
    ASSERT_LT(++steps, 5000);
  }
  const double start1 = wheel1.Update(), start2 = wheel2.Update();
  // Then one whole turn of wheel 1.
  double turned1 = 0.0, turned2 = 0.0;
  while (std::fabs(turned1) < 2.0 * std::numbers::pi) {
    ASSERT_TRUE(doc->MainStep());
    turned1 = wheel1.Update() - start1;
    turned2 = wheel2.Update() - start2;
    ASSERT_LT(++steps, 20000);
  }
  EXPECT_GT(turned1, 0.0);
  EXPECT_NEAR(turned2 / turned1, -4.0, 0.08);
}

}  // namespace
}  // namespace qw
