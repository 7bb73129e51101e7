#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "compound/compound_object.h"
#include "core/impulse_sphere.h"
#include "doc/new_document.h"
#include "doc/qwell_doc.h"
#include "platform/context.h"

namespace qw {
namespace {

// The first built-in world: seventeen impact spheres of radius 20 dropped as a stack onto a
// floor at y = 30, between walls at x = 110 and x = 310, under gravity 10. Nothing in it
// feeds energy in, so the mechanical energy of the free balls can only drain away through
// the inelastic impacts, and no ball may ever leave the box.
TEST(StackedBalls, StayInTheirBoxAndNeverGainEnergy) {
  ResetGlobalContext();
  CQwellDoc doc;
  BuildNewDocument(doc, 0);
  const auto balls = [&doc] {
    std::vector<const CQWImpulseSphere*> out;
    for (const auto& child : doc.world->children) {
      const auto* ball = dynamic_cast<const CQWImpulseSphere*>(child.get());
      if (ball && ball->free()) out.push_back(ball);
    }
    return out;
  };
  const auto energy = [&] {
    double e = 0;
    for (const CQWImpulseSphere* b : balls()) {
      const double v = b->velocity().Length();
      e += 0.5 * b->mass() * v * v + b->mass() * 10.0 * b->position().y;
    }
    return e;
  };
  ASSERT_EQ(balls().size(), 17u);
  // The stack starts with a few balls pressed into each other; the springs of those
  // contacts hold energy that the first steps set free.
  double springs = 0;
  const auto all = balls();
  for (const CQWImpulseSphere* a : all) {
    for (const auto& b : doc.world->children) {
      const bool otherBall = std::find(all.begin(), all.end(), b.get()) != all.end();
      if (b.get() != a && (!otherBall || a < b.get())) {
        springs += const_cast<CQWImpulseSphere*>(a)->PotentialEnergy(3, b.get(), 0);
      }
    }
  }
  EXPECT_NEAR(springs, 2 * 0.5 * 100 * 10 * 10, 1);  // two pairs 30 apart, k = 200/2
  const double start = energy() + springs;
  double highest = energy();
  double highestAt = 0;
  while (doc.simTime < 30.0) {
    ASSERT_TRUE(doc.MainStep());
    for (const CQWImpulseSphere* b : balls()) {
      // A ball may press a little into a wall or the floor, never through it.
      ASSERT_GT(b->position().x, 110.0f) << "t = " << doc.simTime;
      ASSERT_LT(b->position().x, 310.0f) << "t = " << doc.simTime;
      ASSERT_GT(b->position().y, 30.0f) << "t = " << doc.simTime;
    }
    const double e = energy();
    if (e > highest) {
      highest = e;
      highestAt = doc.simTime;
    }
  }
  ASSERT_EQ(balls().size(), 17u);
  EXPECT_LT(highest, 1.03 * start) << "at t = " << highestAt;
  // Impacts of elasticity 0.8 take energy out: after 30 s the stack has settled low.
  EXPECT_LT(energy(), 0.5 * start);
  ResetGlobalContext();
}

}  // namespace
}  // namespace qw
