// Every built-in world, run for 10 simulated seconds, keeps every body's position and
// velocity finite.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "doc/world_table.h"
#include "support/built_in_world.h"

namespace qw {
namespace {

using test::BuiltInWorld;

// The astronomical worlds come with the planets; the catalogue leaves them empty until then.
const std::set<int> kAstronomicalKinds = {12, 14, 15, 17};

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The first body, depth first, whose position or velocity is not finite; null when none.
const CQWObject* NotFinite(const CQWObject& obj) {
  if (const CQWSimpleObject* body = obj.AsBody()) {
    if (!Finite(body->position()) || !Finite(body->velocity())) return body;
  }
  if (const CQWCompoundObject* compound = CQWCompoundObject::FromObject(&obj)) {
    for (const auto& child : compound->children) {
      if (const CQWObject* bad = NotFinite(*child)) return bad;
    }
  }
  return nullptr;
}

TEST_F(BuiltInWorld, EveryWorldRunsTenSecondsWithFinitePositionsAndVelocities) {
  for (int index = 0; index < kWorldCount; ++index) {
    SCOPED_TRACE(WorldAt(index)->name);
    const CQWCompoundObject& world = Build(index);
    if (!kAstronomicalKinds.contains(WorldAt(index)->kind)) { EXPECT_GT(world.CountObjects(), 0); }
    while (doc->simTime < 10.0) ASSERT_TRUE(doc->MainStep());
    EXPECT_EQ(NotFinite(world), nullptr);
  }
}

}  // namespace
}  // namespace qw
