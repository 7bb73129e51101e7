// The built-in crash worlds: what their documents trace and plot, and that their cars
// crash as bodies of bonded spheres do: momentum kept, crumpling cars staying short.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "compound/loose_group.h"
#include "doc/graph_vs_time_display.h"
#include "doc/param_trace.h"
#include "support/built_in_world.h"

namespace qw {
namespace {

// World dialog indices.
constexpr int kCrashIntoWall = 10, kShunt = 11, kHeadOn = 12, kBigSmallHeadOn = 13, kSlowFastCrumple = 14,
              kSlowFastBounce = 15;

using test::BuiltInWorld;

// Names come out in document order with repeats kept, so comparing the list with an expected one
// checks order as well as content.
std::vector<std::string> TraceNames(const CQwellDoc& doc) {
  std::vector<std::string> names;
  for (const auto& trace : doc.traces) names.push_back(trace->name);
  return names;
}

// The places (from 1) of the traces a graph plots.
std::vector<int> PlottedPlaces(const CQwellDoc& doc, const CGraphVsTimeDisplay& graph) {
  std::vector<int> places;
  for (const CParamTrace* trace : graph.traces) {
    // Matched by address, since names repeat: the wall world has two traces called "crumple", at
    // places 1 and 5. A trace the document does not hold would come out as one past the last
    // place.
    const auto it =
        std::find_if(doc.traces.begin(), doc.traces.end(), [trace](const auto& t) { return t.get() == trace; });
    places.push_back(int(it - doc.traces.begin()) + 1);
  }
  return places;
}

// Sums velocity times mass over the members. Each child must be a body, as the result of AsBody is
// dereferenced unchecked here and in the two helpers below.
Vec3 MomentumOf(const CQWCompoundObject& car) {
  Vec3 p;
  for (const auto& member : car.children) {
    const CQWSimpleObject& body = *member->AsBody();
    p += body.velocity() * body.mass();
  }
  return p;
}

float MassOf(const CQWCompoundObject& car) {
  float m = 0.0f;
  for (const auto& member : car.children) m += member->AsBody()->mass();
  return m;
}

// The spread along x between the outermost member centres; radii are not included, and y and z
// play no part. The start values are sentinels that the first member replaces, so a car without
// members would give a huge negative length.
float LengthOf(const CQWCompoundObject& car) {
  float lo = 1e30f, hi = -1e30f;
  for (const auto& member : car.children) {
    lo = std::min(lo, member->AsBody()->position().x);
    hi = std::max(hi, member->AsBody()->position().x);
  }
  return hi - lo;
}

TEST_F(BuiltInWorld, CrashWorldsTraceTheirCarsBeforeTheDefaultTracesAndPlotThemByPlace) {
  using Names = std::vector<std::string>;
  using Sets = std::vector<std::vector<int>>;
  struct Case {
    int index;
    Names ownTraces;
    // One inner list per expected graph, holding places counted from 1 in ownTraces; {{}} means a
    // single graph that plots nothing.
    Sets graphs;
  };
  const Case cases[] = {
      {kCrashIntoWall,
       {"crumple", "KE", "PE", "KE+PE", "crumple", "bounce", "KE", "PE", "KE+PE", "bounce"},
       {{1, 6}, {5, 10}, {2, 3, 4}, {7, 8, 9}}},
      {kShunt, {"crumple", "bounce"}, {{1, 2}}},
      {kHeadOn, {"crumple", "crumple", "crumple", "bounce", "bounce", "bounce"}, {{}}},
      {kBigSmallHeadOn, Names(6, "crumple"), {{}}},
      {kSlowFastCrumple, {"slow", "slow", "fast", "fast"}, {{1, 3}, {2, 4}}},
      {kSlowFastBounce, {"slow", "slow", "fast", "fast"}, {{1, 3}, {2, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    Build(c.index);
    Names expected = c.ownTraces;
    // The default traces follow the car's own, so they do not shift the places listed in the
    // table.
    for (const char* name : {"TraceA", "TraceB", "TraceC", "TraceD"}) expected.push_back(name);
    EXPECT_EQ(TraceNames(*doc), expected);
    // Must stop the test on a mismatch, because the loop below indexes both lists by the same g.
    ASSERT_EQ(doc->graphDisplays.size(), c.graphs.size());
    for (std::size_t g = 0; g < c.graphs.size(); ++g) {
      EXPECT_EQ(PlottedPlaces(*doc, *doc->graphDisplays[g]), c.graphs[g]) << "graph " << g;
    }
    EXPECT_EQ(doc->currentGraph, 0);
    // Every car is a loose group of 24 bonded spheres.
    for (const auto& child : doc->world->children) {
      // Children that are not loose groups are passed over.
      if (const auto* car = dynamic_cast<const CLooseGroup*>(child.get())) {
        EXPECT_EQ(car->children.size(), 24u);
        EXPECT_FALSE(car->bonds.empty());
      }
    }
  }
}

// Half of 500 kg times 7² is 12250 J; the tolerance of 1e-4 of that allows about 1.2 J.
TEST_F(BuiltInWorld, AFiveHundredKilogramCarAtSevenMetresASecondStartsItsEnergyTraceAt12250Joules) {
  Build(kCrashIntoWall);
  ASSERT_TRUE(doc->MainStep());
  doc->inTick = 1;
  doc->RefreshDataBars(false);
  doc->inTick = 0;
  // Indices from 0, so these are places 2 and 7 of the wall world's table: the first "KE" of each
  // group of five traces.
  for (std::size_t i : {1u, 6u}) {
    const CParamTrace& kinetic = *doc->traces[i];
    ASSERT_EQ(kinetic.name, "KE");
    EXPECT_NEAR(kinetic.samples.ValueAt(0), 12250.0f, 12250.0f * 1e-4f);
  }
}

TEST_F(BuiltInWorld, BigAndSmallCarsCrashWithTheirCentreOfMassKeepingItsVelocity) {
  CQWCompoundObject& world = Build(kBigSmallHeadOn);
  // The pair on the line z = 3: 500 kg at 6 m/s against 1000 kg at −6 m/s.
  const CQWCompoundObject& small = Compound(world, 2);
  const CQWCompoundObject& big = Compound(world, 3);
  ASSERT_FLOAT_EQ(MassOf(small), 500.0f);
  ASSERT_FLOAT_EQ(MassOf(big), 1000.0f);
  const float total = MassOf(small) + MassOf(big);
  // They meet at 0.09 s; the neighbouring pair is first touched at about 0.99 s.
  for (int step = 0; step < 800; ++step) {
    ASSERT_TRUE(doc->MainStep());
    // The total is 500 · 6 − 1000 · 6 = −3000 kg m/s over 1500 kg, hence −2 m/s. Contact forces
    // between the two cars cancel in this sum, so it must hold during the crash too. The loop has
    // to end before the neighbouring pair is touched, which would bring in outside momentum.
    const Vec3 v = (MomentumOf(small) + MomentumOf(big)) / total;
    ASSERT_NEAR(v.x, -2.0f, 2e-4f) << "step " << step;
  }
  // They did crash: the small car is thrown back.
  EXPECT_LT(MomentumOf(small).x, 0.0f);
}

TEST_F(BuiltInWorld, IntoTheWallTheCrumplingCarStaysShorterAndReboundsSlowerThanTheBouncingOne) {
  CQWCompoundObject& world = Build(kCrashIntoWall);
  const CQWCompoundObject& crumple = Compound(world, 1);
  const CQWCompoundObject& bounce = Compound(world, 2);
  // Taken before any step; the next check lets this one length serve as the reference for both
  // cars.
  const float length = LengthOf(crumple);
  ASSERT_FLOAT_EQ(LengthOf(bounce), length);
  for (int step = 0; step < 1000; ++step) ASSERT_TRUE(doc->MainStep());
  EXPECT_LT(LengthOf(crumple), 0.9f * length);
  EXPECT_NEAR(LengthOf(bounce), length, 0.05f * length);
  // Momentum over mass is the velocity of the centre of mass, which leaves out members still
  // swinging against each other.
  const float crumpleSpeed = MomentumOf(crumple).x / MassOf(crumple);
  const float bounceSpeed = MomentumOf(bounce).x / MassOf(bounce);
  // Needed beside the ratio below: with −1 for the crumpling car, a bounce speed of −1.5 would
  // still exceed twice that, −2.
  EXPECT_GT(crumpleSpeed, 0.0f);
  EXPECT_GT(bounceSpeed, 2.0f * crumpleSpeed);
}

}  // namespace
}  // namespace qw
